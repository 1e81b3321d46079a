#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Where services put their completions so that they run on the game thread. post() may be
// called from any thread; deliver() is called on the game thread only, once per frame at the
// engine's frame-begin point (docs/frame-loop.md), and runs every item whose time has come, in
// the order of their due times (equal times: the order they were posted). Items posted while
// delivering wait for the next delivery, so a completion never runs inside the call that asked
// for it, even at zero latency. Times are seconds of the clock the owner passes to deliver()
// (the engine's real clock: a paused game still gets its completions).
class CompletionQueue {
public:
    // Runs `item` at the first delivery at or after `due`.
    void post(double due, std::function<void()> item);
    // Runs the items due at `now`; returns how many ran.
    int deliver(double now);
    // Items not yet delivered.
    std::size_t pending() const;
    // Drops every pending item without running it (services being shut down).
    void clear();

private:
    struct Item {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
