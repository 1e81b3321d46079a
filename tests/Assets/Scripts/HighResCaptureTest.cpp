/*
 * Takes screenshots through HighResCapture and decodes the written PNG to check its size, colours
 * and place on disk. The fixture sets up a green square in front of the main camera and a data
 * folder that receives the file. The tests also check that the camera and the renderer are
 * released after a capture, whether or not the write succeeded, and that a missing renderer or a
 * call by name from a button is handled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "HighResCapture.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace platform;
using rendertest::Rgb;

// The fixture's screen is 200 × 100; captures are 1920 × 1080 all the same.
class Capture : public rendertest::RenderFixture {
protected:
    Capture() {
        capture = &scene().createObject("Capture").addComponent<HighResCapture>();
        Sprite& s = scene().createObject("Square").addComponent<Sprite>();
        s.setSprite("Green");
        s.setSize({2.0f, 2.0f});
        draw();
    }

    std::filesystem::path shot() const { return root_ / "data" / "Screenshot.png"; }
    // Joined with a plain slash to match the text in the log messages, where the path form above
    // could use another separator.
    std::string shotText() const { return (root_ / "data").string() + "/Screenshot.png"; }

    // Decodes the whole file on every call. Pixels are stored row by row with three bytes each,
    // and an unreadable file gives −1 values that match no real colour.
    Rgb shotPixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(readPng(shot(), w, h, rgb));
        if (rgb.empty()) return {-1, -1, -1};
        std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    HighResCapture* capture = nullptr;
};

TEST_F(Capture, WritesAFullSizeRgbPngOfTheMainCameraAndKeepsThatCamera) {
    EXPECT_EQ(capture->width, 1920);
    EXPECT_EQ(capture->height, 1080);
    capture->CaptureScreenshot();

    std::ifstream in(shot(), std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8-byte signature plus the 25-byte header chunk, so the fixed offsets read
    // below stay inside the data.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // PNG stores its numbers with the highest byte first; the width begins at byte 16 and the
    // height at byte 20.
    auto bigEndian = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 1920);
    EXPECT_EQ(bigEndian(20), 1080);
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB, no alpha";
    // The 2 m square at the centre of a 10 m tall view: 216 pixels across at this size.
    EXPECT_EQ(shotPixel(960, 540), (Rgb{0, 255, 0}));
    // At 108 pixels per metre the square reaches 108 pixels to each side of the centre, so 110
    // falls outside and 100 inside.
    EXPECT_EQ(shotPixel(960 - 110, 540), (Rgb{0, 0, 0}));
    EXPECT_EQ(shotPixel(960 - 100, 540), (Rgb{0, 255, 0}));

    EXPECT_EQ(capture->captureCamera.get(), camera_);
    // A target left on the camera would send its later frames into the capture instead of the
    // screen.
    EXPECT_EQ(camera_->target(), nullptr);
    EXPECT_EQ(renderer_->activeTarget(), nullptr);
    EXPECT_TRUE(engine_->log().capturedContains("Screenshot captured at " + shotText()));
    EXPECT_EQ(engine_->log().errorCount(), 0);

    // The stored camera stays the capture camera when another becomes main.
    Camera& other = scene().createObject("Other").addComponent<Camera>();
    camera_->setMain(false);
    other.setMain(true);
    capture->CaptureScreenshot();
    EXPECT_EQ(capture->captureCamera.get(), camera_);
}

TEST_F(Capture, ASecondCaptureReplacesTheFirst) {
    capture->CaptureScreenshot();
    camera_->setBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    // A smaller size and a new background make the second file differ from the first, so a stale
    // one would be noticed.
    capture->width = 320;
    capture->height = 180;
    capture->CaptureScreenshot();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(readPng(shot(), w, h, rgb));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_EQ(shotPixel(5, 5), (Rgb{255, 0, 0}));
    // Exactly one entry: no numbered copy or temporary file may stay beside the screenshot.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "data"), {}), 1);
}

TEST_F(Capture, AnUnwritableDataPathLogsAnErrorAndStillReleasesTheTarget) {
    // Removing the folder makes the write fail after the picture was rendered, so the clean-up has
    // to happen on the error path too.
    std::filesystem::remove_all(root_ / "data");
    capture->CaptureScreenshot();
    EXPECT_EQ(engine_->log().errorCount(), 1);
    EXPECT_TRUE(engine_->log().capturedContains("could not write " + shotText() +
                                                ": No such file or directory"));
    EXPECT_FALSE(engine_->log().capturedContains("Screenshot captured at"));
    EXPECT_EQ(camera_->target(), nullptr);
    EXPECT_EQ(renderer_->activeTarget(), nullptr);
    draw();
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0})) << "the camera draws on the screen again";
}

TEST_F(Capture, WithoutARendererOnlyAnErrorIsLogged) {
    engine_->attachService<Renderer>(nullptr);
    capture->CaptureScreenshot();
    EXPECT_EQ(engine_->log().errorCount(), 1);
    // Still empty, so the capture gives up before it looks up and stores a camera.
    EXPECT_EQ(capture->captureCamera.get(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shot()));
}

TEST_F(Capture, AButtonCallsItByName) {
    // The button knows its target only by the component's and method's names, so the type must be
    // registered under that name before the press.
    engine_->registry().add<HighResCapture>("HighResCapture");
    SceneObject& root = scene().createObject("Canvas");
    root.addComponent<Canvas>();
    UiButton& button = root.createChild("Shoot").addComponent<UiButton>();
    button.object().addComponent<UiRect>();
    button.bind(&capture->object(), "HighResCapture", "CaptureScreenshot");
    ASSERT_TRUE(button.press());
    EXPECT_TRUE(std::filesystem::exists(shot()));
    EXPECT_EQ(engine_->log().warningCount(), 0);
}

}  // namespace
