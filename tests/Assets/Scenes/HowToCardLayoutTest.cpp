/*
 * Runs one headless game session per screen size, lets its interface settle for a few frames, then
 * compares two sets of pixel rectangles: the banner reported by the session's ad service and the
 * card of each language in the scene. The sessions share nothing but the parent of their data
 * directories.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/GameSession.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

// Shipped Stage_1 started as the program starts it, on screens of the usual shapes: its how-to
// card, in every language, lies wholly on the screen and clear of the banner along the bottom
// edge (screen pixels, origin bottom-left, both).
TEST(HowToCardLayout, TheCardSitsClearOfTheBannerOnEveryUsualScreen) {
    struct Screen {
        const char* shape;
        int width, height;
    };
    // Shapes repeat at several resolutions, so scaling is tested as well as aspect: 640x360 and
    // 2560x1440 are both 16:9 but differ fourfold in pixels.
    const Screen screens[] = {
        {"16:9", 1280, 720},   {"16:9", 1920, 1080},   {"16:9", 2560, 1440},   {"16:9", 640, 360},
        {"19.5:9", 1560, 720}, {"19.5:9", 2340, 1080}, {"19.5:9", 3120, 1440}, {"4:3", 1024, 768},
        {"4:3", 2048, 1536},   {"4:3", 640, 480},
    };
    // Only lends its data directory; each session below runs its own engine.
    support::Harness harness;
    for (const Screen& screen : screens) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(std::string(screen.shape) + " " + size);
        host::RunOptions options;
        options.headless = true;
        options.scene = "Stage_1";
        // A directory per size, such as 1280x720, keeps one session's saved data out of the next.
        options.dataDir = harness.dataDir() / size;
        host::GameSession session(options, support::Harness::assetsDir());
        host::GameSession::Backends backends;
        backends.width = screen.width;
        backends.height = screen.height;
        ASSERT_EQ(session.prepare(), 0);
        ASSERT_EQ(session.start(backends), 0);
        platform::Engine& engine = session.engine();
        engine.log().setEchoToStderr(false);
        // Twenty frames at 1/30 s give about 0.67 s of game time before anything is measured.
        for (int i = 0; i < 20; ++i) engine.frame(1.0f / 30.0f);

        const auto banners = session.services().ads().screen().banners;
        ASSERT_EQ(banners.size(), 1u);
        const platform::ScreenBox banner = banners[0].box;
        for (const char* language : {"English", "Korean", "Chinese", "Traditional"}) {
            SCOPED_TRACE(language);
            // Looked up by path, so the cards of languages not currently showing are found too.
            platform::SceneObject* card = engine.scene()->findPath(
                std::string("StageRun/Interface/HowTo/") + language + "HowTo/Card");
            ASSERT_NE(card, nullptr);
            const platform::Rect box = card->getComponent<platform::UiRect>()->screenRect();
            EXPECT_GE(box.min.x, 0.0f);
            EXPECT_LE(box.max.x, float(screen.width));
            EXPECT_LE(box.max.y, float(screen.height));
            // A gap on any one side is enough, and touching edges count as apart: a banner
            // covering y 0 to 100 clears a card starting at 100.
            const bool apart = box.min.y >= banner.y + banner.height || box.max.y <= banner.y ||
                               box.min.x >= banner.x + banner.width || box.max.x <= banner.x;
            EXPECT_TRUE(apart) << "card " << box.min.x << "," << box.min.y << " to " << box.max.x
                               << "," << box.max.y << "; banner " << banner.x << "," << banner.y
                               << " " << banner.width << "x" << banner.height;
        }
        EXPECT_EQ(engine.log().errorCount() + engine.log().warningCount(), 0);
    }
}

}  // namespace
