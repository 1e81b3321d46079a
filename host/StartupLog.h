#pragma once

#include <chrono>

namespace host {

// Start-up timings for the cold-start benchmark (bench/coldstart). Made at the very top of
// main, so its zero is main's first line, a millisecond or two after the kernel started the
// process (the dynamic loader and static constructors come before). Silent unless the
// environment variable SKYROTOR_STARTUP_TIMES is set (to anything); then each mark is a line on
// standard error:
//     skyrotor: startup: <what> at <ms> ms
// and the first frame shown also gives the steady clock's reading (CLOCK_MONOTONIC on Linux),
// which a caller compares with its own clock taken before it started the process:
//     skyrotor: startup: first frame shown at <ms> ms (monotonic <seconds> s)
class StartupLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartupLog(Clock::time_point mainStarted);

    bool active() const { return active_; }
    void mark(const char* what);
    // Only the first call reports.
    void firstFrameShown();

private:
    double millisecondsSinceMain(Clock::time_point at) const;

    Clock::time_point mainStarted_;
    bool active_ = false;
    bool shown_ = false;
};

}  // namespace host
