#include <gtest/gtest.h>

#include <string>

#include "Clear.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputScript.h"
#include "support/Harness.h"

namespace {

// Stage 21's flight takes both keys and passes both gates on the way to the goal. A retry closes
// the gates again and holds them closed until their keys are flown through once more: the stage
// generator hands every gate to the start line's animation reset.
TEST(StageGates, TheRetryClosesEveryGateUntilItsKeyIsTakenAgain) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Stage_21")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Stage_21.input", error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* start = h.findComponent<StartLine>();
    ASSERT_TRUE(goal && start);
    const char* const gates[] = {"Objects/LockedGate1", "Objects/LockedGate2"};
    auto bars = [&](const std::string& gate) { return h.find(gate + "/Gate/Bars")->position().y; };
    h.step();
    const float closed[] = {bars(gates[0]), bars(gates[1])};

    for (int frame = 0; frame < 90 * 30 && !goal->GameClear; ++frame) h.step(1, *script);
    ASSERT_TRUE(goal->GameClear);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(bars(gates[i]), closed[i] + 4.2f) << gates[i];

    start->ResetGame();
    h.step(30);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(bars(gates[i]), closed[i]) << gates[i];
        EXPECT_EQ(
            h.component<platform::Animator>(std::string(gates[i]) + "/Gate")->getFloat("playSpeed"),
            0.0f);
    }
    // Flown through again, the first key raises its gate again.
    h.find("StageRun/Character/MainBody")->setPosition({18, 2, 0});
    h.step(30);
    EXPECT_FLOAT_EQ(bars(gates[0]), closed[0] + 4.2f);
    EXPECT_FLOAT_EQ(bars(gates[1]), closed[1]);
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
