#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Sprite.h"
#include "render/sdl/SdlRenderer.h"

namespace rendertest {
namespace {

// A headless renderer makes its image only when a call needs it; until then it still answers
// its size, and whichever call comes first leaves a screen that works.
TEST(HeadlessScreen, IsMadeByTheFirstCallThatDrawsOrReads) {
    struct Case {
        const char* first;
        std::function<void(SdlRenderer&)> call;
        Rgb seen;  // at the top-left pixel afterwards
    };
    const std::vector<Case> cases = {
        {"clearScreen",
         [](SdlRenderer& r) {
             r.clearScreen({1.0f, 0.0f, 0.0f, 1.0f});
         },
         {255, 0, 0}},
        {"readPixels", [](SdlRenderer&) {}, {0, 0, 0}},
        {"createRenderTarget",
         [](SdlRenderer& r) { EXPECT_NE(r.createRenderTarget(8, 8), nullptr); },
         {0, 0, 0}},
        {"screenPainter",
         [](SdlRenderer& r) {
             r.clearScreen({0.0f, 0.0f, 1.0f, 1.0f});
             r.screenPainter();
         },
         {0, 0, 255}},
    };
    for (const Case& c : cases) {
        Log log;
        log.setEchoToStderr(false);
        auto r = SdlRenderer::openHeadless(64, 32, log);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->width(), 64);
        EXPECT_EQ(r->height(), 32);
        r->beginFrame();
        r->endFrame();
        EXPECT_FALSE(r->hasScreen()) << c.first << ": a frame that draws nothing makes nothing";
        c.call(*r);
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(r->readPixels(0, 0, 64, 32, PixelFormat::Rgb24, pixels)) << c.first;
        EXPECT_TRUE(r->hasScreen());
        EXPECT_EQ((Rgb{pixels[0], pixels[1], pixels[2]}), c.seen) << c.first;
        EXPECT_FALSE(r->readPixels(60, 0, 8, 8, PixelFormat::Rgb24, pixels)) << c.first;
    }
    Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    EXPECT_EQ(SdlRenderer::openHeadless(0, 32, log), nullptr);
    EXPECT_TRUE(log.capturedContains("size 0x32 is not positive"));
}

// A headless run whose frames are not drawn needs its screen-sized image only for a moment (a
// capture): the frame's end gives it back, unless a target made on it is still alive, and the
// next call that draws makes a working one again.
TEST(HeadlessScreen, AFrameNotDrawnGivesBackTheImageOfAMoment) {
    Log log;
    log.setEchoToStderr(false);
    auto r = SdlRenderer::openHeadless(64, 32, log);
    ASSERT_NE(r, nullptr);
    std::vector<std::uint8_t> pixels;
    r->clearScreen({1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(r->readPixels(0, 0, 64, 32, PixelFormat::Rgb24, pixels));
    r->endFrame();
    EXPECT_FALSE(r->hasScreen());

    std::unique_ptr<RenderTarget> target = r->createRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    r->endFrame();
    EXPECT_TRUE(r->hasScreen()) << "a live target keeps the image it was made on";
    target.reset();
    r->endFrame();
    EXPECT_FALSE(r->hasScreen());

    r->clearScreen({0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(r->readPixels(0, 0, 64, 32, PixelFormat::Rgb24, pixels));
    EXPECT_EQ((Rgb{pixels[0], pixels[1], pixels[2]}), (Rgb{0, 0, 255}));
    r->beginFrame();
    r->endFrame();
    EXPECT_TRUE(r->hasScreen()) << "a drawn frame keeps its image";
    EXPECT_EQ(log.errorCount(), 0);
}

class HeadlessFrames : public RenderFixture {};

// Frames run without drawing leave the image unmade; the first drawn frame shows the scene.
TEST_F(HeadlessFrames, ImageWaitsForTheFirstDrawnFrame) {
    Sprite& s = scene().createObject("Square").addComponent<Sprite>();
    s.setSprite("Green");
    s.setSize({2.0f, 2.0f});
    engine_->setPresenter(nullptr);
    draw();
    draw();
    auto& sdl = dynamic_cast<SdlRenderer&>(*renderer_);
    EXPECT_FALSE(sdl.hasScreen());
    engine_->setPresenter(presenter_.get());
    draw();
    EXPECT_TRUE(sdl.hasScreen());
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(5, 5), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace rendertest
