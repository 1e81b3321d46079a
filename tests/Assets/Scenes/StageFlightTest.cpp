#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Clear.h"
#include "DataManager.h"
#include "StartLine.h"
#include "platform/input/InputScript.h"
#include "support/Autopilot.h"
#include "support/Harness.h"

namespace {

struct Flight {
    const char* scene;
    int stageNumber;
    std::vector<platform::Vec2> waypoints;  // for re-recording the run
};

const std::vector<Flight>& flights() {
    static const std::vector<Flight> all = {
        {"Stage_1", 1, {{8, 4.5f}, {20, 4.5f}, {32, 4.5f}, {38, 1.8f}}},
        {"Stage_2",
         2,
         {{8, 8.5f},
          {14, 9},
          {20, 8},
          {22, 3},
          {28, 2.5f},
          {32, 3},
          {35, 8.5f},
          {40, 9},
          {45, 8},
          {47, 3},
          {53, 3},
          {57, 4.2f},
          {62, 1.8f}}},
        {"Stage_3",
         3,
         {{8, 3.2f},
          {14, 2.5f},
          {20.5f, 3},
          {22.5f, 9},
          {22.5f, 13},
          {19.5f, 14},
          {19.5f, 19},
          {21, 21},
          {27, 20.5f},
          {31, 17},
          {36, 16.5f},
          {36, 20.5f},
          {42, 20.5f},
          {44, 15.8f}}},
    };
    return all;
}

std::filesystem::path runFile(const Flight& flight) {
    return support::Harness::assetsDir().parent_path() / "tests" / "runs" /
           (std::string(flight.scene) + ".input");
}

class StageFlight : public testing::TestWithParam<Flight> {};

// Each shipped stage can be flown from the start to the goal: its committed scripted flight,
// replayed headless, reaches the goal, earns stars and logs nothing wrong on the way.
TEST_P(StageFlight, ScriptedFlightReachesTheGoal) {
    const Flight& flight = GetParam();
    std::string error;
    auto script = platform::InputScript::load(runFile(flight), error);
    ASSERT_TRUE(script) << error;

    support::Harness harness;
    ASSERT_TRUE(harness.loadScene(flight.scene)) << harness.lastError();
    auto* goal = harness.findComponent<Clear>();
    auto* start = harness.findComponent<StartLine>();
    ASSERT_TRUE(goal && start);

    bool started = false;
    for (int frame = 0; frame < 120 * 30 && !goal->GameClear; ++frame) {
        harness.step(1, *script);
        started = started || start->GameStart;
        ASSERT_FALSE(started && !goal->GameClear && goal->MovePossible == 0)
            << "the character died or ran out of time at frame "
            << harness.engine().time().frameCount();
    }
    ASSERT_TRUE(goal->GameClear) << "the goal was not reached";
    EXPECT_FALSE(start->GameStart);
    harness.step(30, *script);

    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->dataSetting.stageStarCount[std::size_t(flight.stageNumber - 1)], 1);
    EXPECT_GT(data->dataSetting.stageBestTime[std::size_t(flight.stageNumber - 1)], 0.0f);
    EXPECT_EQ(harness.warningCount() + harness.errorCount(), 0) << harness.logText();
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageFlight, testing::ValuesIn(flights()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return std::string(info.param.scene);
                         });

// Not a check: with SKYROTOR_RECORD_FLIGHTS set, flies every stage by autopilot and rewrites
// tests/runs/<Stage>.input, for when a stage's layout or the character's tuning changes.
TEST(StageFlightRecorder, RecordsFlightsWhenAsked) {
    if (!std::getenv("SKYROTOR_RECORD_FLIGHTS")) GTEST_SKIP() << "set SKYROTOR_RECORD_FLIGHTS";
    for (const Flight& flight : flights()) {
        support::Harness harness;
        ASSERT_TRUE(harness.loadScene(flight.scene)) << harness.lastError();
        support::Autopilot pilot(harness, flight.waypoints);
        support::Autopilot::Result result = pilot.fly(110 * 30);
        EXPECT_TRUE(result.reachedGoal) << flight.scene << ": " << result.failure;
        if (!result.reachedGoal) continue;
        std::filesystem::create_directories(runFile(flight).parent_path());
        std::ofstream out(runFile(flight));
        out << "# " << flight.scene << ": autopilot flight, goal at frame " << result.frames << "\n"
            << pilot.recording().toText();
        std::cout << flight.scene << ": goal at frame " << result.frames << "\n";
    }
}

}  // namespace
