/*
 * Checks what a headless run settles before its frames: how many it may take, how large its
 * picture is, and whether its data folder and input script can be used. The first two are static
 * calls compared with tables of rows. The third builds a whole runner, lets it fail, and reads the
 * exit status and the error output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "host/HeadlessRunner.h"
#include "platform/input/InputScript.h"
#include "support/Harness.h"

namespace {

TEST(HeadlessRunner, FrameBudgetFromSecondsOrFrames) {
    struct Case {
        std::optional<double> seconds;
        std::optional<std::int64_t> frames;
        std::optional<std::int64_t> budget;
    };
    // Seconds turn into frames at 30 per second, so 10.0 gives 300, and 0.05 s, which is 1.5
    // frames, gives 2. With neither option set the budget stays nullopt, which is not the same as
    // a budget of 0. 1e300 is held at 2^62, since the product would not fit the integer.
    const Case cases[] = {
        {10.0, {}, 300},        {60.0, {}, 1800},
        {0.0, {}, 0},           {1.0 / 30.0, {}, 1},
        {0.05, {}, 2},          {{}, 7, 7},
        {{}, {}, std::nullopt}, {1e300, {}, std::int64_t(1) << 62},
    };
    for (const Case& c : cases) {
        host::RunOptions options;
        options.seconds = c.seconds;
        options.frames = c.frames;
        EXPECT_EQ(host::HeadlessRunner::frameBudget(options), c.budget)
            << (c.seconds ? *c.seconds : -1.0);
    }
}

TEST(HeadlessRunner, ScreenFromSizeElseTheScriptsFirstFrameElseFullHd) {
    std::string error;
    auto script = [&](const char* text) {
        std::optional<platform::InputScript> parsed =
            platform::InputScript::parse(text, "test.input", error);
        // EXPECT and not ASSERT, because an ASSERT returns void and this lambda returns a value.
        EXPECT_TRUE(parsed) << error;
        return parsed;
    };
    const auto framed = script("1 down 0 5 5\n1 screen 1280 720\n");
    const auto later = script("1 down 0 5 5\n2 screen 800 600\n");
    host::RunOptions sized;
    sized.width = 640;
    sized.height = 360;
    struct Case {
        const host::RunOptions* options;
        const platform::InputScript* script;
        int width, height;
    };
    const host::RunOptions plain;
    const Case cases[] = {
        {&plain, nullptr, 1920, 1080},
        {&plain, &*framed, 1280, 720},
        {&plain, &*later, 1920, 1080},  // a later change of screen cannot resize the image
        {&sized, &*framed, 640, 360},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        host::HeadlessRunner::screenSize(*c.options, c.script, w, h);
        EXPECT_EQ(w, c.width) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.height) << c.width << "x" << c.height;
    }
}

TEST(HeadlessRunner, StopsEarlyOnAnUnusableDataPathOrScript) {
    support::Harness harness;
    const std::filesystem::path blocker = harness.dataDir() / "file";
    // The temporary stream closes at the end of the statement, so the file exists before the run
    // tries to make a folder beneath it.
    std::ofstream(blocker) << "not a directory";

    host::RunOptions underAFile;
    underAFile.headless = true;
    underAFile.dataDir = blocker / "data";
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::HeadlessRunner(underAFile, support::Harness::assetsDir()).run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create the data directory"),
              std::string::npos);

    const std::filesystem::path script = harness.dataDir() / "bad.input";
    std::ofstream(script) << "1 down 0 10 10\n2 wiggle\n";
    host::RunOptions badScript;
    badScript.headless = true;
    badScript.dataDir = harness.dataDir() / "data";
    badScript.inputFile = script;
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::HeadlessRunner(badScript, support::Harness::assetsDir()).run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(script.string() + ":2: unknown action"),
              std::string::npos);
}

}  // namespace
