/*
 * Hangs a weight from a static hook by a distance joint and checks when the joint breaks and what
 * switching it on again does. hang() builds the pair and leaves its pointers in the fixture; the
 * tests then step the engine and read the joint and the weight's height. The load is gravity on 1
 * kg, about 9.81 N.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PhysicsJoints : PhysicsScene {
    SceneObject* hook = nullptr;
    SceneObject* weight = nullptr;
    Body* weightBody = nullptr;
    DistanceJoint* joint = nullptr;

    // A 1 kg weight 2 m below a static hook.
    void hang(float breakForce, float gravityScale) {
        hook = &object("Hook", {0, 10});
        Body& hookBody = hook->addComponent<Body>();
        hookBody.setKind(BodyKind::Static);
        weight = &object("Weight", {0, 8});
        joint = &weight->addComponent<DistanceJoint>();  // before its body: made at the step
        weightBody = &ball(*weight, 0.25f);
        weightBody->setMass(1);
        weightBody->setGravityScale(gravityScale);
        joint->setConnectedBody(&hookBody);
        joint->setBreakForce(breakForce);
    }
};

TEST_F(PhysicsJoints, BreaksAboveItsBreakForceAndAtZeroWhateverTheLoad) {
    constexpr float never = std::numeric_limits<float>::infinity();
    struct Row {
        float breakForce;
        float gravityScale;
        bool breaks;
    };
    // 20 is above the load and 5 below it. The third row has no gravity, so its joint breaks with
    // nothing pulling and the weight stays at 8.
    for (Row row : {Row{20, 1, false}, Row{5, 1, true}, Row{0, 0, true}, Row{never, 1, false}}) {
        hang(row.breakForce, row.gravityScale);
        steps(1);
        EXPECT_EQ(joint->broken(), row.breaks) << row.breakForce;
        EXPECT_EQ(joint->enabled(), !row.breaks) << row.breakForce;
        steps(25);
        // A freed weight falls about 1.3 m in the 26 steps (0.52 s), from 8 to well below 7.5.
        EXPECT_EQ(weight->position().y < 7.5f, row.breaks && row.gravityScale > 0)
            << row.breakForce;
        scene->destroy(*hook);
        scene->destroy(*weight);
        steps(1);
    }
}

TEST_F(PhysicsJoints, SwitchingOnAgainRestoresTheSameDistance) {
    hang(5, 1);
    steps(20);
    ASSERT_TRUE(joint->broken());
    weight->setPosition({0, 8.5f, 0});  // closer than the joint's 2 m
    weightBody->setVelocity({0, 0});
    // Raised before switching on, because 5 N would give way under the same weight again.
    joint->setBreakForce(std::numeric_limits<float>::infinity());
    joint->setEnabled(true);
    EXPECT_FALSE(joint->broken());
    steps(200);
    EXPECT_TRUE(joint->isInWorld());
    // Had the joint measured its length anew, it would hold 1.5 m here.
    EXPECT_NEAR(Vec2::distance(weight->position().xy(), {0, 10}), 2, 0.01);
    // At rest it carries the weight.
    EXPECT_NEAR(joint->reactionForce().length(), 9.81f, 0.2f);
}

}  // namespace
}  // namespace physics_test
