#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/JointNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "physics/box2d/Units.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

struct Pose {
    Vec2 position;
    float rotation;
};

inline Pose worldPose(const SceneObject& o) {
    return {o.position().xy(), o.rotation()};
}

// Equal to the bit (a zero's sign included), as what is written must be.
inline bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool sameBits(Vec2 a, Vec2 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

// The same for a body's object, read without bringing a top-level object's world pose up to
// date: that is its local pose, and working out its axes each step for nothing is a good part
// of what the engine adds to a step.
inline Pose bodyPose(const SceneObject& o) {
    if (!o.parent()) return {o.localPosition().xy(), o.localRotation()};
    return worldPose(o);
}

// Moving a body by hand does not wake what rests on it; do it, or they hang in the air.
void wakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
}

void teleport(b2Body* body, Pose pose) {
    body->SetTransform(toB2(pose.position), degreesToRadians(pose.rotation));
    body->SetAwake(true);
    wakeTouching(body);
}

class NearestHit : public b2RayCastCallback {
public:
    NearestHit(std::uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (fixture->IsSensor() && !triggers_) return -1.0f;
        if (!((mask_ >> LayerFilter::layerOf(fixture)) & 1u)) return -1.0f;
        fixture_ = fixture;
        point_ = point;
        normal_ = normal;
        fraction_ = fraction;
        return fraction;  // only nearer hits from now on
    }

    b2Fixture* fixture_ = nullptr;
    b2Vec2 point_;
    b2Vec2 normal_;
    float fraction_ = 0.0f;

private:
    std::uint32_t mask_;
    bool triggers_;
};

}  // namespace

PhysicsWorld::Impl::Impl(Scene& scene_, const ProjectSettings& settings)
    : scene(scene_),
      collisionMasks(settings.collisionMasks),
      contacts(scene_),
      filter(collisionMasks) {
    makeWorld(b2Vec2(0.0f, -9.81f));
}

void PhysicsWorld::Impl::makeWorld(b2Vec2 gravity) {
    world.emplace(gravity);
    world->SetContactListener(&contacts);
    world->SetContactFilter(&filter);
    // Box2D's own clearing walks every body, the static ones of a large stage included; only the
    // forced bodies have anything to clear (takeBackForces).
    world->SetAutoClearForces(false);
}

void PhysicsWorld::Impl::addBody(BodyNative& body) {
    auto at = std::upper_bound(bodies.begin(), bodies.end(), body.depth,
                               [](int depth, const BodyNative* b) { return depth < b->depth; });
    bodies.insert(at, &body);
}

void PhysicsWorld::Impl::removeBody(BodyNative& body) {
    std::erase(bodies, &body);
}

void PhysicsWorld::Impl::pushCodeMoves(float seconds) {
    const b2Vec2 g = world->GetGravity();
    for (BodyNative* n : bodies) {
        b2Body* b = n->body;
        Pose pose = bodyPose(*n->object);
        if (pose.position != n->lastPosition || pose.rotation != n->lastRotation) {
            teleport(b, pose);
            n->lastPosition = pose.position;
            n->lastRotation = pose.rotation;
        }
        if (!n->moving) continue;
        // Box2D integrates v += dt * g * scale, then damps v /= 1 + dt * damping, then moves by
        // dt * v; this is the velocity that ends the step on the target.
        Vec2 v = (n->moveTarget - toVec2(b->GetPosition())) / seconds;
        n->velocityBeforeMove = toVec2(b->GetLinearVelocity());
        if (b->GetType() == b2_dynamicBody) {
            v = v * (1.0f + seconds * b->GetLinearDamping());
            v -= toVec2(g) * (seconds * b->GetGravityScale());
        }
        b->SetLinearVelocity(toB2(v));
        b->SetAwake(true);
    }
}

void PhysicsWorld::Impl::attachPending() {
    pendingColliders.attachEach([](Collider& c) -> bool& { return nativeOf(c).pending; },
                                [](Collider& c) {
                                    if (c.isActiveAndEnabled() && !nativeOf(c).attached())
                                        ColliderNative::attach(c);
                                    return true;
                                });
    pendingJoints.attachEach(
        [](DistanceJoint& j) -> bool& { return nativeOf(j).pending; },
        [](DistanceJoint& j) { return !j.isActiveAndEnabled() || JointNative::make(j); });
}

void PhysicsWorld::Impl::followStaticColliders() {
    if (movedStatics.empty()) return;
    // In attach order, as a pass over every static collider would push them.
    std::sort(movedStatics.begin(), movedStatics.end(),
              [](const ColliderNative* a, const ColliderNative* b) { return a->id < b->id; });
    for (ColliderNative* n : movedStatics) {
        n->moved = false;
        // Reading the pose arms the object's next call, so its next move is heard again.
        Pose pose = worldPose(*n->object);
        if (pose.position == n->lastPosition && pose.rotation == n->lastRotation) continue;
        if (n->onSharedBody())
            n->leaveSharedBody(pose.position, pose.rotation);
        else
            teleport(n->b2body, pose);
        n->lastPosition = pose.position;
        n->lastRotation = pose.rotation;
    }
    movedStatics.clear();
}

void PhysicsWorld::Impl::handOverForces() {
    for (BodyNative* n : forced) n->body->ApplyForceToCenter(toB2(n->force), false);
}

void PhysicsWorld::Impl::takeBackForces() {
    if (forced.empty()) return;
    bool finite = true;
    for (BodyNative* n : forced) {
        finite = finite && std::isfinite(n->force.x) && std::isfinite(n->force.y);
        // The body's force is exactly the sum handed over (or zero, if it fell asleep), so adding
        // its negation leaves exactly zero, as Box2D's clearing would.
        n->body->ApplyForceToCenter(toB2(-n->force), false);
        n->force = {};
        n->forced = false;
    }
    forced.clear();
    if (!finite) world->ClearForces();
}

void PhysicsWorld::Impl::writeBack() {
    for (BodyNative* n : bodies) {
        b2Body* b = n->body;
        if (n->moving) {
            n->moving = false;
            b->SetLinearVelocity(b->GetType() == b2_kinematicBody ? b2Vec2(0.0f, 0.0f)
                                                                  : toB2(n->velocityBeforeMove));
        }
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        SceneObject& o = *n->object;
        Vec2 p = toVec2(b->GetPosition());
        float degrees = radiansToDegrees(b->GetAngle());
        if (!o.parent()) {
            // An awake body that did not move (held by a joint, resting before it sleeps)
            // leaves its object alone.
            const Vec2 at = o.localPosition().xy();
            if (sameBits(p, n->lastPosition) && sameBits(degrees, n->lastRotation) &&
                sameBits(at, p) && sameBits(o.localRotation(), degrees))
                continue;
            o.setLocalPosition({p, o.localPosition().z});
            o.setLocalRotation(degrees);
            n->lastPosition = p;
            n->lastRotation = degrees;
        } else {
            // Parents were written first, so the local pose comes out right; what the object
            // reads back (rounding and all) is what the next step compares against.
            o.setPosition({p, o.position().z});
            o.setRotation(degrees);
            Pose back = worldPose(o);
            n->lastPosition = back.position;
            n->lastRotation = back.rotation;
        }
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene, const ProjectSettings& settings)
    : impl_(std::make_unique<Impl>(scene, settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) {
    if (seconds <= 0.0f) return;
    Impl& w = *impl_;
    w.contacts.deliverDetached();
    if (w.rebuildAsked) w.rebuildNow();
    w.lastStepSeconds = seconds;
    w.pushCodeMoves(seconds);
    w.attachPending();
    w.followStaticColliders();
    w.contacts.beginStep();
    w.handOverForces();
    w.world->Step(seconds, velocityIterations, positionIterations);
    w.takeBackForces();
    w.contacts.endStep();
    w.writeBack();
    JointNative::breakOverloaded(w, seconds);
}

void PhysicsWorld::rebuild() {
    impl_->rebuildAsked = true;
}

void PhysicsWorld::dispatchEvents() {
    impl_->contacts.dispatch();
}

Vec2 PhysicsWorld::gravity() const {
    return toVec2(impl_->world->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    impl_->world->SetGravity(toB2(gravity));
    for (BodyNative* n : impl_->bodies) n->body->SetAwake(true);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= ProjectSettings::layerCount || b >= ProjectSettings::layerCount)
        return false;
    return ProjectSettings::pairCollides(impl_->collisionMasks, a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= ProjectSettings::layerCount || b >= ProjectSettings::layerCount)
        return;
    if (layersCollide(a, b) == collide) return;
    ProjectSettings::setPairCollides(impl_->collisionMasks, a, b, collide);
    // Refiltering one side flags every contact of its fixtures and lets the broad phase look
    // for the pairs again; sleeping bodies must wake to fall through or be caught.
    for (BodyNative* n : impl_->bodies) n->body->SetAwake(true);
    auto touch = [&](Collider* c) {
        if (!nativeOf(*c).fixtures.empty() && LayerFilter::layerOf(nativeOf(*c).fixtures[0]) == a)
            ColliderNative::refilter(*c);
    };
    for (BodyNative* n : impl_->bodies)
        for (Collider* c : n->colliders) touch(c);
    for (Collider* c : impl_->staticColliders) touch(c);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    Vec2 unit = direction.normalized();
    if (unit == Vec2{} || !(distance > 0.0f)) return std::nullopt;
    impl_->attachPending();
    NearestHit nearest(layerMask, hitTriggers);
    impl_->world->RayCast(&nearest, toB2(origin), toB2(origin + unit * distance));
    if (!nearest.fixture_) return std::nullopt;
    RaycastHit hit;
    hit.collider = reinterpret_cast<Collider*>(nearest.fixture_->GetUserData().pointer);
    hit.object = &hit.collider->object();
    hit.body = nativeOf(*hit.collider).body;
    hit.point = toVec2(nearest.point_);
    hit.normal = toVec2(nearest.normal_);
    hit.fraction = nearest.fraction_;
    hit.distance = nearest.fraction_ * distance;
    return hit;
}

}  // namespace platform

// Box2D times each step and each island of it for its profile (b2World::GetProfile), which
// nothing here reads; those clock reads were about a tenth of a headless run. Box2D's own calls
// to its timer go through the dynamic linker, so these definitions in the program stand in for
// the library's, and the profile reads zero.
// (Box2D's timer has those two fields on Linux and macOS only; the web build has none.)
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#else
b2Timer::b2Timer() {}
#endif

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
