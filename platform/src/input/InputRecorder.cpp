/*
 * Turns the events Input passes on into a list of script events stamped with the current frame.
 * beginFrame sets the stamp, the event methods go through add, and script copies the list out as
 * an InputScript. The stamp never goes back, and the early stop in script depends on that order.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/Input.h"

namespace platform {

InputRecorder::InputRecorder(const Input& input) {
    screenSize(input.screenWidth(), input.screenHeight());
    // The tilt at the start is written only when it differs from (0, 0, -1); the screen size is
    // written regardless.
    if (!(input.acceleration() == Vec3(0.0f, 0.0f, -1.0f))) acceleration(input.acceleration());
}

void InputRecorder::beginFrame(std::int64_t frame) {
    if (frame > frame_) frame_ = frame;
}

InputScript::Event& InputRecorder::add(InputScript::Action action, int fingerId, bool merge) {
    // Only the newest event can be merged, so the order survives: two moves of finger 3 in frame
    // 10 become one, but a move of finger 4 between them keeps all three.
    if (merge && !events_.empty()) {
        InputScript::Event& last = events_.back();
        if (last.frame == frame_ && last.action == action && last.fingerId == fingerId) return last;
    }
    InputScript::Event& event = events_.emplace_back();
    event.frame = frame_;
    event.action = action;
    event.fingerId = fingerId;
    return event;
}

void InputRecorder::fingerDown(int fingerId, Vec2 position) {
    add(InputScript::Action::Down, fingerId).position = position;
}

void InputRecorder::fingerMove(int fingerId, Vec2 position) {
    add(InputScript::Action::Move, fingerId, true).position = position;
}

void InputRecorder::fingerUp(int fingerId, Vec2 position) {
    add(InputScript::Action::Up, fingerId).position = position;
}

void InputRecorder::fingerCancel(int fingerId) {
    add(InputScript::Action::Cancel, fingerId);
}

void InputRecorder::acceleration(Vec3 acceleration) {
    add(InputScript::Action::Tilt, 0, true).acceleration = acceleration;
}

void InputRecorder::screenSize(int width, int height) {
    InputScript::Event& e = add(InputScript::Action::Screen, 0, true);
    e.width = width;
    e.height = height;
}

void InputRecorder::backPressed() {
    add(InputScript::Action::Back);
}

void InputRecorder::controlPressed(const ControlPress& press) {
    InputScript::Event& e =
        add(press.gamepad ? InputScript::Action::Button : InputScript::Action::Key);
    e.control = press.name;
}

void InputRecorder::focusChanged(bool hasFocus) {
    add(InputScript::Action::Focus).hasFocus = hasFocus;
}

InputScript InputRecorder::script(std::int64_t lastFrame) const {
    InputScript script;
    for (const InputScript::Event& e : events_) {
        if (e.frame > lastFrame) break;
        script.add(e);
    }
    return script;
}

}  // namespace platform
