#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

// The texts are white on the sky; a pixel near white is ink (anti-aliased edges are not).
bool isInk(const std::uint8_t* p) {
    return p[0] > 220 && p[1] > 220 && p[2] > 220;
}

TEST(ShowcaseScreenshot, ShowsTheTextsOfAllFourLanguagesAsGlyphs) {
    support::Harness harness;
    host::RunOptions options;
    options.headless = true;
    options.scene = "Showcase";
    options.frames = 3;
    options.dataDir = harness.dataDir() / "run";
    options.screenshot = harness.dataDir() / "showcase.png";
    ASSERT_EQ(host::HeadlessRunner(options, support::Harness::assetsDir()).run(), 0);

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(platform::readPng(options.screenshot, width, height, rgb));
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);
    // A character the font lacks would be drawn as a box and logged as a warning.
    std::ifstream logFile(options.dataDir / "log.txt");
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_EQ(log.str().find("[warning]"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("[error]"), std::string::npos) << log.str();

    // Where each text is on a screen of that size, from the scene itself. The layout engine is
    // declared last, so it goes before the renderer it measures against.
    platform::Log renderLog;
    renderLog.setEchoToStderr(false);
    auto renderer =
        platform::createRenderer(platform::RendererKind::Headless, width, height, renderLog);
    ASSERT_NE(renderer, nullptr);
    support::Harness layout;
    layout.engine().attachService<platform::Renderer>(renderer.get());
    ASSERT_TRUE(layout.loadScene("Showcase")) << layout.lastError();
    for (const char* name : {"English", "Korean", "SimplifiedChinese", "TraditionalChinese"}) {
        SCOPED_TRACE(name);
        auto* rect = layout.component<platform::UiRect>(std::string("Canvas/Texts/") + name);
        ASSERT_NE(rect, nullptr);
        const platform::Rect box = rect->screenRect();
        const int x0 = int(box.min.x), x1 = int(box.max.x);
        const int y0 = height - int(box.max.y), y1 = height - int(box.min.y);  // rows from the top
        ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height);
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (isInk(&rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3])) ++ink;
        // Glyph strokes: plenty of ink, but nowhere near a filled box.
        const int area = (x1 - x0) * (y1 - y0);
        EXPECT_GT(ink, area / 50) << "of " << area;
        EXPECT_LT(ink, area / 3) << "of " << area;
    }
}

}  // namespace
