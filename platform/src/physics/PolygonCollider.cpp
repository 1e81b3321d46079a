/*
 * Splits a polygon into convex pieces, keeps the result, and hands out copies moved by the offset.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/physics/PolygonSplit.h"

namespace platform {

namespace {
constexpr int maxPieceVertices = 8;
}

void PolygonCollider::describe(ComponentTypeBuilder<PolygonCollider>& t) {
    describeCommon(t);
    t.field("points", &PolygonCollider::points_);
}

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    rebuild();
}

bool PolygonCollider::outline(ColliderOutline& out, std::string& error) const {
    // Splits again only when the points changed. The second test covers the first call with no
    // points, where both lists are equal but no error is stored yet.
    if (points_ != splitOf_ || (pieces_.empty() && splitError_.empty())) {
        splitOf_ = points_;
        splitError_.clear();
        if (!splitPolygon(points_, maxPieceVertices, pieces_, splitError_)) pieces_.clear();
    }
    if (pieces_.empty()) {
        error = splitError_;
        return false;
    }
    const Vec2 shift = offset();
    for (const std::vector<Vec2>& piece : pieces_) {
        // The shift goes into the copy; the kept pieces stay free of it.
        std::vector<Vec2>& placed = out.pieces.emplace_back(piece);
        for (Vec2& p : placed) p += shift;
    }
    return true;
}

}  // namespace platform
