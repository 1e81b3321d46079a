#pragma once

#include <string>
#include <vector>

// Runs the game's own program headless, as a whole process, for every committed hand-made
// flight: the flight's 120 s against a start that plays one frame and exits, in alternating
// pairs, and prints the median ratio of their processor times (the start-up share of the run)
// and of the flight's processor time over its Box2D steps', with the worst flight's last.
void reportStartupShares();

// User plus system seconds of one run of a program (its output thrown away), with `extraEnv`
// ("NAME=value") set in place of those names in the rest of the environment; a negative number
// when it failed.
double processSeconds(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {});

// A stage's whole process may take at most this many times its Box2D steps.
constexpr double processGoal = 1.5;

// One run of the game's program with bench/StepClock.cpp loaded in front of Box2D's library.
struct StepTimedRun {
    double processSeconds = -1;  // negative when the program failed
    double stepSeconds = -1;     // its Box2D steps alone; negative when none was timed
    // The process over its Box2D steps; negative when either is missing.
    double overSteps() const {
        return processSeconds > 0 && stepSeconds > 0 ? processSeconds / stepSeconds : -1;
    }
};
StepTimedRun runWithStepClock(const std::vector<std::string>& args);
