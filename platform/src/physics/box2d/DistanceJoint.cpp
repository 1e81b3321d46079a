/*
 * Builds, rebuilds and breaks the Box2D joint behind a component that ties the nearest Body above
 * it to a chosen other one. Enabling only puts the component on its world's pending list; make()
 * later turns it into a b2DistanceJoint and records it in the world's joint list. Disabling,
 * destroying or changing the connected body takes it off again through unmake(). breakOverloaded()
 * walks that same list and disables joints that pull too hard.
 */
#include "platform/physics/DistanceJoint.h"

#include <algorithm>
#include <cmath>

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/JointNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "physics/box2d/Units.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

Body* nearestBody(SceneObject& from) {
    for (SceneObject* o = &from; o; o = o->parent())
        if (Body* b = o->getComponent<Body>()) return b;
    return nullptr;
}

// Undoes the object's position, then its rotation. Scale is left out because a Box2D body frame
// has none.
b2Vec2 localToBody(const Body& body, Vec2 world) {
    const SceneObject& o = body.object();
    return toB2(rotated(world - o.position().xy(), -o.rotation()));
}

}  // namespace

// Returns false only when both Bodies are known but one has no b2Body. A setup problem returns
// true, just as a joint made does.
bool JointNative::make(DistanceJoint& j) {
    JointNative& n = *j.native_;
    PhysicsWorld::Impl& w = *n.world;
    Body* own = nearestBody(j.object());
    Body* other = j.connectedBody_.get();
    std::string problem;
    if (!own) problem = "no Body on its object or above it";
    if (!other) problem = "no connectedBody";
    if (own && own == other) problem = "connectedBody is its own body";
    if (!problem.empty()) {
        // A joint that was made once stays silent when it later loses a body.
        if (!n.everMade) j.log().error("DistanceJoint on " + j.object().path() + ": " + problem);
        return true;
    }
    b2Body* a = nativeOf(*own).body;
    b2Body* b = nativeOf(*other).body;
    if (!a || !b) return false;

    // Anchors go through world space because the joint's object may be a child of the one holding
    // the Body.
    const Vec2 anchorA = j.object().transformPoint(j.anchor_);
    const Vec2 anchorB = other->object().transformPoint(j.connectedAnchor_);
    // Measured once, so a joint made again keeps its first length instead of taking up the bodies'
    // current gap.
    if (j.autoDistance_ && !n.distanceFixed) {
        j.distance_ = Vec2::distance(anchorA, anchorB);
        n.distanceFixed = true;
    }
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = localToBody(*own, anchorA);
    def.localAnchorB = localToBody(*other, anchorB);
    def.length = std::max(j.distance_, b2_linearSlop);
    def.maxLength = def.length;
    // With distance 3, maxDistanceOnly allows 0 to 3, like a rope; otherwise both limits are 3,
    // like a rod.
    def.minLength = j.maxDistanceOnly_ ? 0.0f : def.length;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    n.joint = static_cast<b2DistanceJoint*>(w.world->CreateJoint(&def));
    n.everMade = true;
    w.joints.push_back(&j);
    return true;
}

void JointNative::unmake(DistanceJoint& j) {
    JointNative& n = *j.native_;
    if (!n.joint) return;
    n.world->world->DestroyJoint(n.joint);
    n.joint = nullptr;
    std::erase(n.world->joints, &j);
}

void JointNative::markPending(DistanceJoint& j) {
    JointNative& n = *j.native_;
    if (!n.world) n.world = &PhysicsWorld::of(j.scene()).impl();
    n.world->pendingJoints.mark(j, n.pending);
}

void JointNative::unmarkPending(DistanceJoint& j) {
    JointNative& n = *j.native_;
    if (n.world) n.world->pendingJoints.unmark(j, n.pending);
}

void JointNative::breakOverloaded(PhysicsWorld::Impl& w, float seconds) {
    if (w.joints.empty()) return;
    // Collected first, since disabling a joint runs unmake(), which erases from the list being
    // walked.
    std::vector<DistanceJoint*> breaking;
    const float perSecond = 1.0f / seconds;
    for (DistanceJoint* j : w.joints) {
        const float limit = j->breakForce_;
        if (std::isinf(limit) && limit > 0.0f) continue;
        // A limit of zero or less breaks at once, whatever the force. A force equal to the limit
        // holds.
        if (limit <= 0.0f || j->native_->joint->GetReactionForce(perSecond).Length() > limit)
            breaking.push_back(j);
    }
    for (DistanceJoint* j : breaking) {
        j->broken_ = true;
        j->setEnabled(false);
    }
}

DistanceJoint::DistanceJoint() : native_(std::make_unique<JointNative>()) {}

DistanceJoint::~DistanceJoint() {
    if (!native_->world) return;
    JointNative::unmarkPending(*this);
    JointNative::unmake(*this);
}

void DistanceJoint::describe(ComponentTypeBuilder<DistanceJoint>& t) {
    t.field("connectedBody", &DistanceJoint::connectedBody_);
    t.field("anchor", &DistanceJoint::anchor_);
    t.field("connectedAnchor", &DistanceJoint::connectedAnchor_);
    t.field("autoDistance", &DistanceJoint::autoDistance_);
    t.field("distance", &DistanceJoint::distance_);
    t.field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly_);
    t.field("breakForce", &DistanceJoint::breakForce_);
}

void DistanceJoint::onEnable() {
    broken_ = false;
    JointNative::markPending(*this);
}

void DistanceJoint::onDisable() {
    JointNative::unmarkPending(*this);
    JointNative::unmake(*this);
}

void DistanceJoint::setConnectedBody(Body* body) {
    connectedBody_ = body;
    // When inactive, storing the body is enough: onEnable() marks the joint pending.
    if (!isActiveAndEnabled() || !native_->world) return;
    JointNative::unmake(*this);
    JointNative::markPending(*this);
}

void DistanceJoint::setDistance(float metres) {
    autoDistance_ = false;
    distance_ = metres;
    if (b2DistanceJoint* joint = native_->joint) {
        const float length = std::max(metres, b2_linearSlop);
        // Box2D keeps the maximum at or above the minimum, so the minimum drops first. Going from
        // 5 to 2 would otherwise leave the maximum at 5.
        joint->SetMinLength(0.0f);
        joint->SetMaxLength(length);
        joint->SetMinLength(maxDistanceOnly_ ? 0.0f : length);
        joint->SetLength(length);
    }
}

Vec2 DistanceJoint::reactionForce() const {
    if (!native_->joint) return {};
    // The solver stores impulses, so the last step's duration turns them into a force.
    return toVec2(native_->joint->GetReactionForce(1.0f / native_->world->lastStepSeconds));
}

bool DistanceJoint::isInWorld() const {
    return native_->joint != nullptr;
}

}  // namespace platform
