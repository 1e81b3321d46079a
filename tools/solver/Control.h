#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace solver {

// What the two thumbs do during one frame: the right thumb gives lift or not, the left holds the
// stick at one of a few horizontal travels.
struct Control {
    std::uint8_t lift = 0;
    std::int8_t stick = 0;  // travel in steps of stickStep pixels, -stickSteps..stickSteps

    static constexpr int stickSteps = 2;
    static constexpr float stickStep = 75.0f;  // two steps ask for full steering

    friend bool operator==(Control, Control) = default;
};

// A run from the frame the character first takes control: one Control a frame. The touches it
// makes are the autopilot's (tests/support/Autopilot.h): the stick finger goes down on the first
// frame and moves from the next, the lift finger goes down and up as the lift changes.
class Timeline {
public:
    static constexpr int stickFinger = 0;
    static constexpr int liftFinger = 1;

    Timeline() = default;
    explicit Timeline(std::int64_t firstFrame) : firstFrame_(firstFrame) {}

    std::int64_t firstFrame() const { return firstFrame_; }
    std::int64_t endFrame() const { return firstFrame_ + std::int64_t(controls_.size()); }
    const std::vector<Control>& controls() const { return controls_; }
    void push(Control c) { controls_.push_back(c); }
    void append(const Timeline& more) {
        controls_.insert(controls_.end(), more.controls_.begin(), more.controls_.end());
    }

    // The touch events of the run's frame `index` (0: the first), played on `frame`, going from
    // the control of the frame before to `now`.
    static void events(std::int64_t frame, std::size_t index, Control before, Control now,
                       const std::function<void(const platform::InputScript::Event&)>& out);

    // The whole run as an input script: the screen line, the touches, and the lift and stick let
    // go on `releaseFrame` (0: held to the end).
    platform::InputScript script(std::int64_t releaseFrame) const;

private:
    std::int64_t firstFrame_ = 1;
    std::vector<Control> controls_;
};

}  // namespace solver
