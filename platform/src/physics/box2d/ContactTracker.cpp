#include "physics/box2d/ContactTracker.h"

#include <algorithm>

#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "physics/box2d/Units.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// A side's body is missing only for a pair carried over a rebuild that its collider did not
// rejoin.
Vec2 velocityOf(const b2Body* body) {
    return body ? toVec2(body->GetLinearVelocity()) : Vec2{};
}

std::pair<const Collider*, const Collider*> collidersOf(const Collider* a, const Collider* b) {
    return std::less<const Collider*>()(a, b) ? std::pair(a, b) : std::pair(b, a);
}

// Step events go to objects whose destroyed components are already gone from their lists, so
// the enabled flags are all there is to test; ends delivered outside a dispatch (alive is null),
// perhaps while something is being torn down, ask the full question.
// `needed`, when not 0, is the hook a component's class must override to be called: the others
// would only run the base's empty call.
template <class Call>
void deliverTo(SceneObject& object, Call call, const bool* alive, HookMask needed) {
    // Callbacks may add components; those wait for the next event.
    const auto& components = object.components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        if (alive) {
            if (!*alive) return;
            if (needed && !(c->hooks() & needed)) continue;
            if (c->enabled() && object.activeInHierarchy()) call(*c);
        } else if (c->isActiveAndEnabled()) {
            call(*c);
        }
    }
}

constexpr HookMask contactHooks = contactBeginHook | contactContinueHook | overlapContinueHook;

template <class Side, class Call>
void deliverSide(const Side& side, Call call, const bool* alive, HookMask needed = 0) {
    deliverTo(*side.object, call, alive, needed);
    if (side.bodyObject) deliverTo(*side.bodyObject, call, alive, needed);
}

}  // namespace

// The pair keeps this copy because detaching clears the collider's body, while the end still has
// to name it and reach its object.
ContactTracker::Side ContactTracker::sideOf(b2Fixture* fixture) {
    Side side;
    side.collider = colliderOf(fixture);
    side.body = nativeOf(*side.collider).body;
    side.object = &side.collider->object();
    if (side.body && &side.body->object() != side.object) side.bodyObject = &side.body->object();
    side.b2body = fixture->GetBody();
    return side;
}

std::uint64_t ContactTracker::keyOf(b2Fixture* a, b2Fixture* b) {
    std::uint64_t ia = nativeOf(*colliderOf(a)).id, ib = nativeOf(*colliderOf(b)).id;
    // The smaller id goes into the upper half, so the order of the fixtures does not matter: ids 3
    // and 7 give (3 << 32) | 7 either way.
    return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    begunContacts_.push_back(contact);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    std::uint64_t key = keyOf(a, b);
    auto [it, made] = index_.try_emplace(key, static_cast<std::uint32_t>(pairs_.size()));
    if (!made) {
        pairs_[it->second].contacts.push_back(contact);
        return;
    }
    if (!carried_.empty() && resumeCarried(key, colliderOf(a), colliderOf(b), contact)) return;
    Pair& pair = pairs_.emplace_back();
    pair.key = key;
    pair.side[0] = sideOf(a);
    pair.side[1] = sideOf(b);
    pair.contacts.push_back(contact);
    pair.began = step_;
    pair.trigger = a->IsSensor() || b->IsSensor();
    pair.approach = velocityOf(b->GetBody()) - velocityOf(a->GetBody());
    begun_.push_back(it->second);
}

bool ContactTracker::hears(const Side& side, HookMask hooks) {
    return heardHooks(*side.collider) & hooks;
}

HookMask ContactTracker::heardHooks(Collider& collider) {
    ColliderNative& n = nativeOf(collider);
    const std::uint64_t version = n.world->scene.componentSetVersion();
    if (n.heardVersion == version) return n.heard;
    HookMask heard = 0;
    for (const SceneObject* object : {&collider.object(), n.body ? &n.body->object() : nullptr}) {
        if (!object) continue;
        for (const auto& c : object->components()) heard |= c->hooks() & contactHooks;
    }
    n.heard = heard;
    n.heardVersion = version;
    return heard;
}

HookMask ContactTracker::heardHooks(b2Fixture* fixture) {
    return heardHooks(*colliderOf(fixture));
}

void ContactTracker::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    // Only the points of a contact that a component hears are read: at every step when one hears
    // it continue, in the step it began when one hears only begins.
    const HookMask heard = heardHooks(contact->GetFixtureA()) | heardHooks(contact->GetFixtureB());
    if (!(heard & contactContinueHook) &&
        (!(heard & contactBeginHook) ||
         std::find(begunContacts_.begin(), begunContacts_.end(), contact) == begunContacts_.end()))
        return;
    auto [it, made] = solved_.try_emplace(contact);
    if (made) it->second.fill(0.0f);
    for (int k = 0; k < impulse->count && k < b2_maxManifoldPoints; ++k)
        it->second[std::size_t(k)] =
            std::max(it->second[std::size_t(k)], impulse->normalImpulses[k]);
}

void ContactTracker::EndContact(b2Contact* contact) {
    // Box2D may give a later contact the same address, which would then inherit these impulses.
    solved_.erase(contact);
    auto it = index_.find(keyOf(contact->GetFixtureA(), contact->GetFixtureB()));
    if (it == index_.end()) return;
    Pair& pair = pairs_[it->second];
    std::erase(pair.contacts, contact);
    // The colliders still touch through another pair of fixtures.
    if (!pair.contacts.empty()) return;
    // While holding_ carries a collider's id, its emptied pairs wait in held_ and stay in index_.
    // If the touch returns within the step, BeginContact refills the same pair and no end or begin
    // is sent; otherwise endStep ends it.
    if (holding_ != 0 && (nativeOf(*pair.side[0].collider).id == holding_ ||
                          nativeOf(*pair.side[1].collider).id == holding_)) {
        held_.push_back(pair.key);
        return;
    }
    endPair(it);
}

bool ContactTracker::resumeCarried(std::uint64_t key, Collider* a, Collider* b,
                                   b2Contact* contact) {
    auto at = carried_.find(collidersOf(a, b));
    if (at == carried_.end()) return false;
    const std::uint32_t i = at->second;
    carried_.erase(at);
    index_[key] = i;
    Pair& pair = pairs_[i];
    pair.key = key;
    pair.carried = false;
    for (Side& side : pair.side) side.b2body = nativeOf(*side.collider).b2body;
    pair.contacts.push_back(contact);
    return true;
}

void ContactTracker::carryPairsOver() {
    compact();
    held_.clear();
    solved_.clear();
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        if (!pair.alive) continue;
        pair.contacts.clear();
        pair.carried = true;
        for (Side& side : pair.side) side.b2body = nullptr;
        carried_[collidersOf(pair.side[0].collider, pair.side[1].collider)] =
            static_cast<std::uint32_t>(i);
    }
    index_.clear();
}

void ContactTracker::endPair(std::unordered_map<std::uint64_t, std::uint32_t>::iterator it) {
    Pair& pair = pairs_[it->second];
    index_.erase(it);
    retirePair(pair);
}

void ContactTracker::retirePair(Pair& pair) {
    pair.alive = false;
    deadPairs_ = true;
    // A pair that began in this very step and is gone before dispatch was never announced.
    if (!pair.announced[0] && !pair.announced[1]) return;
    Ended ended;
    ended.side[0] = pair.side[0];
    ended.side[1] = pair.side[1];
    ended.trigger = pair.trigger;
    ended.announced[0] = pair.announced[0];
    ended.announced[1] = pair.announced[1];
    ended.relativeVelocity = velocityOf(pair.side[1].b2body) - velocityOf(pair.side[0].b2body);
    (inStep_ ? stepEnds_ : detached_).push_back(ended);
}

void ContactTracker::beginStep() {
    compact();
    if (!solved_.empty()) solved_.clear();
    begunContacts_.clear();
    inStep_ = true;
    ++step_;
}

void ContactTracker::endStep() {
    for (std::uint64_t key : held_) {
        auto it = index_.find(key);
        if (it != index_.end() && pairs_[it->second].contacts.empty()) endPair(it);
    }
    held_.clear();
    if (!carried_.empty()) {
        // In the order the pairs first touched, as every other end of the step.
        for (Pair& pair : pairs_) {
            if (!pair.alive || !pair.carried) continue;
            pair.carried = false;
            for (Side& side : pair.side) side.b2body = nativeOf(*side.collider).b2body;
            retirePair(pair);
        }
        carried_.clear();
    }
    inStep_ = false;
}

void ContactTracker::compact() {
    if (!deadPairs_ || !begun_.empty() || !carried_.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (!pairs_[i].alive) continue;
        if (kept != i) {
            pairs_[kept] = std::move(pairs_[i]);
            index_[pairs_[kept].key] = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    pairs_.resize(kept);
    deadPairs_ = false;
}

void ContactTracker::dispatch() {
    deliverDetached();
    // Nothing touches pairs_ or stepEnds_ but Box2D's step, so indexing stays valid while
    // callbacks run; pairs they end are only marked dead.
    for (std::size_t i = 0; i < stepEnds_.size(); ++i) deliverEnd(stepEnds_[i]);
    stepEnds_.clear();
    for (std::size_t i = 0; i < begun_.size(); ++i) {
        Pair& pair = pairs_[begun_[i]];
        // An earlier callback may have ended this pair before either side heard of it; endPair
        // queued no end for it, so it passes in silence.
        if (pair.alive) deliverPair(pair, true);
    }
    begun_.clear();
    const std::size_t count = pairs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pair& pair = pairs_[i];
        // Pairs that began in this step have just had their begin.
        if (pair.alive && pair.began != step_) deliverPair(pair, false);
    }
}

template <class Deliver>
void ContactTracker::eachAnnouncedSide(Pair& pair, bool begin, Deliver deliver) {
    for (int s = 0; s < 2; ++s) {
        if (!pair.alive) {
            // The first side's begin ended the pair (it switched its own collider off, say). The
            // touch still happened: the other side hears it begin and end, unless its own
            // collider is gone too, so which side Box2D lists first decides nothing.
            if (begin && s == 1 && !pair.announced[1] &&
                pair.side[1].collider->isActiveAndEnabled()) {
                // pair.alive is already false and would stop the delivery at the first component,
                // so a flag of its own stands in for it.
                bool delivering = true;
                deliver(1, pair.side[1], pair.side[0], &delivering);
                Ended ended;
                ended.side[0] = pair.side[0];
                ended.side[1] = pair.side[1];
                ended.trigger = pair.trigger;
                ended.announced[1] = true;
                ended.relativeVelocity =
                    velocityOf(pair.side[1].b2body) - velocityOf(pair.side[0].b2body);
                deliverEnd(ended);
            }
            return;
        }
        // Set before the callback runs: if that callback ends the pair, endPair must already see
        // that this side is owed an end.
        if (begin) pair.announced[s] = true;
        // A side that did not hear the begin gets no continue either.
        if (!pair.announced[s]) continue;
        deliver(s, pair.side[s], pair.side[1 - s], &pair.alive);
    }
}

void ContactTracker::deliverPair(Pair& pair, bool begin) {
    // A continue that no side hears calls nothing: every call it would make is the base's empty
    // one. Most pairs of a stage (walls and crates, zones nobody follows) are such.
    if (!begin) {
        const std::uint64_t version = scene_->componentSetVersion();
        if (pair.heardVersion != version) {
            const HookMask hook = pair.trigger ? overlapContinueHook : contactContinueHook;
            pair.continueHeard = hears(pair.side[0], hook) || hears(pair.side[1], hook);
            pair.heardVersion = version;
        }
        if (!pair.continueHeard) return;
    }
    if (pair.trigger) {
        eachAnnouncedSide(
            pair, begin, [&](int, const Side& self, const Side& other, const bool* alive) {
                if (!begin && !hears(self, overlapContinueHook)) return;
                const Overlap overlap{other.object, other.collider, self.collider, other.body};
                if (begin) {
                    deliverSide(
                        self, [&](Component& c) { c.onOverlapBegin(overlap); }, alive);
                } else {
                    deliverSide(
                        self, [&](Component& c) { c.onOverlapContinue(overlap); }, alive,
                        overlapContinueHook);
                }
            });
        return;
    }

    // The points are worked out for the first side with a component that hears this event; a
    // side without one is not called (every call it would get is the base's empty one).
    Contact& c = contact_;
    bool pointsMade = false;
    auto makePoints = [&] {
        c.points.clear();
        for (b2Contact* fixtureContact : pair.contacts) {
            const b2Manifold* manifold = fixtureContact->GetManifold();
            if (manifold->pointCount == 0) continue;
            b2WorldManifold world;
            fixtureContact->GetWorldManifold(&world);
            // Box2D's normal points from fixture A to B; side 0 wants it from side 1 toward
            // itself.
            bool aIsSide0 = colliderOf(fixtureContact->GetFixtureA()) == pair.side[0].collider;
            Vec2 normal = aIsSide0 ? -toVec2(world.normal) : toVec2(world.normal);
            auto solved = solved_.find(fixtureContact);
            for (int k = 0; k < manifold->pointCount; ++k) {
                float impulse = manifold->points[k].normalImpulse;
                if (solved != solved_.end())
                    impulse = std::max(impulse, solved->second[std::size_t(k)]);
                c.points.push_back({toVec2(world.points[k]), normal, impulse});
            }
        }
        c.contactCount = static_cast<int>(c.points.size());
        pointsMade = true;
    };
    Vec2 relative =
        begin ? pair.approach : velocityOf(pair.side[1].b2body) - velocityOf(pair.side[0].b2body);
    eachAnnouncedSide(pair, begin,
                      [&](int s, const Side& self, const Side& other, const bool* alive) {
                          if (!hears(self, begin ? contactBeginHook : contactContinueHook)) return;
                          if (!pointsMade) makePoints();
                          if (s == 1) {
                              for (ContactPoint& point : c.points) point.normal = -point.normal;
                              relative = -relative;
                          }
                          c.other = other.object;
                          c.otherCollider = other.collider;
                          c.collider = self.collider;
                          c.otherBody = other.body;
                          c.relativeVelocity = relative;
                          if (begin) {
                              deliverSide(
                                  self, [&](Component& receiver) { receiver.onContactBegin(c); },
                                  alive, contactBeginHook);
                          } else {
                              deliverSide(
                                  self, [&](Component& receiver) { receiver.onContactContinue(c); },
                                  alive, contactContinueHook);
                          }
                      });
}

// Passes null for alive, as the pair is over by now; each component is asked whether it is active
// and enabled instead.
void ContactTracker::deliverEnd(const Ended& ended) {
    for (int s = 0; s < 2; ++s) {
        if (!ended.announced[s]) continue;
        const Side& self = ended.side[s];
        const Side& other = ended.side[1 - s];
        if (ended.trigger) {
            const Overlap overlap{other.object, other.collider, self.collider, other.body};
            deliverSide(
                self, [&](Component& receiver) { receiver.onOverlapEnd(overlap); }, nullptr);
        } else {
            // A Contact of its own, since a begin callback that switches a collider off leads here
            // while contact_ is still being handed round. An end carries no points.
            Contact c;
            c.other = other.object;
            c.otherCollider = other.collider;
            c.collider = self.collider;
            c.otherBody = other.body;
            c.relativeVelocity = s == 0 ? ended.relativeVelocity : -ended.relativeVelocity;
            deliverSide(
                self, [&](Component& receiver) { receiver.onContactEnd(c); }, nullptr);
        }
    }
}

void ContactTracker::deliverDetached() {
    if (deliveringDetached_) return;  // the loop below picks up what callbacks add
    deliveringDetached_ = true;
    // The size is read again each round, so ends queued by callbacks are delivered in this same
    // loop.
    for (std::size_t i = 0; i < detached_.size(); ++i) {
        // Copied out because a callback can add to detached_ and move its elements during the
        // delivery.
        Ended ended = detached_[i];
        deliverEnd(ended);
    }
    detached_.clear();
    deliveringDetached_ = false;
}

}  // namespace platform
