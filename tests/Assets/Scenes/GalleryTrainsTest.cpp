#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Clear.h"
#include "StartLine.h"
#include "TrainMoving.h"
#include "ballonObject_Iron.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "support/Harness.h"

namespace {

// The committed flight of the train gallery meets each of its objects on the way to the goal: the
// low train speeds up over the track's pad, the propeller pops the iron balloon whose weight then
// wrecks the second train, and the last pad shoots the character into the goal. A retry puts
// both trains back at their start markers, running, and ties the balloon again with its weight
// hung back under it, so the second train runs on past where the weight fell.
TEST(GalleryTrains, TheFlightMeetsEveryObjectAndTheRetryRestoresThem) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Trains")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Trains.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* low = h.component<TrainMoving>("Trains/Low/Car");
    auto* wrecked = h.component<TrainMoving>("Trains/Wrecked/Car");
    auto* balloon = h.component<ballonObject_Iron>("IronBalloons/OverTrack/Body");
    auto* body = h.component<platform::Body>("StageRun/Character/MainBody");
    ASSERT_TRUE(goal && low && wrecked && balloon && body);
    h.step();

    float fastestLow = 0.0f;
    float fastestCharacter = 0.0f;
    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) {
        h.step(1, *script);
        fastestLow = std::max(fastestLow, low->TrainSpeed);
        if (h.find("StageRun/Character/MainBody")->position().x > 33.0f)
            fastestCharacter = std::max(fastestCharacter, body->speed());
    }
    ASSERT_TRUE(goal->GameClear);
    EXPECT_FLOAT_EQ(fastestLow, 6.0f) << "the track's pad speeds the low train up";
    EXPECT_TRUE(balloon->boomed);
    EXPECT_TRUE(wrecked->isDestroyed) << "the iron weight wrecks the second train";
    EXPECT_FALSE(low->isDestroyed);
    EXPECT_GT(fastestCharacter, 12.0f) << "the last pad boosts the character";

    h.findComponent<StartLine>()->ResetGame();
    h.step();
    EXPECT_FALSE(wrecked->isDestroyed);
    EXPECT_TRUE(h.component<platform::BoxCollider>("Trains/Wrecked/Car")->enabled());
    EXPECT_EQ(h.find("Trains/Wrecked/Car")->position(), h.find("Trains/Wrecked/Start")->position());
    EXPECT_EQ(h.find("Trains/Low/Car")->position(), h.find("Trains/Low/Start")->position());
    EXPECT_FALSE(balloon->boomed);
    const platform::Vec3 weightStart = h.find("IronBalloons/OverTrack/WeightStart")->position();
    const platform::Vec3 weight = h.find("IronBalloons/OverTrack/Weight")->position();
    EXPECT_NEAR(weight.x, weightStart.x, 0.05f);
    EXPECT_NEAR(weight.y, weightStart.y, 0.05f);
    h.stepSeconds(1.0);
    EXPECT_GT(h.find("Trains/Wrecked/Car")->position().x,
              h.find("Trains/Wrecked/Start")->position().x + 2.0f)
        << "running again";
    h.stepSeconds(3.0);
    EXPECT_FALSE(wrecked->isDestroyed) << "no weight lies on the track";
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
