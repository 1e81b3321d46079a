/*
 * Ties each Body component to a Box2D body that exists while the component is enabled. The
 * component's fields hold the settings, and also the motion while it is out of the world: onEnable
 * builds the Box2D body from them and pulls in the colliders below it, and onDisable saves the
 * velocities back before destroying it. Setters store the value first and pass it on if there is a
 * body, so they work in either state. Box2D recomputes mass by itself on several changes, so those
 * paths end in applyMass. Code that detaches colliders or drops contacts calls deliverDetached
 * once it has finished.
 */
#include "platform/physics/Body.h"

#include <functional>

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/JointNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "physics/box2d/Units.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

b2BodyType toB2(BodyKind kind) {
    switch (kind) {
        case BodyKind::Kinematic:
            return b2_kinematicBody;
        case BodyKind::Static:
            return b2_staticBody;
        case BodyKind::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Gives the same words onCreate accepts, so bodyType_ still matches kind_ after setKind.
const char* nameOf(BodyKind kind) {
    switch (kind) {
        case BodyKind::Kinematic:
            return "kinematic";
        case BodyKind::Static:
            return "static";
        case BodyKind::Dynamic:
            break;
    }
    return "dynamic";
}

// Walks down the hierarchy and stops at inactive objects and at any object with its own Body,
// since that subtree belongs to the other body. The top flag lets the starting object through,
// which has the claiming Body on it.
void claimBelow(SceneObject& o, bool top, const std::function<bool(Collider&)>& wanted) {
    if (!o.activeInHierarchy()) return;
    if (!top && o.getComponent<Body>()) return;
    for (Collider* c : o.getComponents<Collider>()) {
        // A pending collider is already waiting to be attached and will look up its body then, so
        // there is nothing to take it from.
        if (!c->isActiveAndEnabled() || nativeOf(*c).pending || !wanted(*c)) continue;
        ColliderNative::detach(*c);
        ColliderNative::markPending(*c);
    }
    for (const auto& child : o.children()) claimBelow(*child, false, wanted);
}

}  // namespace

void BodyNative::claimColliders(Body& body, const std::function<bool(Collider&)>& wanted) {
    claimBelow(body.object(), true, wanted);
}

// The velocities are read first because the pointer is dropped here. The colliders' own records
// are left as they are; just this body's list of them is emptied.
void BodyNative::forget(Body& owner) {
    BodyNative& n = *owner.native_;
    owner.velocity_ = toVec2(n.body->GetLinearVelocity());
    owner.angularVelocity_ = radiansToDegrees(n.body->GetAngularVelocity());
    n.body = nullptr;
    n.colliders.clear();
}

// Needs world and object set beforehand, as onEnable does. Component angles are in degrees and
// Box2D's in radians, hence the conversions.
void BodyNative::make(Body& owner) {
    BodyNative& n = *owner.native_;
    PhysicsWorld::Impl& w = *n.world;
    b2BodyDef def;
    def.type = toB2(owner.kind_);
    Vec2 p = n.object->position().xy();
    float r = n.object->rotation();
    def.position = platform::toB2(p);
    def.angle = degreesToRadians(r);
    def.linearVelocity = platform::toB2(owner.velocity_);
    def.angularVelocity = degreesToRadians(owner.angularVelocity_);
    def.linearDamping = owner.linearDamping_;
    def.angularDamping = owner.angularDamping_;
    def.gravityScale = owner.gravityScale_;
    def.fixedRotation = owner.fixedRotation_;
    def.bullet = owner.bullet_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
    n.body = w.world->CreateBody(&def);
    // Recording the pose just handed to Box2D keeps the next step from taking it for a move made
    // by code.
    n.lastPosition = p;
    n.lastRotation = r;
    n.depth = 0;
    for (SceneObject* o = n.object->parent(); o; o = o->parent()) ++n.depth;
    w.addBody(n);
    // No fixtures exist yet, so a dynamic body starts as a point mass. Each collider that attaches
    // later calls applyMass again.
    owner.applyMass();
}

Body::Body() : native_(std::make_unique<BodyNative>()) {
    native_->owner = this;
}

Body::~Body() {
    if (native_->body) onDisable();
}

void Body::describe(ComponentTypeBuilder<Body>& t) {
    t.field("bodyType", &Body::bodyType_);
    t.field("mass", &Body::mass_);
    t.field("gravityScale", &Body::gravityScale_);
    t.field("linearDamping", &Body::linearDamping_);
    t.field("angularDamping", &Body::angularDamping_);
    t.field("fixedRotation", &Body::fixedRotation_);
    t.field("bullet", &Body::bullet_);
}

void Body::onCreate() {
    if (bodyType_ == "dynamic") {
        kind_ = BodyKind::Dynamic;
    } else if (bodyType_ == "kinematic") {
        kind_ = BodyKind::Kinematic;
    } else if (bodyType_ == "static") {
        kind_ = BodyKind::Static;
    } else {
        log().error("Body on " + object().path() + ": unknown bodyType " + inQuotes(bodyType_) +
                    " (dynamic, kinematic or static); it is dynamic");
        kind_ = BodyKind::Dynamic;
        bodyType_ = "dynamic";
    }
}

void Body::onEnable() {
    PhysicsWorld::Impl& w = PhysicsWorld::of(scene()).impl();
    BodyNative& n = *native_;
    n.world = &w;
    n.object = &object();
    n.moving = false;
    BodyNative::make(*this);
    // Whatever the colliders were attached to, they belong to this body now.
    BodyNative::claimColliders(*this, [](Collider&) { return true; });
    w.contacts.deliverDetached();
}

// Joints go first, while both their bodies still exist, then the colliders' pointers, and the
// Box2D body last, so nothing is left pointing into it.
void Body::onDisable() {
    BodyNative& n = *native_;
    b2Body* b = n.body;
    if (!b) return;
    PhysicsWorld::Impl& w = *n.world;
    velocity_ = toVec2(b->GetLinearVelocity());
    angularVelocity_ = radiansToDegrees(b->GetAngularVelocity());
    for (b2JointEdge* edge = b->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        // The edge is stored inside the joint, so the next one is read before unmake gets rid of
        // it.
        edge = edge->next;
        auto* owner = reinterpret_cast<DistanceJoint*>(joint->GetUserData().pointer);
        JointNative::unmake(*owner);
        // It comes back by itself once both bodies are in the world again.
        if (owner->isActiveAndEnabled()) JointNative::markPending(*owner);
    }
    // Destroying the body takes its fixtures with it; the colliders wait to be claimed again.
    for (Collider* c : n.colliders) {
        ColliderNative& cn = nativeOf(*c);
        cn.fixtures.clear();
        cn.b2body = nullptr;
        cn.body = nullptr;
        ColliderNative::markPending(*c);
    }
    n.colliders.clear();
    w.world->DestroyBody(b);
    n.body = nullptr;
    n.moving = false;
    // The world's list holds a plain pointer to this record, so it must leave the list along with
    // its unspent force.
    if (n.forced) std::erase(w.forced, &n);
    n.forced = false;
    n.force = {};
    w.removeBody(n);
    w.contacts.deliverDetached();
}

// Starts from the mass Box2D derives from the fixtures' densities, so repeated calls do not
// compound. A positive mass_ then replaces that mass and scales the inertia alike: fixtures
// weighing 2 kg with inertia 0.5 and mass_ 6 give ratio 3 and inertia 1.5. With mass_ at zero or
// below, the derived values stand.
void Body::applyMass() {
    b2Body* b = native_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    if (mass_ > 0.0f) {
        float ratio = data.mass > 0.0f ? mass_ / data.mass : 0.0f;
        data.mass = mass_;
        data.I *= ratio;
    } else if (data.mass <= 0.0f) {
        // Box2D leaves a dynamic body without solid colliders massless, and then nothing moves
        // it; it counts as a 1 kg point instead.
        data.mass = 1.0f;
        data.I = 0.0f;
        data.center.SetZero();
    } else {
        return;
    }
    b->SetMassData(&data);
}

// Without a Box2D body just the fields change, and make picks the kind up later. SetType resets
// the mass data, which is why applyMass follows it.
void Body::setKind(BodyKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    bodyType_ = nameOf(kind);
    if (b2Body* b = native_->body) {
        // Box2D drops the body's contacts here; deliver their ends now. Putting the body where
        // it is makes the next step look for its new pairs at once.
        b->SetType(toB2(kind));
        native_->force = {};  // as Box2D clears its own
        b->SetTransform(b->GetPosition(), b->GetAngle());
        applyMass();
        native_->world->contacts.deliverDetached();
    }
}

// Passing false makes the body dynamic even if it was static before.
void Body::setKinematic(bool kinematic) {
    setKind(kinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
}

Vec2 Body::position() const {
    return object().position().xy();
}
float Body::rotation() const {
    return object().rotation();
}

Vec2 Body::velocity() const {
    return native_->body ? toVec2(native_->body->GetLinearVelocity()) : velocity_;
}

void Body::setVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = native_->body) b->SetLinearVelocity(platform::toB2(v));
}

float Body::angularVelocity() const {
    return native_->body ? radiansToDegrees(native_->body->GetAngularVelocity()) : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = native_->body) b->SetAngularVelocity(degreesToRadians(degreesPerSecond));
}

// A sleeping body is not integrated, so it has to be woken to feel the new scale.
void Body::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = native_->body) {
        b->SetGravityScale(scale);
        b->SetAwake(true);
    }
}

// This is the mass in effect, not the mass_ setting: it is 0 while the body is off, and for static
// and kinematic bodies.
float Body::mass() const {
    return native_->body ? native_->body->GetMass() : 0.0f;
}

void Body::setMass(float kilograms) {
    mass_ = kilograms;
    applyMass();
}

void Body::setLinearDamping(float damping) {
    linearDamping_ = damping;
    if (b2Body* b = native_->body) b->SetLinearDamping(damping);
}

void Body::setAngularDamping(float damping) {
    angularDamping_ = damping;
    if (b2Body* b = native_->body) b->SetAngularDamping(damping);
}

// Box2D recomputes the mass from the densities here, dropping any mass set by hand, so it is
// applied again.
void Body::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (b2Body* b = native_->body) {
        b->SetFixedRotation(fixed);
        applyMass();
    }
}

void Body::setBullet(bool bullet) {
    bullet_ = bullet;
    if (b2Body* b = native_->body) b->SetBullet(bullet);
}

void Body::addForce(Vec2 newtons) {
    BodyNative& n = *native_;
    b2Body* b = n.body;
    // What ApplyForceToCenter would do now; the sum goes to Box2D at the step.
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (!b->IsAwake()) b->SetAwake(true);
    // The flag keeps the record in the list once however many forces arrive: two calls with (0, 5)
    // leave one entry and a force of (0, 10).
    if (!n.forced) {
        n.forced = true;
        n.world->forced.push_back(&n);
    }
    n.force += newtons;
}

// Unlike a force this changes the velocity at once: 2 N·s on a 4 kg body adds 0.5 m/s. It wakes
// the body, and is dropped if there is none.
void Body::addImpulse(Vec2 newtonSeconds) {
    if (b2Body* b = native_->body)
        b->ApplyLinearImpulseToCenter(platform::toB2(newtonSeconds), true);
}

// Just records the target, so a later call before the step replaces an earlier one. onDisable
// discards it.
void Body::moveTo(Vec2 position) {
    if (!native_->body) return;
    native_->moving = true;
    native_->moveTarget = position;
}

}  // namespace platform
