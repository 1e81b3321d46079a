/*
 * Holds the Box2D world behind PhysicsWorld, so the public header needs no Box2D include.
 */
#pragma once

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ProjectSettings.h"

namespace platform {

struct PhysicsWorld::Impl {
    Impl(Scene& scene_, const ProjectSettings& settings)
        : scene(scene_), world(b2Vec2(0.0f, -9.81f)), collisionMasks(settings.collisionMasks) {}

    Scene& scene;
    b2World world;
    // Copied at construction: later changes to the settings do not reach it.
    std::array<std::uint32_t, ProjectSettings::layerCount> collisionMasks;
};

}  // namespace platform
