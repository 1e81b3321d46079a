#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

class b2Body;
class b2Fixture;

namespace platform {

class Body;
class Collider;
class SceneObject;

// What the Box2D backend keeps for one collider, and the attach and detach steps. With its own
// static body it watches its object's pose, so a step pushes only the static colliders whose
// objects moved.
struct ColliderNative final : PoseWatcher {
    PhysicsWorld::Impl* world = nullptr;
    SceneObject* object = nullptr;  // the collider's, cached for the per-step passes
    std::vector<b2Fixture*> fixtures;
    b2Body* b2body = nullptr;  // carries the fixtures; null while out of the world
    Body* body = nullptr;      // null: the collider's own static body
    std::uint32_t id = 0;      // new at every attach, so a re-attached collider makes new pairs
    bool pending = false;      // waits in the world's list for the next attach pass
    Vec2 lastPosition;         // own static body: the object pose it stands at
    float lastRotation = 0.0f;
    bool moved = false;  // own static body: waits in the world's list of moved ones

    void poseMayHaveChanged(SceneObject& object) override;

    bool attached() const { return b2body != nullptr; }

    // Puts the collider on the nearest Body above it (or its own static body). Leaves it out
    // when that Body is off or the shape cannot be built (logged).
    static void attach(Collider& collider);
    // Takes it out of the world; the contacts it ends are queued for the caller to deliver.
    static void detach(Collider& collider);
    static void markPending(Collider& collider);
    static void unmarkPending(Collider& collider);
    // Re-reads the world's collision matrix for its fixtures.
    static void refilter(Collider& collider);
};

}  // namespace platform
