#include <gtest/gtest.h>

#include "AnimationOffset.h"
#include "platform/anim/Animator.h"
#include "support/Harness.h"

namespace {

// Two monsters sharing one animation, one of them started half a breath later, and an offset
// on an object with no animation.
TEST(AnimationOffset, StartsTheSharedAnimationAtItsPhaseAndSwitchesOffWithoutOne) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [
      {"template": "RotationMonster", "name": "A"},
      {"template": "RotationMonster", "name": "B", "position": [4, 0], "overrides": [
        {"component": "AnimationOffset", "fields": {"offset": 0.5}}]},
      {"name": "Bare", "components": [{"type": "AnimationOffset", "offset": 0.5}]}
    ]})"))
        << h.lastError();
    h.step();
    const float a = h.component<platform::Animator>("A")->currentState(0).normalizedTime;
    const auto b = h.component<platform::Animator>("B")->currentState(0);
    EXPECT_EQ(b.name, "Rotation_Idle");
    EXPECT_NEAR(b.normalizedTime - a, 0.5f, 1e-5f);
    EXPECT_FALSE(h.component<AnimationOffset>("Bare")->enabled());
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
