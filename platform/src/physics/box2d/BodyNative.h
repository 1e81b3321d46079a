#pragma once

#include <functional>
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
    bool rejoin = false;  // a rebuild makes it again

    // Makes the Box2D body from the component's fields at its object's pose and puts it in the
    // world's list. Its colliders are not claimed.
    static void make(Body& body);
    // Lets go of a Box2D body whose world is about to be made again (Box2D is not told); the
    // component keeps its motion, as when it leaves the world.
    static void forget(Body& body);
    // Takes the colliders from the body's object down to the next Body below for which
    // wanted(collider) holds out of wherever they are and marks them to be attached.
    static void claimColliders(Body& body, const std::function<bool(Collider&)>& wanted);
};

}  // namespace platform
