/*
 * Builds a number of identical stages side by side in one Box2D world and advances them together
 * by a fixed step. The constructor makes three passes over the copies, for bodies, then fixtures,
 * then joints, and fills the listener's lists as it goes. During a step Box2D calls the listener,
 * which turns walkers round and keeps the list of zone overlaps; the next step reads both to
 * choose its forces. Fixture user data carries a role and an index, which is how a contact finds
 * its walker.
 */
#include "RawStage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using platform::Vec2;

enum class Role { Wall, Balloon, Walker, Mover, Zone, Character, Propeller };

struct Walker {
    b2Body* body;
    float heading;
};
// index counts within one copy, unlike the index in a walker's tag, which counts across all
// copies; ox adds the copy's offset to the target.
struct Mover {
    b2Body* body;
    int index;
    float ox;
};
// An entry is added for each zone in a contact that begins, so a body inside two zones has two
// entries and is lifted twice in a step.
struct Overlap {
    b2Fixture* zone;
    b2Body* other;
};

b2Vec2 v(Vec2 p) {
    return {p.x, p.y};
}

// Packs the index above four bits of role, so no role may exceed 15. Walker 3 gives 3 * 16 + 2 =
// 50, from which roleOf takes 50 & 15 = 2 and indexOf takes 50 >> 4 = 3.
std::uintptr_t tag(Role role, int index) {
    return (static_cast<std::uintptr_t>(index) << 4) | static_cast<std::uintptr_t>(role);
}
Role roleOf(b2Fixture* f) {
    return static_cast<Role>(f->GetUserData().pointer & 15);
}
int indexOf(b2Fixture* f) {
    return static_cast<int>(f->GetUserData().pointer >> 4);
}

b2Body* makeBody(b2World& world, b2BodyType type, Vec2 at) {
    b2BodyDef def;
    def.type = type;
    def.position = v(at);
    return world.CreateBody(&def);
}

void addFixture(b2Body* body, const b2Shape& shape, bool sensor, std::uintptr_t what) {
    b2FixtureDef def;
    def.shape = &shape;
    // Sensors add no mass, so the character's mass comes from its solid circle alone, and
    // pilotForce scales with that mass.
    def.density = sensor ? 0.0f : 1.0f;
    def.friction = 0.4f;
    def.isSensor = sensor;
    def.userData.pointer = what;
    // Box2D clones the shape here, which lets callers pass one from their own stack.
    body->CreateFixture(&def);
}

// Corners in the order the engine's box collider hands them to Box2D.
void addBox(b2Body* body, Vec2 size, bool sensor, std::uintptr_t what) {
    const float hx = 0.5f * size.x, hy = 0.5f * size.y;
    const b2Vec2 corners[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    addFixture(body, shape, sensor, what);
}

void addCircle(b2Body* body, float radius, bool sensor, std::uintptr_t what) {
    b2CircleShape shape;
    shape.m_radius = radius;
    addFixture(body, shape, sensor, what);
}

}  // namespace

struct RawStage::Listener : public b2ContactListener {
    std::vector<Walker> walkers;
    std::vector<Mover> movers;
    std::vector<b2Body*> characters;
    std::vector<b2DistanceJoint*> joints;  // with a finite break force
    std::vector<Overlap> overlaps;         // in the order they began
    long touches = 0;
    long overloads = 0;  // never happens here; testing for it is the work

    void BeginContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        // Two zones can meet, the character's own and one of the stage's. Each then counts as a
        // touch and gets an entry holding the other's body, hence the test of both fixtures.
        if (a->IsSensor() || b->IsSensor()) {
            for (b2Fixture* zone : {a, b}) {
                if (roleOf(zone) != Role::Zone) continue;
                ++touches;
                overlaps.push_back({zone, (zone == a ? b : a)->GetBody()});
            }
            return;
        }
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        // The normal points from A to B; each walker wants it pointing at itself.
        if (roleOf(a) == Role::Walker) turn(indexOf(a), -m.normal.x, c);
        if (roleOf(b) == Role::Walker) turn(indexOf(b), m.normal.x, c);
    }
    // Points a walker away from what it ran into. A wall on its right gives towardMe = -1, so the
    // heading becomes -1, while the floor gives about 0 and changes nothing. Either way the
    // contact counts as a touch.
    void turn(int walker, float towardMe, b2Contact* c) {
        ++touches;
        if (c->GetManifold()->pointCount > 0 && std::abs(towardMe) > 0.7f)
            walkers[walker].heading = towardMe > 0 ? 1.0f : -1.0f;
    }
    void EndContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        // The zone may be either fixture, so both ways round are tested. Erasing keeps the
        // remaining entries in order.
        std::erase_if(overlaps, [&](const Overlap& o) {
            return (o.zone == a && o.other == b->GetBody()) ||
                   (o.zone == b && o.other == a->GetBody());
        });
    }
};

RawStage::RawStage(int copies) : listener_(std::make_unique<Listener>()) {
    Listener& l = *listener_;
    world_.SetContactListener(&l);
    const std::uintptr_t wall = tag(Role::Wall, 0);
    // Holds the bodies between passes, since their fixtures and joints are attached in later
    // loops.
    struct Copy {
        float ox;
        b2Body* ceiling;
        b2Body* balloons[stage::balloonCount];
        b2Body* walkers[stage::walkerCount];
        b2Body* movers[stage::moverCount];
        b2Body* main;
        b2Body* propeller;
    };
    std::vector<Copy> made(static_cast<std::size_t>(copies));

    // The engine makes the bodies of Body components as the scene goes live...
    for (int c = 0; c < copies; ++c) {
        Copy& k = made[static_cast<std::size_t>(c)];
        k.ox = c * stage::copyWidth;
        const Vec2 ox{k.ox, 0};
        k.ceiling = makeBody(world_, b2_staticBody, stage::ceiling.centre + ox);
        for (int i = 0; i < stage::balloonCount; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = v(stage::balloonAt(i) + ox);
            def.linearVelocity = v(stage::balloonKick(i));
            k.balloons[i] = world_.CreateBody(&def);
        }
        for (int i = 0; i < stage::walkerCount; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = v(stage::walkerAt(i) + ox);
            // Walkers cannot tip over, so their sides stay upright and a wall contact keeps a
            // level normal for turn to read.
            def.fixedRotation = true;
            k.walkers[i] = world_.CreateBody(&def);
        }
        for (int i = 0; i < stage::moverCount; ++i)
            k.movers[i] = makeBody(world_, b2_kinematicBody, stage::moverBase(i) + ox);
        k.main = makeBody(world_, b2_dynamicBody, stage::characterAt + ox);
        k.propeller = makeBody(world_, b2_dynamicBody, stage::propellerAt + ox);
    }
    // ...then, in the first step, the colliders in the order they were switched on...
    for (Copy& k : made) {
        const Vec2 ox{k.ox, 0};
        for (stage::Box box : {stage::floorBox, stage::leftWall, stage::rightWall})
            addBox(makeBody(world_, b2_staticBody, box.centre + ox), box.size, false, wall);
        addBox(k.ceiling, stage::ceiling.size, false, wall);
        b2Body* ramp = makeBody(world_, b2_staticBody, stage::rampAt + ox);
        b2Vec2 rampPoints[std::size(stage::rampPoints)];
        for (std::size_t i = 0; i < std::size(stage::rampPoints); ++i)
            rampPoints[i] = v(stage::rampPoints[i]);
        b2PolygonShape rampShape;
        rampShape.Set(rampPoints, static_cast<int32>(std::size(rampPoints)));
        addFixture(ramp, rampShape, false, wall);
        for (int i = 0; i < stage::balloonCount; ++i)
            addCircle(k.balloons[i], stage::balloonRadius, false, tag(Role::Balloon, i));
        for (int i = 0; i < stage::walkerCount; ++i) {
            // The tag takes the list's length before the push below, so it is the walker's
            // position across all copies: with 20 walkers a copy, the first one of copy 1 gets 20.
            // turn uses it directly as a subscript.
            addBox(k.walkers[i], stage::walkerSize, false,
                   tag(Role::Walker, static_cast<int>(l.walkers.size())));
            l.walkers.push_back({k.walkers[i], stage::walkerHeading(i)});
        }
        for (int i = 0; i < stage::moverCount; ++i) {
            addBox(k.movers[i], stage::moverSize, false, tag(Role::Mover, 0));
            l.movers.push_back({k.movers[i], i, k.ox});
        }
        for (int i = 0; i < stage::zoneCount; ++i)
            addBox(makeBody(world_, b2_staticBody, stage::zoneAt(i) + ox), stage::zoneSize, true,
                   tag(Role::Zone, 0));
        addCircle(k.main, stage::characterRadius, false, tag(Role::Character, 0));
        addCircle(k.main, stage::stuckZoneRadius, true, tag(Role::Zone, 0));
        l.characters.push_back(k.main);
        addBox(k.propeller, stage::propellerSize, false, tag(Role::Propeller, 0));
    }
    // ...and the joints last, anchors worked out as the engine does.
    for (Copy& k : made) {
        const Vec2 ox{k.ox, 0};
        const Vec2 ceilingAt = stage::ceiling.centre + ox;
        for (int i = 0; i < stage::balloonCount; ++i) {
            const Vec2 anchor = stage::balloonHook(i) + ox - ceilingAt;
            b2DistanceJointDef def;
            // Initialize takes the joint's length from the distance between the anchors: balloon
            // at height 11, hook at 15, so 4.
            def.Initialize(k.balloons[i], k.ceiling, k.balloons[i]->GetPosition(),
                           v(ceilingAt + anchor));
            l.joints.push_back(static_cast<b2DistanceJoint*>(world_.CreateJoint(&def)));
        }
        // This joint is not added to joints, so physicsStep does not test its force.
        b2DistanceJointDef def;
        def.Initialize(k.propeller, k.main, k.propeller->GetPosition(), k.main->GetPosition());
        world_.CreateJoint(&def);
    }
}

// Defined here, where Listener is a complete type, because unique_ptr must be able to delete it.
RawStage::~RawStage() = default;

long RawStage::touches() const {
    return listener_->touches;
}

// Forces go in before Step, which uses and then clears them. The overlaps and headings read here
// are those the previous step left.
void RawStage::physicsStep() {
    Listener& l = *listener_;
    t_ += stage::step;
    // The character's own zone also records walls and movers, which are not dynamic and are passed
    // over.
    for (const Overlap& o : l.overlaps)
        if (o.other->GetType() == b2_dynamicBody)
            o.other->ApplyForceToCenter({0, stage::zoneLift}, true);
    // The limit ignores direction: a walker that has just turned but still moves at 2 or more the
    // old way gets no push until it slows.
    for (Walker& w : l.walkers)
        if (std::abs(w.body->GetLinearVelocity().x) < stage::walkerTopSpeed)
            w.body->ApplyForceToCenter({w.heading * stage::walkerPush, 0}, true);
    for (b2Body* c : l.characters)
        c->ApplyForceToCenter(v(stage::pilotForce(c->GetMass(), c->GetPosition().y, t_)), true);
    for (Mover& m : l.movers) {
        // The velocity covers the whole gap in one step: 0.06 to go gives 0.06 / 0.02 = 3. The gap
        // is measured from the body's real position, so an error is made up later instead of
        // growing.
        const b2Vec2 to = v(stage::moverTarget(m.index, t_, m.ox)) - m.body->GetPosition();
        m.body->SetLinearVelocity({to.x / stage::step, to.y / stage::step});
    }
    world_.Step(stage::step, 8, 3);
    for (Mover& m : l.movers) m.body->SetLinearVelocity({0, 0});
    // The inverse step, 50, turns the impulse of the step just solved into a force, so this has to
    // follow Step.
    for (b2DistanceJoint* j : l.joints)
        if (j->GetReactionForce(1.0f / stage::step).Length() > stage::balloonBreakForce)
            ++l.overloads;
}
