/*
 * Prints times elapsed since main began, with the switch read from the environment once, in the
 * constructor, so a later change to the variable has no effect.
 */
#include "host/StartupLog.h"

#include <cstdio>
#include <cstdlib>

namespace host {

StartupLog::StartupLog(Clock::time_point mainStarted)
    : mainStarted_(mainStarted), active_(std::getenv("SKYROTOR_STARTUP_TIMES") != nullptr) {}

double StartupLog::millisecondsSinceMain(Clock::time_point at) const {
    return std::chrono::duration<double, std::milli>(at - mainStarted_).count();
}

void StartupLog::mark(const char* what) {
    if (!active_) return;
    std::fprintf(stderr, "skyrotor: startup: %s at %.2f ms\n", what,
                 millisecondsSinceMain(Clock::now()));
}

void StartupLog::firstFrameShown() {
    if (!active_ || shown_) return;
    shown_ = true;
    // One reading serves both figures, so they describe the same instant.
    Clock::time_point now = Clock::now();
    double monotonic = std::chrono::duration<double>(now.time_since_epoch()).count();
    std::fprintf(stderr, "skyrotor: startup: first frame shown at %.2f ms (monotonic %.6f s)\n",
                 millisecondsSinceMain(now), monotonic);
}

}  // namespace host
