/*
 * Forwards each call to the Box2D world held in Impl, converting between Vec2 and b2Vec2 on the
 * way.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/box2d/PhysicsWorldImpl.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene, const ProjectSettings& settings)
    : impl_(std::make_unique<Impl>(scene, settings)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) { impl_->world.Step(seconds, 8, 3); }

void PhysicsWorld::dispatchEvents() {}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 gravity) { impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y)); }

}  // namespace platform
