/*
 * Turns a collider's outline into world-space pieces and circles and measures how far a point lies
 * from them. worldShape keeps each piece counter-clockwise, because distanceTo tells inside from
 * outside by the side of each edge.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace scenecheck {

using platform::Vec2;

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

Shape worldShape(const platform::Collider& collider) {
    Shape shape;
    platform::ColliderOutline outline;
    std::string error;
    // Without an outline the shape stays empty, and distanceTo then gives 1e30 for every point.
    if (!collider.outline(outline, error)) return shape;
    const platform::SceneObject& o = collider.object();
    for (const auto& piece : outline.pieces) {
        std::vector<Vec2> points;
        for (Vec2 p : piece) points.push_back(o.transformPoint(p));
        // A mirrored object turns the winding round.
        if (o.lossyScale().x * o.lossyScale().y < 0) std::reverse(points.begin(), points.end());
        shape.pieces.push_back(std::move(points));
    }
    // A circle stays a circle under uneven scale by taking the larger axis: scale (2, -3) turns
    // radius 0.5 into 1.5.
    const float scale = std::max(std::abs(o.lossyScale().x), std::abs(o.lossyScale().y));
    for (const auto& c : outline.circles)
        shape.circles.push_back({o.transformPoint(c.centre), c.radius * scale});
    return shape;
}

float distanceTo(const std::vector<Vec2>& piece, Vec2 p) {
    bool inside = true;
    float nearest = 1e30f;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        const Vec2 ab = b - a, ap = p - a;
        // The inside of a counter-clockwise piece lies left of every edge, so one negative cross
        // product puts p outside.
        if (cross(ab, ap) < 0) inside = false;
        const float t =
            std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const Vec2 q = a + ab * t;
        nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    }
    return inside ? 0.0f : nearest;
}

float distanceTo(const Shape& shape, Vec2 p) {
    float d = 1e30f;
    for (const auto& piece : shape.pieces) d = std::min(d, distanceTo(piece, p));
    for (const auto& c : shape.circles)
        d = std::min(d, std::max(0.0f, std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius));
    return d;
}

}  // namespace scenecheck
