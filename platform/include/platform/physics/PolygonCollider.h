#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

// Any simple polygon given by "points" (object frame, either winding, shifted by "offset");
// concave outlines are split into convex pieces. Fewer than 3 points, no area or crossing edges
// log an error naming the object and leave the collider out of the world. See Collider for the
// shared fields.
class PolygonCollider : public Collider {
public:
    static void describe(ComponentTypeBuilder<PolygonCollider>& t);

    const std::vector<Vec2>& points() const { return points_; }
    // Re-attaches the collider when it is in the world (its contacts end and begin again).
    void setPoints(std::vector<Vec2> points);

    bool outline(ColliderOutline& out, std::string& error) const override;
    const char* kindName() const override { return "PolygonCollider"; }

private:
    std::vector<Vec2> points_;
    // The split of the last outline asked for; splitting is the costly part.
    mutable std::vector<Vec2> splitOf_;
    mutable std::vector<std::vector<Vec2>> pieces_;
    mutable std::string splitError_;
};

}  // namespace platform
