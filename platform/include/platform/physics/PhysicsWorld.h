#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Vec2.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Scene.h"

namespace platform {

struct ProjectSettings;

// The 2D physics world of one scene (metres, kilograms, seconds, degrees; gravity (0, -9.81)).
// The frame loop calls step() once per fixed physics step and then dispatchEvents(), which
// delivers the contacts and overlaps the step collected: components never see a half-stepped
// world. Bodies, colliders and joints are components (Body, CircleCollider, BoxCollider,
// PolygonCollider, DistanceJoint) that register themselves here; docs/physics.md tells the
// whole story. The world belongs to its scene and lives exactly as long.
class PhysicsWorld final : public SceneAttachment {
public:
    struct Impl;

    // The world of a scene the engine made (it attaches one to each).
    static PhysicsWorld& of(const Scene& scene) { return *scene.attachment<PhysicsWorld>(); }

    PhysicsWorld(Scene& scene, const ProjectSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Pushes object poses moved by code into their bodies, attaches colliders and joints switched
    // on since the last step, steps the world, writes the bodies' poses back to their objects and
    // breaks overloaded joints. Frame loop only; never from a physics callback.
    void step(float seconds);
    // Delivers the step's contact and overlap events: all ends, then all begins, then the
    // continues, each group in the order its pairs first touched. Frame loop only.
    void dispatchEvents();

    // Makes the world's Box2D side afresh at the start of the next step, from the bodies,
    // colliders and joints in the world or waiting to join it, in the order a scene load makes
    // them (hierarchy order): what Box2D remembers of past steps (the impulses of joints and
    // resting contacts, sleep, the order it found its pairs in) is gone, and the step runs as a
    // loaded scene's first step does. Bodies keep their poses, velocities and the forces and
    // moves asked for that step; joints keep their lengths. Components notice nothing: a touching
    // pair that touches again in that step carries on (Continue, no new Begin), one that does not
    // ends with that step's events. Allowed anywhere, callbacks included.
    void rebuild();

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    // Whether colliders on layers a and b (0..31) touch. The matrix starts as the project
    // settings' collision masks. Switching a pair off ends its touching contacts at the next step;
    // switching it on lets them begin again. Allowed anywhere, callbacks included.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // The nearest collider along the ray from origin in direction (any length; normalised here)
    // up to distance metres, among colliders whose object's layer bit is set in layerMask.
    // Triggers are skipped unless hitTriggers. A zero direction or a distance <= 0 hits nothing;
    // a collider the origin lies inside is not hit. Sees the world as of the last step, plus
    // colliders switched on since. Allowed anywhere, callbacks included.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance,
                                      std::uint32_t layerMask, bool hitTriggers = false);

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
