#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "HighResCapture.h"
#include "host/GameSession.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

namespace {

// A headless run draws no frame, yet a capture between two frames rasterises pictures; unless
// each frame still ends, the renderer never ages them out and every capture adds to the heap for
// the rest of the run.
TEST(GameSession, UndrawnFramesStillEndSoACapturesPicturesAge) {
    support::Harness harness;
    host::RunOptions options;
    options.headless = true;
    options.scene = "Showcase";
    options.dataDir = harness.dataDir() / "session";
    host::GameSession session(options, support::Harness::assetsDir());
    ASSERT_EQ(session.prepare(), 0);
    ASSERT_EQ(session.start({}), 0);
    platform::Engine& engine = session.engine();
    engine.log().setEchoToStderr(false);
    auto* capture = engine.scene()->findComponent<HighResCapture>();
    ASSERT_NE(capture, nullptr);

    engine.frame(1.0f / 30.0f);
    EXPECT_EQ(session.renderer().lastFrameWork().pieces, 0);
    capture->CaptureScreenshot();
    engine.frame(1.0f / 30.0f);
    EXPECT_GT(session.renderer().lastFrameWork().pieces, 0) << "the capture's frame never ended";
    engine.frame(1.0f / 30.0f);
    EXPECT_EQ(session.renderer().lastFrameWork().pieces, 0);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// The host shows a load that failed over the scene, naming it and why.
TEST(GameSession, AFailedLoadIsShownOverTheScene) {
    support::Harness harness;
    host::RunOptions options;
    options.headless = true;
    options.scene = "Sandbox";
    options.dataDir = harness.dataDir() / "session";
    host::GameSession session(options, support::Harness::assetsDir());
    ASSERT_EQ(session.prepare(), 0);
    ASSERT_EQ(session.start({}), 0);
    platform::Engine& engine = session.engine();
    engine.log().setEchoToStderr(false);
    EXPECT_EQ(session.notice().current(), "");
    engine.loadScene("NoSuchScene");
    engine.frame(1.0f / 30.0f);
    EXPECT_EQ(engine.scene()->name(), "Sandbox");
    const std::string shown = session.notice().current();
    EXPECT_TRUE(shown.starts_with("Scene \"NoSuchScene\" did not load: ")) << shown;
    EXPECT_NE(shown.find("NoSuchScene.json"), std::string::npos) << shown;
}

// The menu's first frame, drawn before the scene's pictures are made, is the cover's plain
// colour and makes no picture; the cover's art (the character) shows a few frames later. The
// sign-in is refused, so the cover stays up.
TEST(GameSession, TheMenusFirstFrameIsPlainAndTheCoversArtShowsSoonAfter) {
    support::Harness harness;
    host::RunOptions options;
    options.headless = true;
    options.scene = "Menu";
    options.dataDir = harness.dataDir() / "session";
    options.failures.signIn = true;
    host::GameSession session(options, support::Harness::assetsDir());
    ASSERT_EQ(session.prepare(), 0);
    ASSERT_EQ(session.start({}), 0);
    platform::Engine& engine = session.engine();
    engine.log().setEchoToStderr(false);
    session.drawEveryFrame(host::GameSession::FirstScene::PreparedAfterItsFirstFrame);
    platform::Renderer& renderer = session.renderer();
    // The middle of the character's body on the 1920 x 1080 screen, and a corner of the cover.
    auto pixel = [&](int x, int y) {
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(renderer.readPixels(x, y, 1, 1, platform::PixelFormat::Rgb24, rgb));
        return rgb.size() == 3 ? std::array<int, 3>{rgb[0], rgb[1], rgb[2]}
                               : std::array<int, 3>{-1, -1, -1};
    };
    const std::array<int, 3> plain{0x1e, 0x2a, 0x44}, body{0xff, 0xb6, 0x29};

    engine.frame(1.0f / 30.0f);
    EXPECT_EQ(renderer.lastFrameWork().pieces, 0)
        << "made " << renderer.lastFrameWork().largest.name;
    EXPECT_EQ(pixel(960, 440), plain);
    EXPECT_EQ(pixel(20, 20), plain);
    // The scene's pictures are made at the begin of the second frame, so no frame after it
    // makes a screenful of art: the cover's art alone, or the backdrop's hills, would be one.
    for (int frame = 2; frame <= 12; ++frame) {
        engine.frame(1.0f / 30.0f);
        const platform::RasterWork& work = renderer.lastFrameWork();
        EXPECT_LT(work.pixels, 1920 * 1080) << "frame " << frame << " made " << work.pieces
                                            << ", the largest " << work.largest.name;
    }
    EXPECT_EQ(pixel(960, 440), body);
    EXPECT_EQ(pixel(20, 20), plain);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// The sound card is opened at the begin of the second frame, not before the first: a sound
// started in the scene's first frame (Showcase's propeller plays on start) carries over to it.
TEST(GameSession, TheSoundCardOpensAtTheSecondFrameAndASoundOfTheFirstCarriesOver) {
    // SDL's "dummy" driver consumes sound without hardware; the old setting is put back.
    struct DummyDriver {
        std::optional<std::string> old;
        DummyDriver() {
            if (const char* o = getenv("SDL_AUDIODRIVER")) old = o;
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        ~DummyDriver() {
            if (old)
                setenv("SDL_AUDIODRIVER", old->c_str(), 1);
            else
                unsetenv("SDL_AUDIODRIVER");
        }
    } driver;
    {
        support::Harness harness;
        host::RunOptions options;
        options.headless = true;
        options.scene = "Showcase";
        options.dataDir = harness.dataDir() / "session";
        host::GameSession session(options, support::Harness::assetsDir());
        ASSERT_EQ(session.prepare(), 0);
        host::GameSession::Backends backends;
        backends.audio = platform::AudioBackendKind::Mixer;
        ASSERT_EQ(session.start(backends), 0);
        platform::Engine& engine = session.engine();
        engine.log().setEchoToStderr(false);
        engine.log().startCapture();
        platform::AudioDevice& device = platform::AudioDevice::of(engine);
        auto* propeller = engine.scene()->findComponent<platform::SoundSource>();
        ASSERT_NE(propeller, nullptr);

        engine.frame(1.0f / 30.0f);
        EXPECT_STREQ(device.backendName(), "silent");
        EXPECT_TRUE(propeller->isPlaying());
        engine.frame(1.0f / 30.0f);
        if (engine.log().capturedContains("playing silently"))
            GTEST_SKIP() << "SDL2_mixer did not open on the dummy driver";
        EXPECT_STREQ(device.backendName(), "sdl-mixer");
        EXPECT_EQ(&platform::AudioDevice::of(engine), &device) << "the same device, its clips kept";
        EXPECT_TRUE(propeller->isPlaying());
        EXPECT_EQ(device.playingCount(engine.time().realTime()), 1);
        engine.frame(1.0f / 30.0f);
        EXPECT_STREQ(device.backendName(), "sdl-mixer") << "opened once";
        EXPECT_EQ(engine.log().warningCount(), 0);
    }
}

}  // namespace
