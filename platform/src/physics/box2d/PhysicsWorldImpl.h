#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "physics/box2d/ContactTracker.h"
#include "physics/box2d/LayerFilter.h"
#include "physics/box2d/PendingList.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ProjectSettings.h"

namespace platform {

class Collider;
class DistanceJoint;
struct BodyNative;
struct ColliderNative;

struct PhysicsWorld::Impl {
    Impl(Scene& scene, const ProjectSettings& settings);

    void addBody(BodyNative& body);
    void removeBody(BodyNative& body);

    // The parts of a step, in the order step() runs them.
    void pushCodeMoves(float seconds);
    void attachPending();
    void followStaticColliders();
    void handOverForces();
    void takeBackForces();
    void writeBack();

    Scene& scene;
    ProjectSettings::CollisionMasks collisionMasks;
    // Declared before the world, which keeps pointers to them.
    ContactTracker contacts;
    LayerFilter filter;
    b2World world;
    std::vector<BodyNative*> bodies;         // shallower objects first
    std::vector<BodyNative*> forced;         // of those, the ones with forces since the last step
    std::vector<Collider*> staticColliders;  // those with their own static body
    std::vector<ColliderNative*> movedStatics;  // of those, the ones whose object moved
    PendingList<Collider> pendingColliders;
    std::vector<DistanceJoint*> joints;  // in the world
    PendingList<DistanceJoint> pendingJoints;
    std::uint32_t nextColliderId = 1;
    float lastStepSeconds = Time::fixedStep;
};

}  // namespace platform
