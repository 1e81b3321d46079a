#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Clear.h"
#include "DataManager.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/input/InputScript.h"
#include "support/Autopilot.h"
#include "support/Harness.h"

namespace {

struct Flight {
    std::string scene;
    int stageNumber;
    std::vector<support::Autopilot::Waypoint> waypoints;  // for re-recording the run
    std::string routeError = {};                          // a route file that could not be read
};

std::filesystem::path runsDir() {
    return support::Harness::assetsDir().parent_path() / "tests" / "runs";
}

// A generated stage's route, tests/runs/<Scene>.route.
Flight routeFlight(const std::filesystem::path& file) {
    const std::string scene = file.stem().string();
    const std::size_t digits = scene.find('_') + 1;
    Flight flight{scene, 0, {}, {}};
    if (digits == 0 || digits == scene.size() ||
        scene.find_first_not_of("0123456789", digits) != std::string::npos) {
        flight.routeError = file.string() + ": not named after a stage (Stage_N, Trophy_N)";
        return flight;
    }
    flight.stageNumber = std::stoi(scene.substr(digits));
    flight.waypoints = support::Autopilot::readRoute(file.string(), flight.routeError);
    if (flight.waypoints.empty() && flight.routeError.empty())
        flight.routeError = file.string() + ": no waypoints";
    return flight;
}

// The generated stages' flights, in the order of their series and numbers.
std::vector<Flight> routeFlights() {
    std::vector<Flight> found;
    for (const auto& entry : std::filesystem::directory_iterator(runsDir()))
        if (entry.path().extension() == ".route") found.push_back(routeFlight(entry.path()));
    std::sort(found.begin(), found.end(), [](const Flight& a, const Flight& b) {
        const bool trophyA = a.scene.rfind("Trophy_", 0) == 0;
        const bool trophyB = b.scene.rfind("Trophy_", 0) == 0;
        return trophyA != trophyB ? trophyB : a.stageNumber < b.stageNumber;
    });
    return found;
}

const std::vector<Flight>& flights() {
    static const std::vector<Flight> all = [] {
        std::vector<Flight> listed = {
            // Under the low balloon (the propeller pops it), into the iron balloon's side, over the
            // shielded one and under the shielded iron one's weight.
            {"Gallery_Balloons",
             31,
             {{9, 1.7f},
              {13, 4},
              {15.8f, 7.4f},
              {19, 7.6f},
              {22, 5},
              {25, 4.8f},
              {29, 3.5f},
              {33, 3.2f},
              {38, 1.8f}}},
            // Through the gate's key, under its rising bars, over the pit where the lion set the
            // waiting monster spinning, and under the spinning one, which halts while the character
            // is in its zone.
            {"Gallery_Rotation",
             35,
             {{6, 3.5f}, {10, 5.5f}, {17.5f, 6}, {23, 4.5f}, {27, 4}, {31, 4}, {38, 1.8f}}},
            // Over the walking lion's pen and the head-on pair, through the chained lion's balloon
            // (the propeller pops it and the lion drops free), through the spawner's trigger (its
            // lion falls in behind) and down to the goal.
            {"Gallery_Lions",
             32,
             {{6, 3.5f},
              {12, 3.5f},
              {18, 3.5f},
              {23, 3.2f},
              {25, 2.7f},
              {28.5f, 2.7f},
              {31, 4},
              {34, 3.5f},
              {38, 1.8f}}},
            // Over the floor needle and spike and under their ceiling twins, over the dragon, the
            // wall monster pacing between its wall and the iron block, down to the goal.
            {"Gallery_Hazards", 37, {{8, 4.5f}, {20, 4.5f}, {32, 4.5f}, {38, 1.8f}}},
            // Over the low train, into the side of the iron balloon above the second train (its
            // weight drops on the track), then through the last pad into the goal.
            {"Gallery_Trains",
             33,
             {{6, 4},
              {12, 4.5f},
              {18, 5.4f},
              {24.8f, 5.4f},
              {28, 5.6f},
              {31, 3.5f},
              {33, 2.2f},
              {38, 1.8f}}},
            // Through the right pad along the floor, the diagonal one over the ledge, the downward
            // one and the last one into the goal, under the balloon its pad leans.
            {"Gallery_Pads",
             34,
             {{7, 1.2f},
              {14, 1.5f},
              {18, 6.5f},
              {24, 7},
              {27.5f, 3.2f},
              {29.5f, 2.2f},
              {38, 1.8f}}},
            // Through the first wooden gate, into the iron balloon's side so that its weight drops
            // onto the rock pile, and through the second gate low down.
            {"Gallery_Breakables",
             36,
             {{6, 1.3f},
              {10, 1.5f},
              {12, 1.9f},
              {13, 4},
              {15.8f, 7.4f},
              {19, 7.6f},
              {22, 5},
              {26, 2},
              {29, 1.3f},
              {32, 1.5f},
              {38, 1.8f}}},
            // One of every kind: through the gate's key and under its bars, over the popped
            // balloon, the lion's pen, the train and its pad, the rock, the wood, the needle, the
            // spike and the dragon, under the iron balloons and the spinning monster, over the
            // shielded balloon and the chained lion, through the spawner's trigger, over the wall
            // monster and the iron block, and through the last pad into the goal.
            {"Gallery_All",
             38,
             {{6, 3.5f},
              {10, 5.5f},
              {16, 4.5f},
              {30, 4.5f},
              {44, 4.5f},
              {55, 4},
              {62, 4.5f},
              {72, 4.5f},
              {78, 4},
              {81, 3.5f},
              {88, 4.5f},
              {95, 2.2f},
              {100, 1.8f}}},
        };
        for (Flight& flight : routeFlights()) listed.push_back(std::move(flight));
        return listed;
    }();
    return all;
}

// Test names and messages show the stage, not the struct's bytes.
void PrintTo(const Flight& flight, std::ostream* out) {
    *out << flight.scene;
}

// A run's files are named after its stage and, for the solver's runs, their kind:
// Stage_1.input, Stage_1.solver.input, Stage_1.human.input, each with its .outcome.json.
std::filesystem::path runFile(const std::string& run) {
    return runsDir() / (run + ".input");
}
std::filesystem::path outcomeFile(const std::string& run) {
    return runsDir() / (run + ".outcome.json");
}

// Where a flight ends, as recorded beside its input: the frame the goal is reached on, the stars,
// the remaining time and the state hash of that frame.
struct Outcome {
    std::int64_t goalFrame = 0;
    int stars = 0;
    float remainingTime = 0.0f;
    std::string stateHash;
};

// The same float always gives the same text: the shortest decimal that reads back as its double.
std::string timeText(float seconds) {
    return nlohmann::json(double(seconds)).dump();
}

nlohmann::json toJson(const Outcome& outcome) {
    return {{"goalFrame", outcome.goalFrame},
            {"stars", outcome.stars},
            {"remainingTime", double(outcome.remainingTime)},
            {"stateHash", outcome.stateHash}};
}

// Replays the script on the stage until the goal, 30 frames on, and checks the save record and
// the log on the way; `outcome` is taken on the frame the goal is reached.
void replay(const std::string& scene, platform::InputScript& script, Outcome& outcome) {
    support::Harness harness;
    ASSERT_TRUE(harness.loadScene(scene)) << harness.lastError();
    auto* goal = harness.findComponent<Clear>();
    auto* start = harness.findComponent<StartLine>();
    ASSERT_TRUE(goal && start);

    bool started = false;
    for (int frame = 0; frame < 120 * 30 && !goal->GameClear; ++frame) {
        harness.step(1, script);
        started = started || start->GameStart;
        ASSERT_FALSE(started && !goal->GameClear && goal->MovePossible == 0)
            << "the character died or ran out of time at frame "
            << harness.engine().time().frameCount();
    }
    ASSERT_TRUE(goal->GameClear) << "the goal was not reached";
    EXPECT_FALSE(start->GameStart);
    outcome.goalFrame = harness.engine().time().frameCount();
    outcome.stars = goal->lastStars();
    outcome.remainingTime = start->Timer;
    outcome.stateHash = harness.stateHash();
    harness.step(30, script);

    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    const std::size_t i = std::size_t(goal->StageNumber - 1);
    const bool trophy = scene.rfind("Trophy_", 0) == 0;
    const DataSetting& record = data->dataSetting;
    EXPECT_EQ((trophy ? record.TrophyStageStarCount : record.stageStarCount)[i], outcome.stars);
    EXPECT_EQ((trophy ? record.TrophyStageBestTime : record.stageBestTime)[i],
              outcome.remainingTime);
    EXPECT_EQ(harness.warningCount() + harness.errorCount(), 0) << harness.logText();
}

// Replays the committed run and compares where it ends with its committed outcome.
void replaysAsRecorded(const std::string& scene, const std::string& run) {
    std::string error;
    auto script = platform::InputScript::load(runFile(run), error);
    ASSERT_TRUE(script) << error;
    std::ifstream in(outcomeFile(run));
    ASSERT_TRUE(in) << "no recorded outcome " << outcomeFile(run);
    const nlohmann::json expected = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(expected.is_object()) << outcomeFile(run) << " is not a JSON object";

    Outcome outcome;
    ASSERT_NO_FATAL_FAILURE(replay(scene, *script, outcome));
    EXPECT_GE(outcome.stars, 1);
    EXPECT_GT(outcome.remainingTime, 0.0f);
    const nlohmann::json actual = toJson(outcome);
    SCOPED_TRACE("the run no longer ends as recorded in " + outcomeFile(run).string() +
                 "; if the change is meant, record the runs again (tests/runs/README.md)");
    EXPECT_EQ(actual["goalFrame"], expected.value("goalFrame", nlohmann::json()));
    EXPECT_EQ(actual["stars"], expected.value("stars", nlohmann::json()));
    EXPECT_EQ(timeText(outcome.remainingTime),
              expected.value("remainingTime", nlohmann::json()).dump());
    EXPECT_EQ(actual["stateHash"], expected.value("stateHash", nlohmann::json()));
}

class StageFlight : public testing::TestWithParam<Flight> {};

// Each shipped stage can be flown from the start to the goal, and its committed scripted flight
// lands exactly where it was recorded: a change to the physics, the character's control or the
// stage moves the goal frame, the time or at least the hash, and fails here until the flights
// are recorded again (tests/runs/README.md).
TEST_P(StageFlight, ScriptedFlightReachesTheGoal) {
    replaysAsRecorded(GetParam().scene, GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageFlight, testing::ValuesIn(flights()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return std::string(info.param.scene);
                         });

// While a stage's route is being found, SKYROTOR_TRY_WAYPOINTS="x,y x,y,hold ..." flies the one
// recorded stage through these waypoints instead of its listed ones; copy the list that reaches
// the goal into flights().
std::vector<support::Autopilot::Waypoint> triedWaypoints(const Flight& flight) {
    const char* tried = std::getenv("SKYROTOR_TRY_WAYPOINTS");
    if (!tried) return flight.waypoints;
    std::vector<support::Autopilot::Waypoint> points;
    std::istringstream in(tried);
    std::string word;
    while (in >> word) {
        support::Autopilot::Waypoint w;
        char comma = 0, comma2 = 0;
        std::istringstream one(word);
        if (!(one >> w.x >> comma >> w.y) || comma != ',') break;
        if (one >> comma2 >> w.hold && comma2 != ',') break;
        points.push_back(w);
    }
    return points.empty() ? flight.waypoints : points;
}

// Not a check: with SKYROTOR_RECORD_FLIGHTS set, flies every stage by autopilot, rewrites
// tests/runs/<Stage>.input, replays it and writes where it ends to <Stage>.outcome.json, for
// when a stage's layout, the character's tuning or the physics changes on purpose. Set to a
// scene's name, it records that scene's flight alone.
TEST(StageFlightRecorder, RecordsFlightsWhenAsked) {
    const char* asked = std::getenv("SKYROTOR_RECORD_FLIGHTS");
    if (!asked) GTEST_SKIP() << "set SKYROTOR_RECORD_FLIGHTS";
    const bool onlyOne = std::any_of(flights().begin(), flights().end(), [&](const Flight& f) {
        return std::string(f.scene) == asked;
    });
    for (const Flight& flight : flights()) {
        if (onlyOne && std::string(flight.scene) != asked) continue;
        if (!flight.routeError.empty()) {
            ADD_FAILURE() << flight.routeError;
            continue;
        }
        std::string text;
        {
            support::Harness harness;
            ASSERT_TRUE(harness.loadScene(flight.scene)) << harness.lastError();
            support::Autopilot pilot(harness, onlyOne ? triedWaypoints(flight) : flight.waypoints);
            support::Autopilot::Result result = pilot.fly(110 * 30);
            EXPECT_TRUE(result.reachedGoal) << flight.scene << ": " << result.failure;
            if (!result.reachedGoal) continue;
            text = "# " + std::string(flight.scene) + ": autopilot flight, goal at frame " +
                   std::to_string(result.frames) + "\n" + pilot.recording().toText();
        }
        std::filesystem::create_directories(runsDir());
        std::ofstream(runFile(flight.scene)) << text;

        // The outcome comes from the saved file, played the way the check plays it.
        std::string error;
        auto script = platform::InputScript::load(runFile(flight.scene), error);
        ASSERT_TRUE(script) << error;
        Outcome outcome;
        ASSERT_NO_FATAL_FAILURE(replay(flight.scene, *script, outcome)) << flight.scene;
        std::ofstream(outcomeFile(flight.scene)) << toJson(outcome).dump(2) << "\n";
        std::cout << flight.scene << ": goal at frame " << outcome.goalFrame << ", "
                  << outcome.stars << " stars, " << timeText(outcome.remainingTime)
                  << " s left, state " << outcome.stateHash << "\n";
    }
}

// The stages the game ships: every stage and gallery scene of the assets. Each must have a run
// the solver found and one in its human mode (scripts/solve-runs writes them).
struct SolvedRun {
    std::string scene;
    std::string kind;  // "solver" or "human"
    std::string file() const { return scene + "." + kind; }
};

void PrintTo(const SolvedRun& run, std::ostream* out) {
    *out << run.file();
}

// Runs not found yet for a stage that ships: tests/runs/awaited-runs.txt, a line each, "SCENE
// KIND" ('#' starts a comment). Each is said in the notes of the stage table (docs/stages.md).
std::vector<SolvedRun> awaitedRuns() {
    std::vector<SolvedRun> awaited;
    std::ifstream in(runsDir() / "awaited-runs.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        SolvedRun run;
        if (words >> run.scene >> run.kind) awaited.push_back(run);
    }
    return awaited;
}

bool isAwaited(const SolvedRun& run) {
    static const std::vector<SolvedRun> awaited = awaitedRuns();
    return std::any_of(awaited.begin(), awaited.end(), [&](const SolvedRun& a) {
        return a.scene == run.scene && a.kind == run.kind;
    });
}

std::vector<SolvedRun> shippedStageRuns() {
    std::vector<std::string> scenes;
    for (const auto& entry :
         std::filesystem::directory_iterator(support::Harness::assetsDir() / "Scenes")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" &&
            (name.starts_with("Stage_") || name.starts_with("Trophy_") ||
             name.starts_with("Gallery_")))
            scenes.push_back(name);
    }
    std::sort(scenes.begin(), scenes.end());
    std::vector<SolvedRun> runs;
    for (const std::string& scene : scenes)
        for (const char* kind : {"solver", "human"}) runs.push_back({scene, kind});
    return runs;
}

std::vector<SolvedRun> solvedRuns() {
    std::vector<SolvedRun> runs = shippedStageRuns();
    std::erase_if(runs, isAwaited);
    return runs;
}

class SolvedStage : public testing::TestWithParam<SolvedRun> {};

// The game itself proves each shipped stage can be cleared: the solver's best run and the best
// run of its human mode (inputs held 0.25 s, a reaction delay) both reach the goal where they
// were pinned. A stage without them fails here, unless the run is listed as awaited
// (tests/runs/awaited-runs.txt).
TEST_P(SolvedStage, CommittedRunReachesTheGoal) {
    replaysAsRecorded(GetParam().scene, GetParam().file());
}

// The list of awaited runs only shrinks: a run listed there has no file yet and names a shipped
// stage.
TEST(SolvedStages, OnlyRunsNotFoundYetAreAwaited) {
    const std::vector<SolvedRun> shipped = shippedStageRuns();
    for (const SolvedRun& run : awaitedRuns()) {
        SCOPED_TRACE(run.file());
        EXPECT_FALSE(std::filesystem::exists(runFile(run.file())))
            << "found: take it off tests/runs/awaited-runs.txt";
        EXPECT_TRUE(std::any_of(shipped.begin(), shipped.end(), [&](const SolvedRun& s) {
            return s.scene == run.scene && s.kind == run.kind;
        })) << "no such shipped stage";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolvedStage, testing::ValuesIn(solvedRuns()),
                         [](const testing::TestParamInfo<SolvedRun>& info) {
                             return info.param.scene + "_" + info.param.kind;
                         });

// Not a check: with SKYROTOR_PIN_SOLVED_RUNS set, replays every committed solver and human-mode
// run and writes where it ends to its .outcome.json (scripts/solve-runs does this after solving
// the stages again).
TEST(SolvedStageRecorder, PinsOutcomesWhenAsked) {
    if (!std::getenv("SKYROTOR_PIN_SOLVED_RUNS")) GTEST_SKIP() << "set SKYROTOR_PIN_SOLVED_RUNS";
    for (const SolvedRun& run : shippedStageRuns()) {
        if (!std::filesystem::exists(runFile(run.file()))) {
            std::cout << run.file() << ": no run to pin\n";
            continue;
        }
        std::string error;
        auto script = platform::InputScript::load(runFile(run.file()), error);
        ASSERT_TRUE(script) << error;
        Outcome outcome;
        ASSERT_NO_FATAL_FAILURE(replay(run.scene, *script, outcome)) << run.file();
        std::ofstream(outcomeFile(run.file())) << toJson(outcome).dump(2) << "\n";
        std::cout << run.file() << ": goal at frame " << outcome.goalFrame << ", " << outcome.stars
                  << " stars, " << timeText(outcome.remainingTime) << " s left\n";
    }
}

// Stage_1's gold is a good player's: the two keys a newcomer holds (the lift and the stick to
// the right, from the first frame the character can be steered) earn no gold, whether held
// together (the character rises into the first hanger and never arrives) or the lift let go
// once the character is up (it walks the floor and climbs the block); the committed human-mode
// run earns it.
TEST(StageStars, ANewcomersTwoKeysEarnNoGoldOnStage1) {
    struct Case {
        const char* what;
        int liftFrames;  // how long the lift is held; 0: to the end
        bool clears;
    };
    const Case cases[] = {{"both held", 0, false},
                          {"lift let go after 0.5 s", 16, true},
                          {"lift let go after 1 s", 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness harness;
        ASSERT_TRUE(harness.loadScene("Stage_1")) << harness.lastError();
        auto* goal = harness.findComponent<Clear>();
        auto* start = harness.findComponent<StartLine>();
        auto* control = harness.findComponent<PlayerControl>();
        ASSERT_TRUE(goal && start && control);
        for (int i = 0; i < 120 && !control->enabled(); ++i) harness.step();
        harness.touchDown(101, {1440, 324});
        harness.touchDown(100, {480, 324});
        harness.step();
        harness.touchMove(100, {640, 324});
        bool started = false;
        // Until the goal, a death or the time over.
        for (int frame = 1; frame < 45 * 30 && !goal->GameClear; ++frame) {
            if (frame == c.liftFrames) harness.touchUp(101, {1440, 324});
            harness.step();
            started = started || start->GameStart;
            if (started && goal->MovePossible == 0) break;
        }
        EXPECT_EQ(goal->GameClear, c.clears);
        if (goal->GameClear) {
            EXPECT_LT(goal->lastStars(), 3);
        }
    }
}

}  // namespace
