/*
 * Checks which body opens the locked gate by moving bodies into its key zone, stepping the
 * simulation, and reading the height of the bars and the state of the lock's animator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "support/Harness.h"

namespace {

// The shipped locked gate at (0, 2): its key zone 5 m before it, at (-5, 2). Free bodies parked
// far away stand in for the character's body and for a lion.
const char* const scene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 8}]},
  {"template": "LockedGate", "position": [0, 2]},
  {"name": "Player", "tag": "mainBody", "position": [100, 0], "components": [
     {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]},
  {"name": "Lion", "tag": "lion", "position": [100, 10], "components": [
     {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]}
]})";

// Loads the scene afresh for each test and runs one step, so the tests start from a scene already
// running.
struct LockedGate : ::testing::Test {
    support::Harness h;

    void SetUp() override {
        ASSERT_TRUE(h.loadSceneText(scene)) << h.lastError();
        h.step();
    }
    float bars() const { return h.find("LockedGate/Gate/Bars")->position().y; }
    platform::Animator* lock() const { return h.component<platform::Animator>("LockedGate/Lock"); }
};

TEST_F(LockedGate, OnlyTheCharactersBodyOpensItAndTheOpeningShakesTheLock) {
    // The closed height is measured, so the checks below depend only on how far the bars move.
    const float closed = bars();
    h.find("Lion")->setPosition({-5, 2, 0});
    h.stepSeconds(1.0);
    EXPECT_EQ(bars(), closed) << "a lion has no key";
    EXPECT_TRUE(lock()->isInState("Lock_Idle"));

    h.find("Player")->setPosition({-5, 2, 0});
    h.step();
    // One step is enough for the gate to react; the bars and lock are checked two steps later.
    EXPECT_EQ(h.component<platform::Animator>("LockedGate/Gate")->getFloat("playSpeed"), 1.0f);
    h.step(2);
    EXPECT_GT(bars(), closed);
    EXPECT_TRUE(lock()->isInState("LockShaking")) << "the gate's own event shakes the lock";
    // A further second lets both the opening and the shake run out.
    h.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(bars(), closed + 4.2f) << "the bars are up and out of the way";
    EXPECT_TRUE(lock()->isInState("Lock_Idle")) << "one shake, then still";
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
