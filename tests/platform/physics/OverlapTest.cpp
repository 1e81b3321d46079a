#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PhysicsOverlaps : PhysicsScene {};

TEST_F(PhysicsOverlaps, ZoneSeesBeginThenEveryStepThenEnd) {
    SceneObject& zone = object("Zone", {0, 5});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 2});
    box.setTrigger(true);
    auto& zoneSide = zone.addComponent<Recorder>();
    // The mover's shape sits on a child: events go to the child and to the body's object.
    SceneObject& mover = object("Mover", {0, 8});
    Body& body = mover.addComponent<Body>();
    body.setGravityScale(0);
    body.setVelocity({0, -5});
    auto& moverSide = mover.addComponent<Recorder>();
    SceneObject& shape = mover.createChild("Shape");
    shape.addComponent<CircleCollider>();
    auto& shapeSide = shape.addComponent<Recorder>();
    steps(60);

    ASSERT_EQ(zoneSide.count("overlap-begin:Shape"), 1);
    ASSERT_EQ(zoneSide.count("overlap-end:Shape"), 1);
    const std::int64_t began = zoneSide.stepsOf.front(), ended = zoneSide.stepsOf.back();
    // 2 m of zone plus 1 m of ball at 0.1 m per step.
    EXPECT_NEAR(static_cast<double>(ended - began), 30, 1);
    EXPECT_EQ(zoneSide.continues, ended - began - 1);
    for (std::int64_t s = began + 1; s < ended; ++s)
        EXPECT_EQ(zoneSide.stepsOf[static_cast<std::size_t>(s - began)], s);
    EXPECT_EQ(moverSide.events, shapeSide.events);
    EXPECT_EQ(moverSide.events.front(), "overlap-begin:Zone");
    EXPECT_EQ(body.velocity(), Vec2(0, -5));  // a trigger does not push
}

TEST_F(PhysicsOverlaps, TriggerOnADisabledObjectEndsItsOverlaps) {
    SceneObject& zone = object("Zone", {0, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 4});
    box.setTrigger(true);
    SceneObject& o = object("Ball", {0, 0});
    ball(o).setGravityScale(0);
    auto& ballSide = o.addComponent<Recorder>();
    steps(3);
    zone.setActive(false);
    EXPECT_EQ(ballSide.events.back(), "overlap-end:Zone");
    zone.setActive(true);
    steps(1);
    EXPECT_EQ(ballSide.events.back(), "overlap-begin:Zone");
    EXPECT_EQ(ballSide.count("overlap-begin:Zone"), 2);
}

}  // namespace
}  // namespace physics_test
