#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/GameSession.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RasterWork.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

// Each world's look as the game draws it, on one stage per world and one of the trophy series,
// at 1280 x 720 on the software renderer.
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct World {
    const char* stage;
    const char* name;
};

void PrintTo(const World& world, std::ostream* out) {
    *out << world.stage;
}

class StageWorlds : public ::testing::TestWithParam<World> {
protected:
    void SetUp() override {
        options.headless = true;
        options.scene = GetParam().stage;
        options.dataDir = harness.dataDir() / "worlds";
        options.inputFile = support::Harness::assetsDir().parent_path() / "tests" / "runs" /
                            (std::string(GetParam().stage) + ".input");
        session.emplace(options, support::Harness::assetsDir());
        ASSERT_EQ(session->prepare(), 0);
        host::GameSession::Backends backends;
        backends.width = kWidth;
        backends.height = kHeight;
        ASSERT_EQ(session->start(backends), 0);
        session->engine().log().setEchoToStderr(false);
        session->drawEveryFrame();
    }

    void frame(std::int64_t n) {
        session->feedInput(n);
        session->engine().frame(1.0f / 30.0f);
    }

    support::Harness harness;
    host::RunOptions options;
    std::optional<host::GameSession> session;
};

// The stage opens on its goal at the start zoom, half the view below the floor: that half is
// the world's ground, never the sky's colour.
TEST_P(StageWorlds, TheGroundGoesOnBelowTheFloor) {
    for (std::int64_t n = 1; n <= 3; ++n) frame(n);
    platform::Camera* camera = platform::Camera::findMain(*session->engine().scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(camera->orthographicSize(), 9.0f) << "the start zoom is over";
    const platform::Color sky = camera->backgroundColor();
    const auto channel = [](float c) { return int(c * 255.0f + 0.5f); };

    // Every stage's floor lies between y = -1 and 0; the screen's y runs up, the pixels' down.
    const platform::Vec3 at = camera->object().position();
    const int below = kHeight - int(camera->worldToScreenPoint({at.x, -1.1f, 0.0f}).y);
    ASSERT_GT(kHeight - below, kHeight / 3) << "the camera shows little below the floor";
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(session->renderer().readPixels(0, below, kWidth, kHeight - below,
                                               platform::PixelFormat::Rgb24, rgb));
    int skyPixels = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] == channel(sky.r) && rgb[i + 1] == channel(sky.g) &&
            rgb[i + 2] == channel(sky.b))
            ++skyPixels;
    EXPECT_EQ(skyPixels, 0) << GetParam().name << ": the sky shows below the floor";
    EXPECT_EQ(session->engine().log().errorCount(), 0);
}

// The backdrop's layers follow the camera at their own rates, yet flying the whole stage never
// makes a picture of them, or of the ground, again: each is one short picture laid side by side,
// made with the scene.
TEST_P(StageWorlds, FlyingTheStageMakesNoBackdropArtAgain) {
    const std::string world = GetParam().name;
    const std::vector<std::string> backdrop = {world + "Far", world + "Mid", world + "Near",
                                               world + "Ground"};
    const std::int64_t last = session->script()->lastFrame() + 30;
    for (std::int64_t n = 1; n <= last; ++n) {
        frame(n);
        const platform::RasterWork& work = session->renderer().lastFrameWork();
        if (work.pieces == 0) continue;
        for (const std::string& layer : backdrop)
            ASSERT_NE(work.largest.name, layer) << "frame " << n << " made it again";
        // Timer texts and small pictures of effects are all a frame should make.
        ASSERT_LT(work.pixels, 200000) << "frame " << n << ": the largest " << work.largest.name;
    }
    EXPECT_EQ(session->engine().log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageWorlds,
                         ::testing::Values(World{"Stage_4", "Meadow"}, World{"Stage_8", "Hills"},
                                           World{"Stage_14", "Railway"},
                                           World{"Stage_20", "Castle"},
                                           World{"Trophy_3", "Summit"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
