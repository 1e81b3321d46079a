#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Vec2.h"

namespace platform {

class Scene;
struct ProjectSettings;

// The 2D physics world of one scene (metres, kilograms, seconds; gravity (0, -9.81)).
// The frame loop calls step() once per fixed physics step and then dispatchEvents(), which
// delivers the contacts and overlaps the step collected: components never see a half-stepped
// world. Bodies, colliders and joints are components (Body, CircleCollider, BoxCollider,
// PolygonCollider, DistanceJoint) that register themselves here.
class PhysicsWorld {
public:
    struct Impl;

    PhysicsWorld(Scene& scene, const ProjectSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Pushes object poses moved by code into their bodies, steps the world, writes the bodies'
    // poses back to their objects.
    void step(float seconds);
    void dispatchEvents();

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
