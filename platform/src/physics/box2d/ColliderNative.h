#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class b2Body;
class b2Fixture;

namespace platform {

class Body;
class Collider;
class SceneObject;

// What the Box2D backend keeps for one collider, and the attach and detach steps. A static
// collider (no Body above it) starts on its world's shared static body with its shapes in world
// coordinates, and moves to a static body of its own the first time its object is moved. Either
// way it watches its object's pose, so a step pushes only the static colliders whose objects
// moved.
struct ColliderNative final : PoseWatcher {
    PhysicsWorld::Impl* world = nullptr;
    SceneObject* object = nullptr;  // the collider's, cached for the per-step passes
    std::vector<b2Fixture*> fixtures;
    b2Body* b2body = nullptr;  // carries the fixtures; null while out of the world
    Body* body = nullptr;      // null: a static collider, on the shared body or its own
    std::uint32_t id = 0;      // new at every attach, so a re-attached collider makes new pairs
    bool pending = false;      // waits in the world's list for the next attach pass
    Vec2 lastPosition;         // static: the object pose it stands at
    float lastRotation = 0.0f;
    bool moved = false;   // static: waits in the world's list of moved ones
    bool rejoin = false;  // a rebuild attaches it again
    // The contact hooks overridden on its object and its body's, as of the scene's component set
    // `heardVersion` (0: not worked out since the attach); contacts read it every step.
    HookMask heard = 0;
    std::uint64_t heardVersion = 0;

    void poseMayHaveChanged(SceneObject& object) override;

    bool attached() const { return b2body != nullptr; }
    bool onSharedBody() const;

    // A static collider on the shared body moves to a body of its own at `pose`; its touching
    // pairs carry on, as they would for a body teleported there.
    void leaveSharedBody(Vec2 position, float rotation);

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
