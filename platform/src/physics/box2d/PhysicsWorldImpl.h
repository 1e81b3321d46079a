#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <optional>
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
    // A new, empty Box2D world with this world's gravity, listener and filter.
    void makeWorld(b2Vec2 gravity);
    // Makes the Box2D side again from the scene's bodies, colliders and joints (WorldRebuild.cpp).
    void rebuildNow();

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
    // Made again, empty, by a rebuild; everything else keeps pointers into it only while its
    // component is in the world.
    std::optional<b2World> world;
    std::vector<BodyNative*> bodies;  // shallower objects first
    std::vector<BodyNative*> forced;  // of those, the ones with forces since the last step
    // Every static collider that never moved since it was attached holds its fixtures here, at
    // the identity pose, so Box2D's walks over its bodies do not grow with the walls. Made at
    // the first such attach; it lives as long as the world.
    b2Body* sharedStatic = nullptr;
    std::vector<Collider*> staticColliders;     // those without a Body, shared or on their own
    std::vector<ColliderNative*> movedStatics;  // of those, the ones whose object moved
    PendingList<Collider> pendingColliders;
    std::vector<DistanceJoint*> joints;  // in the world
    PendingList<DistanceJoint> pendingJoints;
    std::uint32_t nextColliderId = 1;
    float lastStepSeconds = Time::fixedStep;
    bool rebuildAsked = false;
};

}  // namespace platform
