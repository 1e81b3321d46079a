#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PhysicsContacts : PhysicsScene {};

// Listeners of one contact hook alone: the tracker works points and impulses out only for a side
// that hears the event, so these see what a full Recorder would.
struct HitMeter : public Component {
    int begins = 0;
    Contact begin;
    void onContactBegin(const Contact& c) override {
        ++begins;
        begin = c;
    }
};
struct PressMeter : public Component {
    int continues = 0;
    Contact last;
    void onContactContinue(const Contact& c) override {
        ++continues;
        last = c;
    }
};

TEST_F(PhysicsContacts, LandingAndRestingReportBothSides) {
    SceneObject& ground = floor("Ground");
    auto& groundSide = ground.addComponent<Recorder>();
    SceneObject& o = object("Ball", {0, 0.7f});
    Body& b = ball(o);
    auto& ballSide = o.addComponent<Recorder>();
    steps(60);

    ASSERT_EQ(ballSide.count("begin:Ground"), 1);
    ASSERT_EQ(groundSide.count("begin:Ball"), 1);
    // Delivered after the step: the object already stood where the step put it.
    const std::int64_t beganIn = ballSide.stepsOf[0];
    EXPECT_LT(ballSide.objectYAtBegin, 0.7f - 0.05f);
    EXPECT_GT(ballSide.begin.relativeVelocity.y, 0.5f);  // other's minus ours, before impact
    EXPECT_FLOAT_EQ(groundSide.begin.relativeVelocity.y, -ballSide.begin.relativeVelocity.y);
    EXPECT_EQ(ballSide.begin.other, &ground);
    EXPECT_EQ(ballSide.begin.otherBody, nullptr);
    EXPECT_EQ(groundSide.begin.otherBody, &b);
    EXPECT_EQ(groundSide.begin.collider, ground.getComponent<Collider>());
    EXPECT_EQ(groundSide.begin.otherCollider, o.getComponent<Collider>());

    // Every later step continues, once per step.
    EXPECT_EQ(ballSide.continues, 60 - beganIn);
    for (std::size_t i = 1; i < ballSide.stepsOf.size(); ++i)
        EXPECT_EQ(ballSide.stepsOf[i], beganIn + static_cast<std::int64_t>(i));

    const Contact& resting = ballSide.last;
    ASSERT_EQ(resting.contactCount, 1);
    ASSERT_EQ(resting.points.size(), 1u);
    EXPECT_NEAR(resting.points[0].normal.x, 0, 1e-5);
    EXPECT_NEAR(resting.points[0].normal.y, 1, 1e-5);  // from the other collider toward us
    EXPECT_NEAR(groundSide.last.points[0].normal.y, -1, 1e-5);
    EXPECT_NEAR(resting.points[0].point.y, 0, 0.02);
    // Holding the ball up takes its weight times the step.
    EXPECT_NEAR(resting.points[0].normalImpulse, b.mass() * 9.81f * step, 0.01);
    EXPECT_NEAR(resting.relativeVelocity.length(), 0, 1e-3);
    EXPECT_NEAR(o.position().y, 0.5f, 0.02);
}

// A hard hit reports the impulse that stopped it, on a plain wall and on one standing on a
// body alike, for a ball and a block, slow and fast (the stage objects measure impact by it), to
// a listener of every contact event and to one that hears only begins.
TEST_F(PhysicsContacts, AHardHitReportsTheImpulseThatStoppedIt) {
    struct Case {
        float speed;
        bool wallHasBody;
        bool box;
        bool beginsOnly = false;
    };
    const Case cases[] = {{5, false, false},     {25, false, false},      {60, false, false},
                          {25, true, false},     {6, false, true},        {25, false, true},
                          {25, true, true},      {5, false, false, true}, {60, false, false, true},
                          {25, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, body under the wall " << c.wallHasBody
                                        << ", box " << c.box << ", begins only " << c.beginsOnly);
        SetUp();
        SceneObject& ground = floor("Ground");
        if (c.wallHasBody) ground.addComponent<Body>().setKind(BodyKind::Static);
        SceneObject& o = object("Falling", {0, 3});
        Body* made = nullptr;
        if (c.box) {
            made = &o.addComponent<Body>();
            o.addComponent<BoxCollider>().setSize({1, 1});
        } else {
            made = &ball(o, 0.25f);
        }
        Body& b = *made;
        Recorder* recorder = c.beginsOnly ? nullptr : &o.addComponent<Recorder>();
        HitMeter* meter = c.beginsOnly ? &o.addComponent<HitMeter>() : nullptr;
        auto begins = [&] { return recorder ? recorder->count("begin:Ground") : meter->begins; };
        steps(1);
        b.setVelocity({0, -c.speed});
        for (int i = 0; i < 60 && begins() == 0; ++i) steps(1);
        ASSERT_EQ(begins(), 1);
        const Contact& hit = recorder ? recorder->begin : meter->begin;
        ASSERT_FALSE(hit.points.empty());
        float mean = 0;
        for (const ContactPoint& p : hit.points) mean += p.normalImpulse;
        mean /= float(hit.points.size());
        // Stopping the body takes about its momentum, shared by the touching points; gravity's
        // share of a step is far less.
        const float perPoint = b.mass() * c.speed / float(hit.points.size());
        EXPECT_GT(mean, 0.5f * perPoint);
        EXPECT_LT(mean, 2.5f * perPoint);
    }
}

// The floor hears only continues and the crate nothing: the floor still gets the points and the
// impulse that holds the crate up, turned toward itself.
TEST_F(PhysicsContacts, AListenerOfContinuesAloneGetsThePointsAndTheWeight) {
    SceneObject& ground = floor("Ground");
    auto& press = ground.addComponent<PressMeter>();
    SceneObject& crate = object("Crate", {0, 0.5f});
    Body& b = crate.addComponent<Body>();
    crate.addComponent<BoxCollider>();
    steps(30);
    EXPECT_GT(press.continues, 20);
    ASSERT_EQ(press.last.contactCount, 2);
    EXPECT_EQ(press.last.other, &crate);
    float impulse = 0;
    for (const ContactPoint& p : press.last.points) {
        impulse += p.normalImpulse;
        EXPECT_NEAR(p.normal.y, -1, 1e-5);
    }
    EXPECT_NEAR(impulse, b.mass() * 9.81f * step, 0.01);
}

TEST_F(PhysicsContacts, SeveralPointsAndPiecesMakeOneEventPerStep) {
    floor("Ground");
    SceneObject& crate = object("Crate", {0, 0.5f});
    crate.addComponent<Body>();
    crate.addComponent<BoxCollider>();
    auto& crateSide = crate.addComponent<Recorder>();
    // An arch on two legs: concave, so split into pieces, two of which stand on the floor.
    SceneObject& arch = object("Arch", {5, 0});
    arch.addComponent<Body>();
    arch.addComponent<PolygonCollider>().setPoints(
        {{-1, 0}, {-0.6f, 0}, {-0.6f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0}, {1, 0}, {1, 1}, {-1, 1}});
    auto& archSide = arch.addComponent<Recorder>();
    steps(30);

    EXPECT_EQ(crateSide.count("begin:Ground"), 1);
    EXPECT_EQ(crateSide.count("continue:Ground"), 29);
    EXPECT_EQ(crateSide.last.contactCount, 2);
    EXPECT_EQ(archSide.count("begin:Ground"), 1);
    EXPECT_EQ(archSide.count("continue:Ground"), 29);
    ASSERT_EQ(archSide.last.contactCount, 4);
    float left = 0, right = 0;
    for (const ContactPoint& p : archSide.last.points) (p.point.x < 5 ? left : right) += 1;
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
    EXPECT_NEAR(arch.position().y, 0, 0.02);
}

TEST_F(PhysicsContacts, EndsComeFirstThenBeginsThenContinues) {
    SceneObject& ground = floor("Ground");
    auto& seen = ground.addComponent<Recorder>();
    SceneObject& a = object("A", {-5, 0.5f});
    ball(a);
    SceneObject& c = object("C", {5, 0.5f});
    ball(c);
    SceneObject& b = object("B", {0, 8});
    ball(b);
    steps(5);
    seen.events.clear();
    c.setPosition({5, 8, 0});     // leaves the floor in the next step
    b.setPosition({0, 0.5f, 0});  // touches it in the same step
    steps(1);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"end:C", "begin:B", "continue:A"}));
}

TEST_F(PhysicsContacts, SwitchingOffOrDestroyingEndsContactsAtOnce) {
    SceneObject& ground = floor("Ground");
    auto& groundSide = ground.addComponent<Recorder>();
    SceneObject& o = object("Ball", {0, 0.5f});
    ball(o);
    auto& ballSide = o.addComponent<Recorder>();
    SceneObject& other = object("Other", {3, 0.5f});
    ball(other);
    steps(3);

    o.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(ballSide.count("end:Ground"), 1);
    EXPECT_EQ(groundSide.count("end:Ball"), 1);
    EXPECT_EQ(groundSide.end.contactCount, 0);
    steps(20);
    EXPECT_LT(o.position().y, 0);  // fell through the floor
    EXPECT_EQ(groundSide.count("continue:Ball"), 2);

    groundSide.events.clear();
    scene->destroy(other);
    steps(1);
    EXPECT_EQ(groundSide.events.back(), "end:Other");
    steps(1);
    EXPECT_EQ(groundSide.events.back(), "end:Other");  // nothing after it
}

// Switches the other collider off and drops a new ball as soon as anything lands on it.
struct Trapdoor : public Component {
    int dropped = 0;
    void onContactBegin(const Contact& c) override {
        c.otherCollider->setEnabled(false);
        SceneObject& next = scene().createObject("Next" + std::to_string(++dropped));
        next.setPosition({2.0f * dropped - 5, 3, 0});
        next.addComponent<Body>();
        next.addComponent<CircleCollider>();
    }
    static void describe(ComponentTypeBuilder<Trapdoor>&) {}
};

TEST_F(PhysicsContacts, CallbacksMaySwitchCollidersAndMakeBodies) {
    SceneObject& ground = floor("Ground");
    ground.addComponent<Trapdoor>();
    auto& groundSide = ground.addComponent<Recorder>();
    SceneObject& a = object("A", {-2, 0.5f});
    ball(a);
    auto& aSide = a.addComponent<Recorder>();
    SceneObject& b = object("B", {2, 0.5f});
    ball(b);
    steps(1);
    // Both landed in the same step. The floor's side of each begin went out first and switched
    // the ball off, which ended the pair there and then: the floor hears the end, the ball,
    // never told of the begin, hears nothing.
    EXPECT_TRUE(aSide.events.empty());
    EXPECT_EQ(groundSide.count("end:A"), 1);
    EXPECT_EQ(groundSide.count("end:B"), 1);
    EXPECT_EQ(groundSide.events.size(), 2u);
    steps(40);
    EXPECT_EQ(ground.getComponent<Trapdoor>()->dropped, 4);  // the two new balls landed too
    EXPECT_EQ(groundSide.count("end:Next1"), 1);
}

TEST_F(PhysicsContacts, KindChangeEndsDynamicTouchesAndTheyBeginAgain) {
    SceneObject& ground = floor("Ground");
    ground.addComponent<Body>().setKind(BodyKind::Kinematic);
    SceneObject& o = object("Ball", {0, 0.5f});
    Body& b = ball(o);
    auto& ballSide = o.addComponent<Recorder>();
    steps(3);
    // A kinematic body touches only dynamic ones.
    b.setKinematic(true);
    EXPECT_EQ(ballSide.count("end:Ground"), 1);
    steps(3);
    EXPECT_EQ(ballSide.count("begin:Ground"), 1);
    b.setKinematic(false);
    steps(1);  // new pairs are looked for at once
    EXPECT_EQ(ballSide.count("begin:Ground"), 2);
}

}  // namespace
}  // namespace physics_test
