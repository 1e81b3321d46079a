#include <gtest/gtest.h>

#include <string>

#include "Clear.h"
#include "RockBreak.h"
#include "StartLine.h"
#include "WoodEventCaller.h"
#include "ballonObject_Iron.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "support/Harness.h"

namespace {

// The committed flight of the breakables gallery breaks through the first wooden gate, cracks the
// step behind it, pops the iron balloon whose weight shatters the rock pile below it and breaks
// through the second gate; a retry puts every block and rock back whole, the rocks once the
// reset has finished, and hangs the weight under its balloon again.
TEST(GalleryBreakables, TheFlightBreaksItsWayThroughAndTheRetryMendsEverything) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Breakables")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Breakables.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* under = h.component<RockBreak>("Rocks/Under");
    auto* top = h.component<RockBreak>("Rocks/UnderTop");
    auto* step = h.component<RockBreak>("Rocks/Step");
    auto* iron = h.component<ballonObject_Iron>("Balloons/Iron/Body");
    ASSERT_TRUE(goal && under && top && step && iron);
    auto hitBox = [&](const char* gate) {
        return h.component<platform::BoxCollider>(std::string("Woods/") + gate)->enabled();
    };
    h.step();

    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) h.step(1, *script);
    ASSERT_TRUE(goal->GameClear);
    EXPECT_EQ(step->collisionCount, 1) << "the character brushes the step once";
    EXPECT_EQ(step->object().getComponent<platform::Sprite>()->sprite(), "RockCracked_1");
    EXPECT_FALSE(hitBox("GateA"));
    EXPECT_FALSE(hitBox("GateB"));
    EXPECT_TRUE(iron->boomed);
    EXPECT_TRUE(top->broken());
    EXPECT_TRUE(under->broken());
    EXPECT_TRUE(h.component<platform::Animator>("Rocks/Under")->isInState("RockBreakAnimation"));

    h.findComponent<StartLine>()->ResetGame();
    EXPECT_TRUE(hitBox("GateA"));
    EXPECT_TRUE(hitBox("GateB"));
    EXPECT_TRUE(under->broken()) << "the rocks wait for the frame's delayed calls";
    h.step();
    for (const RockBreak* rock : {under, top, step}) {
        EXPECT_FALSE(rock->broken());
        EXPECT_EQ(rock->collisionCount, 0);
        EXPECT_TRUE(rock->object().getComponent<platform::BoxCollider>()->enabled());
        EXPECT_EQ(rock->object().getComponent<platform::Sprite>()->color().a, 1.0f);
        EXPECT_EQ(rock->object().getComponent<platform::Sprite>()->sprite(), "Rock");
    }
    EXPECT_EQ(h.component<platform::Sprite>("Woods/GateA/Upper/Art")->color().a, 1.0f);
    EXPECT_EQ(h.component<platform::Animator>("Woods/GateB/Lower")->currentState(0).name,
              "Wood_Idle");
    // Left where it fell, the weight would drag its balloon down.
    h.stepSeconds(2.0);
    const platform::Vec3 balloonStart = h.find("Balloons/Iron/OriginalPosition")->position();
    const platform::Vec3 weightStart = h.find("Balloons/Iron/WeightStart")->position();
    EXPECT_NEAR(h.find("Balloons/Iron/Body")->position().y, balloonStart.y, 0.1f);
    EXPECT_NEAR(h.find("Balloons/Iron/Weight")->position().y, weightStart.y, 0.1f);
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
