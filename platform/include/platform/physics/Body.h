#pragma once

#include <memory>
#include <string>

#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"

namespace platform {

enum class BodyKind {
    Dynamic,    // moved by gravity, forces, impulses and contacts
    Kinematic,  // moved only by its velocity and moveTo; pushes dynamic bodies, is not pushed
    Static,     // does not move unless its object is moved by code
};

struct BodyNative;

// A rigid body that moves its scene object. It is in the world while the component is enabled
// on an active object; the colliders on its object and below it (down to the next Body) are its
// shape. Before each step a pose set on the object by code teleports the body (velocity kept);
// after each step the body writes its world pose back into the object.
//
// Scene fields: "bodyType" ("dynamic", "kinematic" or "static"; anything else logs an error and
// means dynamic), "mass" (kg; 0 = from the colliders' densities), "gravityScale",
// "linearDamping", "angularDamping", "fixedRotation", "bullet" (continuous collision against
// other moving bodies too).
//
// Units: metres, degrees, m/s, degrees/s, newtons. Every call is allowed in any hook or
// callback; while the body is out of the world (component off) setters only store their value.
class Body : public Component {
public:
    Body();
    ~Body() override;
    static void describe(ComponentTypeBuilder<Body>& t);

    BodyKind kind() const { return kind_; }
    // Changing the kind ends the body's touching contacts at once (End is delivered now); they
    // begin again at the next step where the new kind still touches.
    void setKind(BodyKind kind);
    bool isKinematic() const { return kind_ == BodyKind::Kinematic; }
    // True: kinematic; false: dynamic.
    void setKinematic(bool kinematic);

    // The object's world pose (the body's origin is its object's origin).
    Vec2 position() const;
    float rotation() const;

    Vec2 velocity() const;
    void setVelocity(Vec2 metresPerSecond);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float speed() const { return velocity().length(); }

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // The body's mass in kg (0 when it is out of the world or not dynamic).
    float mass() const;
    // Overrides the colliders' mass; 0 goes back to their densities.
    void setMass(float kilograms);
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    void setFixedRotation(bool fixed);
    void setBullet(bool bullet);

    // A force acting through the next step (or this one, from onPhysicsStep), at the centre of
    // mass. Forces of the same step add up; they are cleared after it.
    void addForce(Vec2 newtons);
    // An instant change of momentum at the centre of mass (N·s).
    void addImpulse(Vec2 newtonSeconds);
    // The body arrives at this world position during the next step. A kinematic body gets the
    // velocity that takes it there exactly and stops after it; a dynamic one gets the velocity
    // that would take it there with gravity and damping taken into account (contacts may stop
    // it short) and then goes on with the velocity it had. The last call before a step wins.
    void moveTo(Vec2 position);

private:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void applyMass();

    std::string bodyType_ = "dynamic";
    float mass_ = 0.0f;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    BodyKind kind_ = BodyKind::Dynamic;
    Vec2 velocity_;                 // kept while out of the world
    float angularVelocity_ = 0.0f;  // degrees/s, likewise
    std::unique_ptr<BodyNative> native_;

    friend class Collider;
    friend struct BodyNative;
    friend struct ColliderNative;
    friend struct NativeAccess;  // the backend reaches its state through it
};

}  // namespace platform
