#pragma once

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/JointNative.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"

namespace platform {

// The backend's way to the Box2D state behind a body, a collider or a joint. The public classes
// keep it private and befriend only this, so code above the platform cannot reach it.
struct NativeAccess {
    static BodyNative& of(const Body& body) { return *body.native_; }
    static ColliderNative& of(const Collider& collider) { return *collider.native_; }
    static JointNative& of(const DistanceJoint& joint) { return *joint.native_; }
};

inline BodyNative& nativeOf(const Body& body) {
    return NativeAccess::of(body);
}
inline ColliderNative& nativeOf(const Collider& collider) {
    return NativeAccess::of(collider);
}
inline JointNative& nativeOf(const DistanceJoint& joint) {
    return NativeAccess::of(joint);
}

}  // namespace platform
