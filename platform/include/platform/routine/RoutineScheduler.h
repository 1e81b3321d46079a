#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace platform {

// Runs the engine's timed routines. Each routine has an owner (its component, as an opaque
// pointer); stopping an owner's routines destroys their coroutine frames, so nothing ever
// resumes into a destroyed object. A routine stopped while it runs is destroyed as soon as it
// next suspends.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. The handle is empty when it finished at once.
    RoutineHandle start(Routine routine, const void* owner);
    void stop(RoutineHandle handle);
    void stopAllOwnedBy(const void* owner);
    bool isRunning(RoutineHandle handle) const { return entries_.count(handle.id) != 0; }
    std::size_t count() const { return entries_.size(); }

    // Frame loop side: resume the routines whose wait is over.
    void resumePhysicsStepWaiters();
    void resumeFrameWaiters();

    // Called by RoutineWait when a routine suspends.
    void park(std::uint64_t id, WaitKind kind, double seconds);

private:
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        WaitKind kind = WaitKind::NextFrame;
        double due = 0.0;
        bool cancelled = false;
        bool running = false;
    };

    void resume(std::uint64_t id);
    void destroy(std::uint64_t id);
    void resumeList(std::vector<std::uint64_t>& list, bool frameList);

    const Time& time_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint64_t> physicsWaiters_;
    std::vector<std::uint64_t> frameWaiters_;  // next frame, scaled and real seconds, in order
};

}  // namespace platform
