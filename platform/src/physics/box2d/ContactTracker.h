#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Contact.h"
#include "platform/scene/Component.h"

namespace platform {

class Body;
class Collider;
class Component;
class Scene;
class SceneObject;

// Turns Box2D's fixture contacts into collider pairs and delivers their events. A pair of
// colliders is one pair however many convex pieces touch. Begin and End arrive from Box2D during
// the step and are held until dispatch(); ends caused outside a step (a collider or body switched
// off, a body changing kind) are delivered by deliverDetached() as soon as the operation that
// caused them is finished.
class ContactTracker : public b2ContactListener {
public:
    explicit ContactTracker(const Scene& scene) : scene_(&scene) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // Box2D reports the impulses its solver applied here; the manifold keeps those of the
    // regular solve only for warm starting, and a contact's first touch is often solved where
    // the manifold never sees it. Both are kept for the step, so a hit reports what stopped it.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // While held, a pair of the collider with this id that loses its last touching fixture
    // contact stays alive until the end of the next step: its fixtures are being made again
    // elsewhere, and a new touch in that step carries the pair on. One still without a touch
    // then ends with the step's events.
    void holdPairsOf(std::uint32_t colliderId) { holding_ = colliderId; }
    void releaseHold() { holding_ = 0; }

    // The world's Box2D side is about to be made again: every live pair forgets its fixture
    // contacts and waits, known by its two colliders, to be touched again in the next step, which
    // carries it on (no new Begin); one still without a touch then ends with the step's events.
    void carryPairsOver();

    void beginStep();
    void endStep();
    void dispatch();
    void deliverDetached();

    std::size_t pairCount() const { return index_.size(); }

private:
    struct Side {
        Collider* collider = nullptr;
        Body* body = nullptr;
        SceneObject* object = nullptr;
        SceneObject* bodyObject = nullptr;  // null when the body sits on the collider's object
        b2Body* b2body = nullptr;
    };
    struct Pair {
        std::uint64_t key = 0;
        Side side[2];
        std::vector<b2Contact*> contacts;  // the touching fixture contacts
        std::uint64_t began = 0;           // step number
        Vec2 approach;                     // side 1's velocity minus side 0's as it began
        bool trigger = false;
        bool alive = true;
        bool announced[2] = {false, false};  // Begin went to that side
        bool carried = false;                // waits in carried_ for its first touch
        // Whether a side hears the pair continue, as of the scene's component set heardVersion.
        std::uint64_t heardVersion = 0;
        bool continueHeard = false;
    };
    struct Ended {
        Side side[2];
        Vec2 relativeVelocity;  // side 1's minus side 0's
        bool trigger = false;
        bool announced[2] = {false, false};
    };

    static Side sideOf(b2Fixture* fixture);
    // Whether a component of the side (on its collider's object or its body's) overrides one of
    // these contact hooks; the fixture's side, either of begin and continue. Only then are
    // points and impulses worked out.
    static bool hears(const Side& side, HookMask hooks);
    // The contact hooks overridden on a collider's side, worked out again only when the scene's
    // set of components changed.
    static HookMask heardHooks(Collider& collider);
    static HookMask heardHooks(b2Fixture* fixture);
    static std::uint64_t keyOf(b2Fixture* a, b2Fixture* b);
    void endPair(std::unordered_map<std::uint64_t, std::uint32_t>::iterator at);
    void retirePair(Pair& pair);
    // The pair of these two colliders that carryPairsOver() kept, now touched: it takes the key
    // of its new fixture contacts. False when there is none.
    bool resumeCarried(std::uint64_t key, Collider* a, Collider* b, b2Contact* contact);
    void compact();
    void deliverPair(Pair& pair, bool begin);
    // Calls deliver(s, self, other, alive) for each side that was told the pair began (telling
    // it now when `begin`), until a callback ends the pair; a begin ended by side 0's callback
    // still reaches side 1 (if its collider is on), followed by the end.
    template <class Deliver>
    void eachAnnouncedSide(Pair& pair, bool begin, Deliver deliver);
    void deliverEnd(const Ended& ended);

    std::vector<Pair> pairs_;  // in the order they first touched; dead ones compacted away
    std::unordered_map<std::uint64_t, std::uint32_t> index_;  // key -> live pair
    std::vector<std::uint32_t> begun_;
    std::vector<Ended> stepEnds_;
    std::vector<Ended> detached_;
    std::vector<std::uint64_t> held_;  // keys of pairs kept alive without a touch
    // Pairs kept across a rebuild of the world, by their colliders (lower address first).
    std::map<std::pair<const Collider*, const Collider*>, std::uint32_t> carried_;
    // The fixture contacts that began since the last beginStep (some before a step: a collider
    // attached, a body woken).
    std::vector<const b2Contact*> begunContacts_;
    // The largest normal impulse each point of a fixture contact took in this step's solves.
    std::unordered_map<const b2Contact*, std::array<float, b2_maxManifoldPoints>> solved_;
    const Scene* scene_;
    std::uint32_t holding_ = 0;
    Contact contact_;  // reused for begins and continues, so points never reallocate
    std::uint64_t step_ = 0;
    bool inStep_ = false;
    bool deadPairs_ = false;
    bool deliveringDetached_ = false;
};

}  // namespace platform
