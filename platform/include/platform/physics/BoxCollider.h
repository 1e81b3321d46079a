#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A rectangle of "size" (metres, 1 x 1) centred on "offset", turned by "angle" (degrees) in its
// object's frame. See Collider for the shared fields.
class BoxCollider : public Collider {
public:
    static void describe(ComponentTypeBuilder<BoxCollider>& t);

    Vec2 size() const { return size_; }
    // Re-attaches the collider when it is in the world (its contacts end and begin again).
    void setSize(Vec2 size);
    float angle() const { return angle_; }
    void setAngle(float degrees);

    bool outline(ColliderOutline& out, std::string& error) const override;
    const char* kindName() const override { return "BoxCollider"; }

private:
    Vec2 size_{1.0f, 1.0f};
    float angle_ = 0.0f;
};

}  // namespace platform
