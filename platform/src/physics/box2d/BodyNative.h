#pragma once

#include <vector>

#include "platform/core/Vec2.h"
#include "platform/physics/PhysicsWorld.h"

class b2Body;

namespace platform {

class Body;
class Collider;
class SceneObject;

// What the Box2D backend keeps for one Body component.
struct BodyNative {
    Body* owner = nullptr;
    SceneObject* object = nullptr;  // the owner's, cached for the per-step passes
    PhysicsWorld::Impl* world = nullptr;
    b2Body* body = nullptr;            // null while the component is off
    std::vector<Collider*> colliders;  // attached, in attach order
    // The object pose the body last wrote or was put at; a different pose before a step is a
    // move made by code.
    Vec2 lastPosition;
    float lastRotation = 0.0f;
    int depth = 0;  // ancestors of the object: parents write their pose back first
    bool moving = false;
    Vec2 moveTarget;
    Vec2 velocityBeforeMove;
    // Forces added since the last step, summed as Box2D would sum them; handed over just before
    // the step and taken back just after it.
    Vec2 force;
    bool forced = false;  // waits in the world's list of forced bodies
};

}  // namespace platform
