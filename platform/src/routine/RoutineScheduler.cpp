/*
 * Runs coroutines that pause on a wait and are resumed by the matching pass. start() records the
 * coroutine and runs it at once; each wait it reaches calls park(), which files its id in the
 * physics or the frame list. resumePhysicsStepWaiters() and resumeFrameWaiters() then go through
 * those lists and resume what is ready. The entries own the coroutine frames, while the lists hold
 * bare ids that may outlive their entry.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

namespace platform {

void RoutineWait::await_suspend(Routine::Handle handle) const {
    Routine::promise_type& promise = handle.promise();
    promise.scheduler->park(promise.id, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, entry] : entries_) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Routine routine, const void* owner) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    std::uint64_t id = nextId_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    // The entry must exist before resume(), because the first wait reaches park(), which looks the
    // id up with at().
    entries_.emplace(id, Entry{handle, owner});
    resume(id);
    // A routine that ends before its first wait is already destroyed here, so the caller gets an
    // empty handle.
    return isRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::park(std::uint64_t id, WaitKind kind, double seconds) {
    Entry& entry = entries_.at(id);
    entry.kind = kind;
    switch (kind) {
        case WaitKind::NextPhysicsStep:
            physicsWaiters_.push_back(id);
            return;
        case WaitKind::NextFrame:
            entry.due = 0.0;
            break;
        case WaitKind::ScaledSeconds:
            // With time() at 2.0 and seconds at 0.5, due is 2.5, and the first frame pass at or
            // after 2.5 resumes it.
            entry.due = time_.time() + seconds;
            break;
        case WaitKind::RealSeconds:
            entry.due = time_.realTime() + seconds;
            break;
    }
    frameWaiters_.push_back(id);
}

void RoutineScheduler::resume(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::Handle handle = it->second.handle;
    // While this is set, stop() only marks the entry, since destroying a coroutine frame that is
    // executing is undefined behaviour.
    it->second.running = true;
    handle.resume();
    // The entry may have been stopped (and marked) while it ran; the map may have grown.
    Entry& entry = entries_.at(id);
    entry.running = false;
    if (handle.done() || entry.cancelled) destroy(id);
}

void RoutineScheduler::destroy(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::Handle handle = it->second.handle;
    // The entry goes first, so destructors run by handle.destroy() that call back into the
    // scheduler no longer find this id.
    entries_.erase(it);
    // Waiter lists may still name the id; they skip ids without an entry.
    handle.destroy();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    if (it->second.running) {
        it->second.cancelled = true;
        return;
    }
    destroy(handle.id);
}

void RoutineScheduler::stopAllOwnedBy(const void* owner) {
    std::vector<std::uint64_t> owned;
    for (const auto& [id, entry] : entries_)
        if (entry.owner == owner) owned.push_back(id);
    // Ids are collected first because stop() can erase from entries_, which would invalidate the
    // loop's iterator.
    for (std::uint64_t id : owned) stop({id});
}

void RoutineScheduler::resumeList(std::vector<std::uint64_t>& list, bool frameList) {
    // Routines that wait again while this pass runs go to the next pass.
    std::vector<std::uint64_t> pass;
    pass.swap(list);
    for (std::size_t i = 0; i < pass.size(); ++i) {
        std::uint64_t id = pass[i];
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        const Entry& entry = it->second;
        bool ready = true;
        if (frameList) {
            if (entry.kind == WaitKind::ScaledSeconds) ready = time_.time() >= entry.due;
            if (entry.kind == WaitKind::RealSeconds) ready = time_.realTime() >= entry.due;
        }
        if (ready) {
            resume(id);
        } else {
            // Not due yet, so the id joins the next pass and keeps its due time.
            list.push_back(id);
        }
    }
}

void RoutineScheduler::resumePhysicsStepWaiters() {
    resumeList(physicsWaiters_, false);
}

void RoutineScheduler::resumeFrameWaiters() {
    resumeList(frameWaiters_, true);
}

}  // namespace platform
