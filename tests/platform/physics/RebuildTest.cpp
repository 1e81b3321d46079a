#include <bit>
#include <cstdint>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PhysicsRebuild : PhysicsScene {
    struct Start {
        SceneObject* object;
        Vec2 position;
        float rotation;
    };
    std::vector<Start> starts;
    std::vector<Body*> bodies;
    Recorder* restingRecorder = nullptr;
    Recorder* zoneRecorder = nullptr;
    SceneObject* visitor = nullptr;

    Body& keep(SceneObject& o, Body& b) {
        starts.push_back({&o, o.position().xy(), o.rotation()});
        bodies.push_back(&b);
        return b;
    }

    // A floor with a box resting on it, a pendulum on two joints, a ball in a trigger zone.
    void build() {
        floor();
        SceneObject& box = object("Box", {-3, 0.5f});
        keep(box, box.addComponent<Body>());
        box.addComponent<BoxCollider>().setSize({1, 1});
        restingRecorder = &box.addComponent<Recorder>();
        SceneObject& hook = object("Hook", {2, 6});
        Body& hookBody = keep(hook, hook.addComponent<Body>());
        hookBody.setKind(BodyKind::Static);
        SceneObject& bob = object("Bob", {3, 4});
        DistanceJoint& a = bob.addComponent<DistanceJoint>();
        DistanceJoint& b = bob.addComponent<DistanceJoint>();
        keep(bob, ball(bob, 0.3f));
        a.setConnectedBody(&hookBody);
        b.setConnectedBody(&hookBody);
        b.setAnchor({0.3f, 0});
        SceneObject& zone = object("Zone", {6, 1});
        CircleCollider& trigger = zone.addComponent<CircleCollider>();
        trigger.setRadius(1);
        trigger.setTrigger(true);
        zoneRecorder = &zone.addComponent<Recorder>();
        visitor = &object("Visitor", {6, 1.5f});
        keep(*visitor, ball(*visitor, 0.25f));
    }

    // Every body's pose and motion after each of n steps, as bits.
    std::vector<std::uint32_t> trace(int n) {
        std::vector<std::uint32_t> bits;
        for (int i = 0; i < n; ++i) {
            steps(1);
            for (Body* b : bodies)
                for (float v : {b->position().x, b->position().y, b->rotation(), b->velocity().x,
                                b->velocity().y, b->angularVelocity()})
                    bits.push_back(std::bit_cast<std::uint32_t>(v));
        }
        return bits;
    }

    void putBack() {
        for (const Start& s : starts) {
            s.object->setPosition({s.position, 0});
            s.object->setRotation(s.rotation);
        }
        for (Body* b : bodies) {
            b->setVelocity({0, 0});
            b->setAngularVelocity(0);
        }
    }
};

TEST_F(PhysicsRebuild, AWorldPutBackAndRebuiltStepsAsTheFreshOneToTheBit) {
    build();
    const std::vector<std::uint32_t> fresh = trace(90);
    // History: the box pushed around, the pendulum swung hard, the visitor thrown about.
    for (Body* b : bodies) b->addImpulse({3, 2});
    steps(40);
    putBack();
    world().rebuild();
    EXPECT_EQ(trace(90), fresh);
}

TEST_F(PhysicsRebuild, TouchingPairsCarryOnAndThoseLeftBehindEnd) {
    build();
    steps(30);
    ASSERT_EQ(restingRecorder->count("begin:Floor"), 1);
    ASSERT_EQ(zoneRecorder->count("overlap-begin:Visitor"), 1);
    visitor->setPosition({6, 8, 0});
    world().rebuild();
    steps(1);
    // The resting box goes on touching the floor: a continue, never a second begin or an end.
    EXPECT_EQ(restingRecorder->count("begin:Floor"), 1);
    EXPECT_EQ(restingRecorder->count("end:Floor"), 0);
    EXPECT_EQ(restingRecorder->events.back(), "continue:Floor");
    // The visitor was moved out as the world was made again: its overlap ends in that step.
    EXPECT_EQ(zoneRecorder->count("overlap-end:Visitor"), 1);
    visitor->setPosition({6, 1.5f, 0});
    steps(2);
    EXPECT_EQ(zoneRecorder->count("overlap-begin:Visitor"), 2);
}

}  // namespace
}  // namespace physics_test
