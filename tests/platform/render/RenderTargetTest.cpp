/*
 * Checks drawing into an offscreen target, the choice of renderer when a window cannot open, and
 * the PNG writer and reader. The target tests use the shared fixture and compare what lands in the
 * target with what lands on the screen. The other tests stand alone and touch state outside the
 * process's objects, an environment variable and a temporary file, which they put back or remove.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "platform/render/PngFile.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"

namespace rendertest {
namespace {

class RenderTargets : public RenderFixture {};

TEST_F(RenderTargets, ACameraWithATargetRendersIntoItAndNotOnTheScreen) {
    Sprite& s = scene().createObject("Square").addComponent<Sprite>();
    s.setSprite("Green");
    s.setSize({2.0f, 2.0f});
    // A blue background tells the camera's own clear apart from the black expected on the screen.
    camera_->setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    auto target = renderer_->createRenderTarget(40, 20);
    ASSERT_NE(target, nullptr);
    camera_->setTarget(target.get());
    draw();

    // The target is 40 × 20 with the same size 5: 2 pixels a metre, the square 4 × 4 in the middle.
    renderer_->setActiveTarget(target.get());
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(renderer_->readPixels(0, 0, 40, 20, PixelFormat::Rgba32, pixels));
    ASSERT_EQ(pixels.size(), 40u * 20u * 4u);
    auto at = [&](int x, int y) {
        // Four bytes a pixel here: (20, 10) starts at (10 × 40 + 20) × 4 = 1680.
        const std::uint8_t* p = &pixels[(std::size_t(y) * 40 + std::size_t(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(20, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(2, 2), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixels[3], 255);
    // Columns 30 to 49 run past the 40-pixel width, so the read is refused and the buffer, full
    // from the earlier read, must come back empty.
    EXPECT_FALSE(renderer_->readPixels(30, 0, 20, 20, PixelFormat::Rgb24, pixels));
    EXPECT_TRUE(pixels.empty());

    // With no screen camera left, the screen is cleared to black.
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 0, 0}));

    // Destroying the target releases the camera, which goes back to the screen.
    target.reset();
    // The camera and the renderer both held this target, so each must have let go of it before the
    // next draw.
    EXPECT_EQ(camera_->target(), nullptr);
    EXPECT_EQ(renderer_->activeTarget(), nullptr);
    draw();
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(5, 5), (Rgb{0, 0, 255}));
}

TEST_F(RenderTargets, RefusesSizesThatAreNotPositive) {
    EXPECT_EQ(renderer_->createRenderTarget(0, 10), nullptr);
    EXPECT_EQ(renderer_->createRenderTarget(10, -1), nullptr);
    // Each refusal logs exactly one error.
    EXPECT_EQ(engine_->log().errorCount(), 2);
}

TEST(RendererFactory, AWindowThatCannotOpenFallsBackToHeadless) {
    const char* old = getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    auto renderer = createRenderer(RendererKind::Window, 64, 32, log);
    // The variable is restored before any assertion, since a fatal one returns early and would
    // leave the bad driver name for later tests.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->kind(), RendererKind::Headless);
    EXPECT_EQ(renderer->width(), 64);
    EXPECT_EQ(renderer->height(), 32);
    EXPECT_TRUE(log.capturedContains("drawing headless instead of in a window"));
}

TEST(PngFile, WritesRgbWithoutAlphaAndReadsItBack) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "skyrotor-png-test.png";
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            rgb.insert(rgb.end(), {std::uint8_t(x * 60), std::uint8_t(y * 100), 7});
    // Every pixel has its own colour, from (0, 0, 7) to (180, 200, 7), so swapped rows, columns or
    // channels would show up in the comparison.
    ASSERT_TRUE(writePng(file, 4, 3, rgb));

    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets below
    // are in range.
    ASSERT_GT(bytes.size(), 33u);
    // Signature, then the IHDR chunk: width and height (big-endian), bit depth, colour type.
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    // Width fills bytes 16 to 19 and height 20 to 23; big-endian order puts small values in the
    // last byte.
    EXPECT_EQ(bytes[19], 4);
    EXPECT_EQ(bytes[23], 3);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2) << "colour type 2 is RGB without alpha";

    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readPng(file, w, h, back));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(back, rgb);
    std::filesystem::remove(file);

    // A 5 × 3 image needs 45 bytes of RGB, but the buffer holds 36.
    EXPECT_FALSE(writePng(file, 5, 3, rgb)) << "pixels of the wrong size";
    EXPECT_FALSE(writePng("/no/such/folder/shot.png", 4, 3, rgb));
}

}  // namespace
}  // namespace rendertest
