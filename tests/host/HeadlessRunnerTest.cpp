#include <gtest/gtest.h>

#include <fstream>

#include "host/HeadlessRunner.h"
#include "support/Harness.h"

namespace {

TEST(HeadlessRunner, FrameBudgetFromSecondsOrFrames) {
    struct Case {
        std::optional<double> seconds;
        std::optional<std::int64_t> frames;
        std::optional<std::int64_t> budget;
    };
    const Case cases[] = {
        {10.0, {}, 300}, {60.0, {}, 1800}, {0.0, {}, 0},           {1.0 / 30.0, {}, 1},
        {0.05, {}, 2},   {{}, 7, 7},       {{}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        host::RunOptions options;
        options.seconds = c.seconds;
        options.frames = c.frames;
        EXPECT_EQ(host::HeadlessRunner::frameBudget(options), c.budget)
            << (c.seconds ? *c.seconds : -1.0);
    }
}

TEST(HeadlessRunner, StopsEarlyOnAnUnusableDataPathOrScript) {
    support::Harness harness;
    const std::filesystem::path blocker = harness.dataDir() / "file";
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
