#pragma once

#include "platform/physics/PhysicsWorld.h"

class b2DistanceJoint;

namespace platform {

class DistanceJoint;

// What the Box2D backend keeps for one DistanceJoint, and its make and break steps.
struct JointNative {
    PhysicsWorld::Impl* world = nullptr;
    b2DistanceJoint* joint = nullptr;
    bool pending = false;
    bool distanceFixed = false;  // autoDistance measured once
    bool everMade = false;       // a connected body missing later was destroyed, not forgotten
    bool rejoin = false;         // a rebuild makes it again

    // Makes the joint; false while one of its bodies is out of the world (try again later).
    // True also when it can never be made (logged).
    static bool make(DistanceJoint& joint);
    static void unmake(DistanceJoint& joint);
    static void markPending(DistanceJoint& joint);
    static void unmarkPending(DistanceJoint& joint);
    // After a step: switches off every joint loaded beyond its break force.
    static void breakOverloaded(PhysicsWorld::Impl& world, float seconds);
};

}  // namespace platform
