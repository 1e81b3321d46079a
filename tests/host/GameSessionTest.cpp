#include <gtest/gtest.h>

#include "HighResCapture.h"
#include "host/GameSession.h"
#include "platform/app/Engine.h"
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

}  // namespace
