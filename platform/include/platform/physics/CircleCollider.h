#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A circle around "offset" with "radius" (metres, 0.5). See Collider for the shared fields.
class CircleCollider : public Collider {
public:
    static void describe(ComponentTypeBuilder<CircleCollider>& t);

    float radius() const { return radius_; }
    // Re-attaches the collider when it is in the world (its contacts end and begin again).
    void setRadius(float radius);

    bool outline(ColliderOutline& out, std::string& error) const override;
    const char* kindName() const override { return "CircleCollider"; }

private:
    float radius_ = 0.5f;
};

}  // namespace platform
