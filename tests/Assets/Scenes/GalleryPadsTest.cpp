#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "Clear.h"
#include "StartLine.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "platform/render/Light2D.h"
#include "platform/routine/RoutineScheduler.h"
#include "speedUp.h"
#include "support/Harness.h"

namespace {

// The committed flight of the pad gallery goes through each of its four route pads, each
// lighting up and turning the character its way, while the leaning pad pushes its balloon to
// the left the whole time; the retry stops every pad's routines.
TEST(GalleryPads, TheFlightTakesEveryPadAndTheBalloonLeans) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Pads")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Pads.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* body = h.component<platform::Body>("StageRun/Character/MainBody");
    ASSERT_TRUE(goal && body);
    h.step(10);

    // Per pad: the character's heading (degrees) on the frame after its light first rises.
    struct Pad {
        const char* name;
        float heading;
    };
    const Pad route[] = {{"Right", 0}, {"UpRight", 45}, {"DownRight", -45}, {"Finish", 0}};
    std::map<std::string, float> seen;
    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) {
        h.step(1, *script);
        for (const Pad& pad : route) {
            if (seen.count(pad.name)) continue;
            const std::string path = std::string("Pads/") + pad.name;
            if (h.component<platform::Light2D>(path + "/Glow")->intensity() > 0.0f) {
                const platform::Vec2 v = body->velocity();
                seen[pad.name] = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
            }
        }
    }
    ASSERT_TRUE(goal->GameClear);
    for (const Pad& pad : route) {
        SCOPED_TRACE(pad.name);
        ASSERT_TRUE(seen.count(pad.name)) << "the flight never lit this pad";
        EXPECT_NEAR(seen[pad.name], pad.heading, 3.0f);
    }
    EXPECT_LT(h.find("Balloons/Pushed/Body")->position().x, 33.0f - 0.1f)
        << "the leaning pad pushes its balloon left";

    std::vector<platform::RoutineHandle> lights;
    for (speedUp* pad : h.scene()->findComponents<speedUp>()) {
        pad->TriggerLightEffect();
        lights.push_back(pad->lightEffectHandle);
    }
    h.findComponent<StartLine>()->ResetGame();
    for (const platform::RoutineHandle& light : lights)
        EXPECT_FALSE(h.engine().routines().isRunning(light));
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
