#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/input/InputScript.h"

namespace platform {

class Input;
struct ControlPress;

// Writes down what an Input is fed, frame by frame, as an InputScript that feeds the same input
// again (docs/input-script.md, "Recording"). Attached with Input::setRecorder, it hears every
// feeding call that changes the input (a move to where the finger already is, or a lift of a
// finger that is not down, changes nothing and is left out); focus changes do not pass through
// Input, so the host that hears them calls focusChanged. Several moves of one finger, screen
// sizes or tilts in a row within a frame keep only the last, which is all the frame can read.
class InputRecorder {
public:
    // Starts with `input` as it is now: frame 1 opens with its screen size, and with its tilt
    // when that is not the flat (0, 0, -1) every script starts from.
    explicit InputRecorder(const Input& input);

    // What is fed from now on belongs to `frame` (1: the first frame). Call it before the
    // frame's events arrive; an earlier frame than the current one is ignored.
    void beginFrame(std::int64_t frame);
    std::int64_t frame() const { return frame_; }

    // Called by Input.
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    void fingerCancel(int fingerId);
    void acceleration(Vec3 acceleration);
    void screenSize(int width, int height);
    void backPressed();
    void controlPressed(const ControlPress& press);
    // Called by the host when the game leaves the foreground (false) or comes back.
    void focusChanged(bool hasFocus);

    // The recording of frames 1 to `lastFrame`: what was fed for a frame that never ran (the
    // events of the pump that closed the window) is left out.
    InputScript script(std::int64_t lastFrame) const;

private:
    // A new event of this frame, or the frame's last one when it is of the same action (and
    // finger) and `merge` says a later one replaces it.
    InputScript::Event& add(InputScript::Action action, int fingerId = 0, bool merge = false);

    std::vector<InputScript::Event> events_;
    std::int64_t frame_ = 1;
};

}  // namespace platform
