#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. Game code only reads them; the engine advances them once per frame.
// Scaled time stops at time scale 0; real time always runs. All values are seconds.
class Time {
public:
    static constexpr float fixedStep = 0.02f;  // one physics step

    // Scaled frame time; inside a physics step it is the fixed step (scaled steps never run at
    // time scale 0, so there it is 0 only outside of them).
    float deltaTime() const { return inPhysicsStep_ ? fixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since the engine started (advanced at the start of each frame).
    double time() const { return time_; }
    // Unscaled seconds since the engine started.
    double realTime() const { return realTime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    // Negative scales are taken as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    // A wish for the host's pacing; the headless runner ignores it and uses its fixed frame time.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Engine side.
    void beginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = unscaledSeconds * timeScale_;
        time_ += deltaTime_;
        realTime_ += unscaledSeconds;
        ++frameCount_;
    }
    void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace platform
