/*
 * Turns a size and an angle into one four-cornered outline piece, and asks for a rebuild when a
 * setter changes either.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Angles.h"

namespace platform {

void BoxCollider::describe(ComponentTypeBuilder<BoxCollider>& t) {
    describeCommon(t);
    t.field("size", &BoxCollider::size_);
    t.field("angle", &BoxCollider::angle_);
}

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    rebuild();
}

void BoxCollider::setAngle(float degrees) {
    angle_ = degrees;
    rebuild();
}

bool BoxCollider::outline(ColliderOutline& out, std::string& error) const {
    // Written as a negation so that NaN is refused too.
    if (!(size_.x > 0.0f && size_.y > 0.0f)) {
        error = "size must be above 0 on both axes";
        return false;
    }
    const float a = degreesToRadians(angle_);
    const Vec2 u = Vec2{std::cos(a), std::sin(a)} * (0.5f * size_.x);
    const Vec2 v = Vec2{-std::sin(a), std::cos(a)} * (0.5f * size_.y);
    const Vec2 c = offset();
    // Counterclockwise order: size 2 by 1 at angle 0 gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1,
    // 0.5), plus the offset.
    out.pieces.push_back({c - u - v, c + u - v, c + u + v, c - u + v});
    return true;
}

}  // namespace platform
