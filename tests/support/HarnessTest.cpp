/*
 * Checks the promises other tests lean on: a private data folder that goes away with the harness,
 * a captured log, frames of fixed length, and scene loads that fail by returning false.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

TEST(Harness, OwnsATemporaryDataPathAndKeepsTheLogQuiet) {
    std::filesystem::path dataDir;
    testing::internal::CaptureStderr();
    {
        support::Harness harness;
        dataDir = harness.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(dataDir));
        EXPECT_EQ(harness.engine().dataPath(), dataDir);
        EXPECT_EQ(harness.engine().paths().assets, support::Harness::assetsDir());
        harness.engine().log().warning("kept for the test");
        EXPECT_TRUE(harness.logContains("kept for the test"));
        EXPECT_EQ(harness.warningCount(), 1);
        EXPECT_EQ(harness.logText(), "[warning] kept for the test\n");
    }
    // Read after the inner block, so that output from the harness's destruction is checked too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(dataDir));
}

TEST(Harness, StepsFixedFramesEvenWhilePaused) {
    support::Harness harness;
    harness.engine().setScene(std::make_unique<platform::Scene>(harness.engine(), "Empty"));
    harness.step(3);
    EXPECT_EQ(harness.engine().time().frameCount(), 3);
    harness.engine().time().setTimeScale(0.0f);
    harness.stepSeconds(1.0);
    // One second is 30 more frames after the first 3. Scaled time stays at 3/30 = 0.1 s, while
    // real time reaches 33/30 = 1.1 s.
    EXPECT_EQ(harness.engine().time().frameCount(), 33);
    EXPECT_NEAR(harness.engine().time().time(), 0.1, 1e-6);
    EXPECT_NEAR(harness.engine().time().realTime(), 1.1, 1e-5);
}

TEST(Harness, AFaultySceneTextLeavesTheSceneAndLogsWhy) {
    support::Harness harness;
    EXPECT_FALSE(harness.loadSceneText("{ not json", "Broken"));
    EXPECT_FALSE(harness.lastError().empty());
    // No scene was set before, so the failed load must leave null.
    EXPECT_EQ(harness.scene(), nullptr);
    EXPECT_EQ(harness.errorCount(), 1);
    EXPECT_FALSE(harness.loadScene("NoSuchScene"));
    EXPECT_EQ(harness.errorCount(), 2);
}

}  // namespace
