#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class RoutineScheduler;

// Identifies a started routine; empty (0) when none runs. Stop it through its owner.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The return type of a timed routine: a coroutine that co_awaits nextFrame(), nextPhysicsStep(),
// seconds(s) or realSeconds(s). A Routine does nothing until it is started by a component
// (Component::startRoutine), which hands it to the engine's scheduler.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The scheduler destroys finished frames, so a routine never outlives its entry.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code never throws; a throw out of a routine is a programming error.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WaitKind { NextFrame, NextPhysicsStep, ScaledSeconds, RealSeconds };

// What a routine co_awaits. Only usable inside a Routine.
struct RoutineWait {
    WaitKind kind;
    double seconds = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
inline RoutineWait nextFrame() {
    return {WaitKind::NextFrame};
}
// Resumes after the world step of the next physics step, with its contact callbacks done.
inline RoutineWait nextPhysicsStep() {
    return {WaitKind::NextPhysicsStep};
}
// Resumes in the first frame whose scaled clock has reached the wait's start plus s.
inline RoutineWait seconds(double s) {
    return {WaitKind::ScaledSeconds, s};
}
// The same on the unscaled clock: it runs on while the game is paused.
inline RoutineWait realSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}

}  // namespace platform
