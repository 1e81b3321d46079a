#include "Control.h"

namespace solver {

namespace {

using Event = platform::InputScript::Event;
using Action = platform::InputScript::Action;

constexpr float kStickX = 420.0f, kStickY = 300.0f;
constexpr float kLiftX = 1560.0f, kLiftY = 300.0f;
// A little vertical travel keeps a centred stick outside the dead zone, so it reads "no
// steering" instead of keeping the last direction.
constexpr float kStickLean = 20.0f;

Event touch(std::int64_t frame, Action action, int finger, float x, float y) {
    Event e;
    e.frame = frame;
    e.action = action;
    e.fingerId = finger;
    e.position = {x, y};
    return e;
}

float stickX(Control c) {
    return kStickX + float(c.stick) * Control::stickStep;
}

}  // namespace

void Timeline::events(std::int64_t frame, std::size_t index, Control before, Control now,
                      const std::function<void(const Event&)>& out) {
    if (index == 0) {
        out(touch(frame, Action::Down, stickFinger, kStickX, kStickY));
        if (now.lift) out(touch(frame, Action::Down, liftFinger, kLiftX, kLiftY));
        return;
    }
    if (now.lift && !before.lift) out(touch(frame, Action::Down, liftFinger, kLiftX, kLiftY));
    if (!now.lift && before.lift) out(touch(frame, Action::Up, liftFinger, kLiftX, kLiftY));
    // The stick's first move comes on the second frame, so that its press point is the centre.
    if (now.stick != before.stick || index == 1)
        out(touch(frame, Action::Move, stickFinger, stickX(now), kStickY + kStickLean));
}

platform::InputScript Timeline::script(std::int64_t releaseFrame) const {
    platform::InputScript s;
    Event screen;
    screen.frame = 1;
    screen.action = Action::Screen;
    screen.width = 1920;
    screen.height = 1080;
    s.add(screen);
    auto add = [&](const Event& e) { s.add(e); };
    Control before;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const std::int64_t frame = firstFrame_ + std::int64_t(i);
        events(frame, i, before, controls_[i], add);
        before = controls_[i];
    }
    if (releaseFrame > 0 && !controls_.empty()) {
        if (before.lift) s.add(touch(releaseFrame, Action::Up, liftFinger, kLiftX, kLiftY));
        s.add(touch(releaseFrame, Action::Up, stickFinger, stickX(before), kStickY + kStickLean));
    }
    return s;
}

}  // namespace solver
