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

// Switches its own object's collider off when a touch begins, as a caught lion does.
struct SwitchOffOnBegin : public Component {
    void switchOff() { object().getComponent<Collider>()->setEnabled(false); }
    void onContactBegin(const Contact&) override { switchOff(); }
    void onOverlapBegin(const Overlap&) override { switchOff(); }
    static void describe(ComponentTypeBuilder<SwitchOffOnBegin>&) {}
};

struct SwitchingOff {
    const char* name;
    bool trigger;
    bool ballSwitches;  // else the zone does
};

void PrintTo(const SwitchingOff& c, std::ostream* out) {
    *out << c.name;
}

struct PhysicsBeginEndedByOneSide : PhysicsScene, ::testing::WithParamInterface<SwitchingOff> {};

// Whichever side Box2D lists first, the side that did not switch off hears the touch begin and
// then end, and the one that switched off hears its own begin and end.
TEST_P(PhysicsBeginEndedByOneSide, TheOtherSideStillHearsItBeginAndEnd) {
    const SwitchingOff c = GetParam();
    SceneObject& zone = object("Zone", {0, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 1});
    box.setTrigger(c.trigger);
    auto& zoneSide = zone.addComponent<Recorder>();
    SceneObject& o = object("Ball", {0, 1.2f});
    ball(o).setVelocity({0, -5});
    auto& ballSide = o.addComponent<Recorder>();
    (c.ballSwitches ? o : zone).addComponent<SwitchOffOnBegin>();
    steps(10);

    const std::string kind = c.trigger ? "overlap-" : "";
    EXPECT_EQ(zoneSide.events, std::vector<std::string>({kind + "begin:Ball", kind + "end:Ball"}));
    EXPECT_EQ(ballSide.events, std::vector<std::string>({kind + "begin:Zone", kind + "end:Zone"}));
    EXPECT_EQ(zoneSide.stepsOf, ballSide.stepsOf);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBeginEndedByOneSide,
                         ::testing::Values(SwitchingOff{"TriggerBallSwitches", true, true},
                                           SwitchingOff{"TriggerZoneSwitches", true, false},
                                           SwitchingOff{"SolidBallSwitches", false, true},
                                           SwitchingOff{"SolidZoneSwitches", false, false}),
                         [](const ::testing::TestParamInfo<SwitchingOff>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace physics_test
