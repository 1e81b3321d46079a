/*
 * Builds one table row per shipped stage from two measurements of its committed flight: the
 * headless program run as a child process and timed against its Box2D steps, and the drawn flight
 * made through flyDrawn. A stage that fails either measurement gets a "not measured" row and turns
 * the result false, but the stages after it are still measured. A missed goal is only listed in
 * its row and leaves the result true.
 */
#include "StageFigures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "DrawnFlight.h"
#include "StartupShare.h"

namespace {

constexpr double medianGoalMs = 2.0, loadGoalMs = 150.0;
constexpr int processRuns = 5;

// Stage_1 … Stage_24, then Trophy_1 … Trophy_6: the shipped stages in play order.
std::vector<std::string> shippedStages() {
    const std::regex name("(Stage|Trophy)_([0-9]+)");
    // Sorted by the trophy flag, then the number, so false puts every Stage before every Trophy
    // and numbers compare by value: Stage_2 comes before Stage_10, which plain text order would
    // reverse.
    std::vector<std::pair<std::pair<int, int>, std::string>> found;
    for (const auto& entry :
         std::filesystem::directory_iterator(sourceTree() / "Assets" / "Scenes")) {
        std::smatch m;
        // Kept in a named string because the matches in m point into it and are read after
        // regex_match returns.
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && std::regex_match(stem, m, name))
            found.push_back({{m[1] == "Trophy", std::stoi(m[2])}, stem});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> stages;
    for (const auto& f : found) stages.push_back(f.second);
    return stages;
}

// The median over runs of the program's processor time over that of its Box2D steps, both of
// the same headless process flying the stage's flight for 120 s of game time (the result menu
// after the goal included). Negative when the program failed.
double processOverSteps(const std::string& stage, const std::filesystem::path& flight) {
    const std::vector<std::string> args = {
        SKYROTOR_PROGRAM, "--headless", "--scene", stage,        "--input",
        flight.string(),  "--seconds",  "120",     "--data-dir", benchDataDir("stage").string()};
    std::vector<double> ratios;
    for (int run = 0; run < processRuns; ++run) {
        const double ratio = runWithStepClock(args).overSteps();
        // One failed run, or one in which no step was timed, gives up the whole stage rather than
        // taking a median over fewer runs.
        if (ratio < 0) return -1.0;
        ratios.push_back(ratio);
    }
    return percentile(ratios, 0.5);
}

}  // namespace

bool reportStageFigures(const std::vector<std::string>& only) {
    bool measured = true;
    std::printf(
        "| stage | process ÷ Box2D steps | drawn median ms | drawn max ms | load ms | misses |\n"
        "|---|---|---|---|---|---|\n");
    for (const std::string& stage : shippedStages()) {
        if (!only.empty() && std::find(only.begin(), only.end(), stage) == only.end()) continue;
        const std::filesystem::path flight = sourceTree() / "tests" / "runs" / (stage + ".input");
        const double ratio = processOverSteps(stage, flight);
        DrawnRuns runs;
        std::string error;
        // Stops at the first error, which the check below turns into the row's message.
        for (int run = 0; run < drawnRuns && error.empty(); ++run) {
            DrawnFlight drawn;
            if (flyDrawn(stage, flight, drawn, error)) runs.add(std::move(drawn));
        }
        // Checked before any percentile is taken, since a failed stage may have left no drawn run
        // to rank.
        if (ratio < 0 || !error.empty()) {
            std::printf("| %s | not measured: %s | | | | |\n", stage.c_str(),
                        error.empty() ? "the program failed" : error.c_str());
            measured = false;
            continue;
        }
        const double median = percentile(runs.worst.frameMs, 0.5);
        const double slowest = runs.worst.slowestMs, load = percentile(runs.loadMs, 0.5);
        std::string misses;
        // Joins the missed goals with commas. A ratio of 1.6 and a load of 160 ms, with both frame
        // times within their goals, give "process, load"; a figure exactly on its goal is not a
        // miss.
        auto miss = [&](bool missed, const char* what) {
            if (missed) misses += (misses.empty() ? "" : ", ") + std::string(what);
        };
        miss(ratio > processGoal, "process");
        miss(median > medianGoalMs, "median frame");
        miss(slowest > frameBudgetMs, "slowest frame");
        miss(load > loadGoalMs, "load");
        std::printf("| %s | %.2f | %.2f | %.2f (%s) | %.1f | %s |\n", stage.c_str(), ratio, median,
                    slowest, runs.worst.slowestCause.c_str(), load,
                    misses.empty() ? "—" : misses.c_str());
        // Sends each row out as soon as it is done, even when stdout is a fully buffered file or
        // pipe.
        std::fflush(stdout);
    }
    std::printf(
        "goals: process ÷ Box2D steps ≤ %.1f, drawn median ≤ %.0f ms and max ≤ %.0f ms, "
        "load ≤ %.0f ms\n",
        processGoal, medianGoalMs, frameBudgetMs, loadGoalMs);
    return measured;
}
