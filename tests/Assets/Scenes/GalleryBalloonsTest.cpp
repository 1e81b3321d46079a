#include <gtest/gtest.h>

#include <string>

#include "Clear.h"
#include "StartLine.h"
#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

// The committed flight of the balloon gallery meets each of its balloons on the way to the goal:
// the propeller pops the low one and the iron one (whose weight drops), and the shielded pair
// stand; a retry then ties every balloon again where the scene started it.
TEST(GalleryBalloons, TheFlightPopsItsBalloonsAndTheRetryTiesThemAgain) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Balloons")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Balloons.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* low = h.component<ballonObject>("Balloons/Low/Body");
    auto* iron = h.component<ballonObject_Iron>("Balloons/Iron/Body");
    auto* shielded = h.component<ballonObject>("Balloons/Shielded/Body");
    auto* shieldedIron = h.component<ballonObject_Iron>("Balloons/ShieldedIron/Body");
    ASSERT_TRUE(goal && low && iron && shielded && shieldedIron);
    h.step();
    const platform::Vec3 lowStart = h.find("Balloons/Low/OriginalPosition")->position();
    const float weightStart = h.find("Balloons/Iron/Weight")->position().y;

    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) h.step(1, *script);
    ASSERT_TRUE(goal->GameClear);
    EXPECT_TRUE(low->boomed);
    EXPECT_TRUE(iron->boomed);
    EXPECT_LT(h.find("Balloons/Iron/Weight")->position().y, weightStart - 3.0f);
    EXPECT_FALSE(shielded->boomed);
    EXPECT_FALSE(shieldedIron->boomed);

    h.findComponent<StartLine>()->ResetGame();
    EXPECT_FALSE(low->boomed);
    EXPECT_FALSE(iron->boomed);
    EXPECT_EQ(h.find("Balloons/Low/Body")->position(), lowStart);
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
