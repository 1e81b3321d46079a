#include <functional>
#include <utility>
#include <vector>

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/JointNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// A load enables the components of each active object in order, parents before children.
template <class Visit>
void eachInHierarchyOrder(SceneObject& object, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    // Index loops, as the load's: nothing here adds components, but the lists are the scene's.
    for (std::size_t i = 0; i < object.components().size(); ++i) visit(*object.components()[i]);
    for (std::size_t i = 0; i < object.children().size(); ++i)
        eachInHierarchyOrder(*object.children()[i], visit);
}

// Out of the old world without a word to Box2D, which takes everything with it at once.
void forget(Collider& collider, std::vector<Collider*>& rejoining) {
    ColliderNative& n = nativeOf(collider);
    if (!n.body && n.object) n.object->removePoseWatcher(n);
    n.fixtures.clear();
    n.b2body = nullptr;
    n.body = nullptr;
    n.moved = false;
    n.rejoin = true;
    rejoining.push_back(&collider);
}

}  // namespace

// Box2D's state carries history that a teleport does not clear: the warm-start impulses of
// joints and contacts (a joint stretched while the stage stood frozen hands its load back in
// the first step after), the order of its body, contact and joint lists, the proxy ids and shape
// of its broad-phase tree. A world made anew, in the order the load made it, has none of it.
void PhysicsWorld::Impl::rebuildNow() {
    rebuildAsked = false;
    contacts.carryPairsOver();
    std::vector<Collider*> rejoining;

    for (BodyNative* n : bodies) {
        for (Collider* c : n->colliders) forget(*c, rejoining);
        BodyNative::forget(*n->owner);
        n->rejoin = true;
    }
    for (Collider* c : staticColliders) forget(*c, rejoining);
    for (Collider* c :
         pendingColliders.takeAll([](Collider& c) -> bool& { return nativeOf(c).pending; })) {
        nativeOf(*c).rejoin = true;
        rejoining.push_back(c);
    }
    for (DistanceJoint* j : joints) {
        nativeOf(*j).joint = nullptr;
        nativeOf(*j).rejoin = true;
    }
    for (DistanceJoint* j :
         pendingJoints.takeAll([](DistanceJoint& j) -> bool& { return nativeOf(j).pending; }))
        nativeOf(*j).rejoin = j->isActiveAndEnabled();
    bodies.clear();
    staticColliders.clear();
    movedStatics.clear();
    joints.clear();
    sharedStatic = nullptr;
    nextColliderId = 1;
    makeWorld(world->GetGravity());

    // Bodies are made now and colliders and joints marked to join at this step's attach pass,
    // each in the order its component was switched on at the load: a Body claims the colliders
    // below it as it is made.
    const std::function<bool(Collider&)> rejoins = [](Collider& c) {
        bool& rejoin = nativeOf(c).rejoin;
        return std::exchange(rejoin, false);
    };
    auto visit = [&](Component& component) {
        if (auto* body = dynamic_cast<Body*>(&component)) {
            BodyNative& n = nativeOf(*body);
            if (!std::exchange(n.rejoin, false)) return;
            BodyNative::make(*body);
            BodyNative::claimColliders(*body, rejoins);
        } else if (auto* collider = dynamic_cast<Collider*>(&component)) {
            if (collider->isActiveAndEnabled() && rejoins(*collider))
                ColliderNative::markPending(*collider);
        } else if (auto* joint = dynamic_cast<DistanceJoint*>(&component)) {
            if (std::exchange(nativeOf(*joint).rejoin, false)) JointNative::markPending(*joint);
        }
    };
    for (std::size_t i = 0; i < scene.roots().size(); ++i)
        eachInHierarchyOrder(*scene.roots()[i], visit);
    // Those under inactive objects or switched off stay out, as they were.
    for (Collider* c : rejoining) nativeOf(*c).rejoin = false;
}

}  // namespace platform
