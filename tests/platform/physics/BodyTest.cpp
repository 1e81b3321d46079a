/*
 * Checks how a Body moves under gravity, forces, impulses, velocity and moves made by code, by
 * comparing it with results worked out by hand. A test typically builds objects through the
 * PhysicsScene fixture, gives them a ball with a body, changes something, runs a number of fixed
 * steps and then reads the object's pose and the body's velocity. The order matters: a change made
 * between two steps shows its effect in the step after it, except an impulse, which changes the
 * velocity at once. The expected values depend on the fixture's step of 0.02 s.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsComponents.h"

namespace physics_test {
namespace {

struct PhysicsBodies : PhysicsScene {};

TEST_F(PhysicsBodies, FallFollowsGravityTimesGravityScale) {
    for (float scale : {1.0f, 0.0f, 2.5f}) {
        SceneObject& o = object("Faller", {0, 10});
        Body& b = ball(o);
        b.setGravityScale(scale);
        // With a scale of 1, 50 steps of 0.02 s give a speed of 9.81 and a drop of 9.81 · 0.0004 ·
        // 1275 = 5.003, so y ends near 4.997. A scale of 0 must leave the ball at 10.
        steps(50);
        // Box2D integrates velocity first, then position: after n steps the drop is
        // g·scale·dt²·n(n+1)/2.
        const float g = 9.81f * scale;
        EXPECT_NEAR(b.velocity().y, -g * 50 * step, 1e-3) << scale;
        EXPECT_NEAR(o.position().y, 10 - g * step * step * 50 * 51 / 2, 1e-3) << scale;
        EXPECT_FLOAT_EQ(o.position().x, 0);
        scene->destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsBodies, KinematicIgnoresGravityAndForcesUntilMadeDynamicAgain) {
    SceneObject& o = object("Character", {0, 5});
    Body& b = ball(o);
    steps(5);
    // The five steps gave the ball a falling speed. A kinematic body keeps moving by its velocity,
    // so without this reset y would go on changing and the check below would fail.
    b.setVelocity({0, 0});
    b.setKinematic(true);
    EXPECT_TRUE(b.isKinematic());
    const float y = o.position().y;
    b.addForce({0, 100});
    b.addImpulse({0, 100});
    steps(10);
    EXPECT_FLOAT_EQ(o.position().y, y);
    b.setVelocity({1, 0});  // a kinematic body still moves by its velocity
    steps(10);
    EXPECT_NEAR(o.position().x, 10 * step, 1e-5);
    b.setKinematic(false);
    EXPECT_EQ(b.kind(), BodyKind::Dynamic);
    steps(10);
    // Ten steps of free fall drop it 9.81 · 0.0004 · 55 = 0.216, well past the 0.1 asked for. The
    // height is still y at the switch, since the velocity set above is purely horizontal.
    EXPECT_LT(o.position().y, y - 0.1f);
}

TEST_F(PhysicsBodies, ForceActsForOneStepAndImpulseAtOnce) {
    SceneObject& o = object("Pushed", {0, 0});
    Body& b = ball(o);
    b.setGravityScale(0);
    b.setMass(2);
    steps(1);
    EXPECT_FLOAT_EQ(b.mass(), 2);
    b.addForce({10, 0});
    steps(1);
    // Force over mass times the step: 10 / 2 · 0.02 = 0.1.
    EXPECT_NEAR(b.velocity().x, 10.0f / 2 * step, 1e-6);
    steps(3);
    EXPECT_NEAR(b.velocity().x, 0.1f, 1e-6);  // the force was cleared after its step
    b.addImpulse({4, 0});
    // No step runs between the impulse and this read. The change is impulse over mass, 4 / 2 = 2,
    // on top of the 0.1 left by the force.
    EXPECT_NEAR(b.velocity().x, 2.1f, 1e-6);
    EXPECT_NEAR(b.speed(), 2.1f, 1e-6);
}

// Forces added before a step act in that step only, summed; what drops a body's forces in Box2D
// (a change of kind, the body leaving the world) drops them here too.
TEST_F(PhysicsBodies, ForcesBeforeAStepSumAndEndWithItOrWithWhatDropsThem) {
    struct Case {
        const char* what;
        std::function<void(Body&)> between;  // after the forces, before the step
        float pushedVelocity;                // x after the step, from rest, mass 2
    };
    // Undisturbed, the two forces give (10 + 6) / 2 · 0.02 = 0.16. The two round trips end with
    // the body dynamic and enabled again, so a zero there shows that the forces were dropped and
    // not merely held back.
    const std::vector<Case> cases = {
        {"nothing", [](Body&) {}, (10.0f + 6.0f) / 2 * step},
        {"made kinematic and back",
         [](Body& b) {
             b.setKinematic(true);
             b.setKinematic(false);
         },
         0},
        {"switched off and on",
         [](Body& b) {
             b.setEnabled(false);
             b.setEnabled(true);
         },
         0},
        {"switched off", [](Body& b) { b.setEnabled(false); }, 0},
    };
    for (const Case& c : cases) {
        SceneObject& o = object("Pushed", {0, 0});
        Body& b = ball(o);
        b.setGravityScale(0);
        b.setMass(2);
        steps(1);
        b.addForce({10, 0});
        b.addForce({6, 0});
        c.between(b);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.pushedVelocity, 1e-6) << c.what;
        // Matters for the last case, whose body is still off: a force kept while it was off would
        // show up in the steps that follow.
        b.setEnabled(true);
        steps(5);
        EXPECT_NEAR(b.velocity().x, c.pushedVelocity, 1e-6) << c.what << ": nothing left over";
        scene->destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsBodies, ForceWakesASleepingBody) {
    floor();
    SceneObject& o = object("Sleeper", {0, 0.5f});
    Body& b = ball(o);
    // Four seconds at rest, far more than Box2D needs to put a body to sleep. The next two checks
    // make sure it lies on the floor and really sleeps before the force is added.
    steps(200);
    ASSERT_NEAR(o.position().y, 0.5f, 0.02);
    ASSERT_EQ(b.velocity(), Vec2(0, 0));  // asleep: Box2D zeroes a sleeper's velocity
    b.addForce({0, 1000});
    steps(1);
    EXPECT_GT(b.velocity().y, 0);
}

TEST_F(PhysicsBodies, MoveToArrivesDuringTheNextStep) {
    SceneObject& train = object("Train", {0, 0});
    Body& kinematic = ball(train, 0.5f, BodyKind::Kinematic);
    SceneObject& crate = object("Crate", {0, 5});
    Body& dynamic = ball(crate);
    steps(1);
    kinematic.moveTo({1, 0.5f});
    dynamic.moveTo({1.5f, 6});
    steps(1);
    EXPECT_NEAR(train.position().x, 1, 1e-5);
    EXPECT_NEAR(train.position().y, 0.5f, 1e-5);
    EXPECT_NEAR(crate.position().x, 1.5f, 1e-4);
    EXPECT_NEAR(crate.position().y, 6, 1e-4);
    // The kinematic body stops there; the dynamic one goes on with the velocity it had.
    EXPECT_EQ(kinematic.velocity(), Vec2(0, 0));
    // This is the fall speed from the single step before the move, 9.81 · 0.02 = 0.196. The step
    // that carried out the move neither added gravity to it nor left the travelling speed behind.
    EXPECT_NEAR(dynamic.velocity().y, -9.81f * step, 1e-5);
    // The target is used up by one step; further steps must not carry the train past it.
    steps(3);
    EXPECT_NEAR(train.position().x, 1, 1e-5);
}

TEST_F(PhysicsBodies, CodeMovesTeleportAndKeepTheVelocity) {
    SceneObject& o = object("Thrown", {0, 0});
    Body& b = ball(o);
    b.setGravityScale(0);
    b.setVelocity({2, 0});
    steps(5);
    o.setPosition({-10, 7, 3});
    o.setRotation(45);
    steps(1);
    // The step starts from the new place with the old velocity: -10 + 2 · 0.02 = -9.96. Had the
    // jump been turned into motion, the velocity check below would fail.
    EXPECT_NEAR(o.position().x, -10 + 2 * step, 1e-5);
    EXPECT_NEAR(o.position().y, 7, 1e-5);
    EXPECT_FLOAT_EQ(o.position().z, 3);  // draw depth is left alone
    EXPECT_NEAR(o.rotation(), 45, 1e-4);
    EXPECT_NEAR(b.velocity().x, 2, 1e-6);
}

TEST_F(PhysicsBodies, BodyUnderAMovedTurnedParentWritesItsWorldPoseBack) {
    SceneObject& holder = object("Holder", {10, 0});
    holder.setRotation(90);
    holder.setLocalScale({2, 2, 1});
    SceneObject& o = holder.createChild("Weight");
    // The parent's scale makes the offset (2, 0), its quarter turn makes that (0, 2), and its
    // position adds (10, 0).
    o.setLocalPosition({1, 0, 0});  // world (10, 2)
    Body& b = ball(o);
    steps(20);
    EXPECT_NEAR(o.position().x, 10, 1e-4);
    EXPECT_NEAR(o.position().y, 2 - 9.81f * step * step * 20 * 21 / 2, 1e-4);
    EXPECT_NEAR(b.velocity().y, -9.81f * 20 * step, 1e-4);  // never mistaken for a code move
    EXPECT_NEAR(o.rotation(), 90, 1e-4);
    // The world angle of 90 comes wholly from the parent, so writing the pose back has to take the
    // parent's turn out again.
    EXPECT_NEAR(o.localRotation(), 0, 1e-4);
}

TEST_F(PhysicsBodies, SwitchingOffKeepsTheVelocity) {
    SceneObject& o = object("Paused", {0, 0});
    Body& b = ball(o);
    b.setGravityScale(0);
    b.setVelocity({3, 0});
    steps(1);
    b.setEnabled(false);
    steps(5);
    // Only the one step before the switch counts: 3 · 0.02 = 0.06. The five steps while off add
    // nothing, and the step after switching on brings it to 0.12.
    EXPECT_NEAR(o.position().x, 3 * step, 1e-5);
    b.setEnabled(true);
    steps(1);
    EXPECT_NEAR(o.position().x, 6 * step, 1e-5);
}

TEST_F(PhysicsBodies, BodyTypeFieldNamesTheKind) {
    registerPhysicsComponents(engine.registry());
    const FieldInfo* field = engine.registry().find("Body")->findField("bodyType");
    ASSERT_NE(field, nullptr);
    struct Row {
        const char* text;
        BodyKind kind;
        bool error;
    };
    // The names are case-sensitive: "Dynamic" with a capital is unknown, so it logs an error and
    // the body ends up dynamic.
    for (Row row :
         {Row{"kinematic", BodyKind::Kinematic, false}, Row{"static", BodyKind::Static, false},
          Row{"Dynamic", BodyKind::Dynamic, true}}) {
        engine.log().startCapture();
        SceneObject& o = scene->createObject(std::string("Loaded-") + row.text);
        // The object is inactive while the component is added and its field written, so the text
        // is already in place when activation turns it into a kind.
        o.setActive(false);
        // The field is then written through its address as a std::string, the way loaded data
        // would arrive, without going through setKind.
        Body& b = o.addComponent<Body>();
        *static_cast<std::string*>(field->address(b)) = row.text;
        o.setActive(true);
        EXPECT_EQ(b.kind(), row.kind) << row.text;
        EXPECT_EQ(engine.log().capturedContains("Body on " + o.path() + ": unknown bodyType"),
                  row.error)
            << row.text;
    }
}

}  // namespace
}  // namespace physics_test
