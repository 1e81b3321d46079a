/*
 * Supplies a circle around the collider's offset as its outline, and asks for a rebuild when the
 * radius is set.
 */
#include "platform/physics/CircleCollider.h"

namespace platform {

void CircleCollider::describe(ComponentTypeBuilder<CircleCollider>& t) {
    describeCommon(t);
    t.field("radius", &CircleCollider::radius_);
}

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    rebuild();
}

bool CircleCollider::outline(ColliderOutline& out, std::string& error) const {
    // The negated test refuses NaN as well.
    if (!(radius_ > 0.0f)) {
        error = "radius must be above 0";
        return false;
    }
    out.circles.push_back({offset(), radius_});
    return true;
}

}  // namespace platform
