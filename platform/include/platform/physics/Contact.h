#pragma once

#include <vector>

#include "platform/core/Vec2.h"

namespace platform {

class Body;
class Collider;
class SceneObject;

// One point of a solid contact, in world space.
struct ContactPoint {
    Vec2 point;               // metres
    Vec2 normal;              // unit length; points from the other collider toward this one
    float normalImpulse = 0;  // N·s the solver pushed along the normal in the last step, >= 0
};

// A solid contact as one side of it sees it, handed to onContactBegin/Continue/End. Both sides of
// a pair get their own call with the roles swapped. The pointers are valid for the call only:
// copy what you keep, or hold a Ref.
//
// - other, otherCollider: the other collider and the scene object that holds it.
// - otherBody: the body the other collider belongs to; null for a collider without a Body.
// - points: the touching points after the step (empty in onContactEnd); contactCount is their
//   number. A collider split into several convex pieces reports the points of every piece.
// - relativeVelocity: the other body's velocity minus this one's (m/s, centres of mass). In
//   onContactBegin it is the approach velocity from before the step resolved the impact; in
//   Continue and End it is the velocity after the step.
struct Contact {
    SceneObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* collider = nullptr;
    Body* otherBody = nullptr;
    std::vector<ContactPoint> points;
    int contactCount = 0;
    Vec2 relativeVelocity;
};

// A pair in which at least one collider is a trigger, handed to onOverlapBegin/Continue/End.
// Same roles and lifetime as Contact; triggers report no points.
struct Overlap {
    SceneObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* collider = nullptr;
    Body* otherBody = nullptr;
};

}  // namespace platform
