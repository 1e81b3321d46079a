#pragma once

#include <limits>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/physics/Body.h"
#include "platform/scene/ComponentType.h"

namespace platform {

struct JointNative;

// Keeps a point of its object's body (the nearest Body on its object or an ancestor) at a
// distance from a point of "connectedBody". The joint is in the world while the component is
// enabled and both bodies are; it is made at the start of the first step where that holds.
//
// Scene fields: "connectedBody" (required), "anchor" (this object's frame), "connectedAnchor"
// (the connected body's object frame), "autoDistance" (true: the distance between the anchors
// when the joint is first made, kept for every later remake), "distance" (metres),
// "maxDistanceOnly" (a rope: the anchors may come closer, never farther), "breakForce"
// (newtons; infinity by default).
//
// Breaking: after each step, a joint whose reaction force exceeds breakForce, or any joint with
// breakForce <= 0, breaks: it leaves the world, the component switches itself off and broken()
// reads true. Switching the component on again remakes it with the same settings.
class DistanceJoint : public Component {
public:
    DistanceJoint();
    ~DistanceJoint() override;
    static void describe(ComponentTypeBuilder<DistanceJoint>& t);

    float breakForce() const { return breakForce_; }
    // Takes effect at the next break test (after the next step).
    void setBreakForce(float newtons) { breakForce_ = newtons; }
    // True from a break until the component is switched on again.
    bool broken() const { return broken_; }

    Body* connectedBody() const { return connectedBody_.get(); }
    // Remakes the joint at the next step when it is in the world.
    void setConnectedBody(Body* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local) { anchor_ = local; }
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local) { connectedAnchor_ = local; }
    // Turns autoDistance off; a joint in the world takes the new length at once.
    float distance() const { return distance_; }
    void setDistance(float metres);
    void setMaxDistanceOnly(bool ropeLike) { maxDistanceOnly_ = ropeLike; }

    // The force the joint applied in the last step (newtons, on the connected body); zero when
    // it is not in the world.
    Vec2 reactionForce() const;
    bool isInWorld() const;

private:
    void onEnable() override;
    void onDisable() override;

    Ref<Body> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoDistance_ = true;
    float distance_ = 1.0f;
    bool maxDistanceOnly_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    bool broken_ = false;
    std::unique_ptr<JointNative> native_;

    friend struct JointNative;
    friend struct NativeAccess;  // the backend reaches its state through it
};

}  // namespace platform
