#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"

namespace platform {

class Body;
struct ColliderNative;

// A collider's shape in its object's own frame, before the object's scale: circles and convex
// pieces (counter-clockwise, at most 8 points each).
struct ColliderOutline {
    struct Circle {
        Vec2 centre;
        float radius = 0;
    };
    std::vector<Circle> circles;
    std::vector<std::vector<Vec2>> pieces;
};

// Base of the three collider kinds. A collider belongs to the nearest Body on its own object or
// an ancestor; with none it is a static collider at its object's pose that follows code moves of
// the object. A collider whose nearest Body is switched off stays out of the world until it comes
// back. The collider takes its object's layer and lossy scale when it is attached; circles scale
// by the larger axis.
//
// The component's enabled flag switches the collider: switching it off removes it from the world
// at once (ending its contacts and overlaps, End delivered now); switching it on attaches it at
// the start of the next step (or the next ray cast).
//
// Scene fields shared by every kind: "isTrigger" (an overlap zone, no solid response and no mass),
// "friction" (0.4), "bounciness" (0..1, 0), "density" (kg/m², 1), "offset" (object frame).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    float density() const { return density_; }
    void setDensity(float density);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // The Body this collider is part of; null when it has none or is out of the world.
    Body* attachedBody() const;
    bool isInWorld() const;

    // Fills the shape; false (with a message, nothing added) when it cannot be built.
    virtual bool outline(ColliderOutline& out, std::string& error) const = 0;
    virtual const char* kindName() const = 0;

protected:
    Collider();
    // Takes the collider out of the world and attaches it again with its new settings.
    void rebuild();

    template <class C>
    static void describeCommon(ComponentTypeBuilder<C>& t) {
        t.template field<bool>("isTrigger", &C::isTrigger_);
        t.template field<float>("friction", &C::friction_);
        t.template field<float>("bounciness", &C::bounciness_);
        t.template field<float>("density", &C::density_);
        t.template field<Vec2>("offset", &C::offset_);
    }

private:
    void onEnable() override;
    void onDisable() override;

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    Vec2 offset_;
    std::unique_ptr<ColliderNative> native_;

    friend struct ColliderNative;
    friend struct NativeAccess;  // the backend reaches its state through it
};

}  // namespace platform
