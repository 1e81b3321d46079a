#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/Autopilot.h"
#include "support/Harness.h"

// Not a check: scripts/solver-trials --record flies a trial stage's route by autopilot and writes
// the flight as the stage's known run. SKYROTOR_TRIAL_SCENE is the generated scene file,
// SKYROTOR_TRIAL_ROUTE its route and SKYROTOR_TRIAL_OUT the input script to write.
TEST(SolverTrialRecorder, FliesARouteWhenAsked) {
    const char* scene = std::getenv("SKYROTOR_TRIAL_SCENE");
    const char* route = std::getenv("SKYROTOR_TRIAL_ROUTE");
    const char* out = std::getenv("SKYROTOR_TRIAL_OUT");
    if (!scene || !route || !out) GTEST_SKIP() << "run by scripts/solver-trials --record";
    std::string error;
    const auto waypoints = support::Autopilot::readRoute(route, error);
    ASSERT_TRUE(error.empty()) << error;
    std::ifstream in(scene);
    ASSERT_TRUE(in) << scene << ": cannot be read";
    std::stringstream text;
    text << in.rdbuf();

    support::Harness harness;
    ASSERT_TRUE(harness.loadSceneText(text.str(), "Trial")) << harness.lastError();
    support::Autopilot pilot(harness, waypoints);
    const support::Autopilot::Result result = pilot.fly(110 * 30);
    // A failed flight is written too, to be looked at.
    std::ofstream(out) << "# known run: autopilot flight, "
                       << (result.reachedGoal ? "goal" : "failed") << " at frame " << result.frames
                       << "\n"
                       << pilot.recording().toText();
    ASSERT_TRUE(result.reachedGoal) << result.failure;
}
