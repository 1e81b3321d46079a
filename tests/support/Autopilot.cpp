/*
 * Steers by feedback: once the character can be controlled, fly() reads the body's position and
 * velocity each frame, works out the speeds wanted towards the current waypoint and turns them
 * into touches, finger 1 for lift and finger 0 for the stick. down(), move() and up() give each
 * touch to the harness and record the same event under the coming frame's number, so a touch must
 * be made before the step that is to see it. The waypoint index and the thumbs' state live in the
 * object and are not reset between calls.
 */
#include "support/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Clear.h"
#include "PlayerControl.h"
#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace support {

namespace {

// Steering and lift gains found by trial on the shipped character; the flight only has to be
// safe, not fast.
constexpr float kCruise = 4.0f;       // m/s along the route
constexpr float kClimb = 2.6f;        // m/s up or down at most
constexpr float kReach = 1.2f;        // m: a waypoint closer than this is passed
constexpr float kStickFull = 150.0f;  // px of thumb travel that asks for full steering

}  // namespace

Autopilot::Autopilot(Harness& harness, std::vector<Waypoint> waypoints)
    : harness_(harness), waypoints_(std::move(waypoints)) {
    platform::InputScript::Event screen;
    screen.frame = 1;
    screen.action = platform::InputScript::Action::Screen;
    screen.width = 1920;
    screen.height = 1080;
    recording_.add(screen);
}

// frameCount() counts the frames already run, and input given now belongs to the next: after 41
// frames a touch is recorded for frame 42.
std::int64_t Autopilot::nextFrame() const {
    return harness_.engine().time().frameCount() + 1;
}

void Autopilot::record(platform::InputScript::Action action, int finger, platform::Vec2 p) {
    platform::InputScript::Event event;
    event.frame = nextFrame();
    event.action = action;
    event.fingerId = finger;
    event.position = p;
    recording_.add(event);
}

void Autopilot::down(int finger, platform::Vec2 p) {
    harness_.touchDown(finger, p);
    record(platform::InputScript::Action::Down, finger, p);
}

void Autopilot::move(int finger, platform::Vec2 p) {
    harness_.touchMove(finger, p);
    record(platform::InputScript::Action::Move, finger, p);
}

void Autopilot::up(int finger, platform::Vec2 p) {
    harness_.touchUp(finger, p);
    record(platform::InputScript::Action::Up, finger, p);
}

Autopilot::Result Autopilot::fly(int maxFrames) {
    Result result;
    auto* control = harness_.findComponent<PlayerControl>();
    auto* goal = harness_.findComponent<Clear>();
    if (!control || !goal) {
        result.failure = "no character or goal in the scene";
        return result;
    }
    auto* body = control->object().getComponent<platform::Body>();
    // A MovePossible of 0 counts as death only after control has been enabled once, so its value
    // during the opening is ignored.
    bool started = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (goal->GameClear) {
            result.reachedGoal = true;
            result.frames = int(harness_.engine().time().frameCount());
            // The thumbs are lifted and one more step is run, so that the recording ends with no
            // finger held; `frames` was taken before that step.
            if (liftDown_) up(1, {rightX, rightY});
            if (stickDown_) up(0, {leftX + stickOffset_, leftY + 20.0f});
            harness_.step();
            return result;
        }
        if (started && goal->MovePossible == 0) {
            result.failure = "the character died near (" + std::to_string(body->position().x) +
                             ", " + std::to_string(body->position().y) + ") heading for waypoint " +
                             std::to_string(next_);
            return result;
        }
        // Touches before the camera's opening hands over control would be lost.
        if (control->enabled()) {
            started = true;
            platform::Vec2 p = body->position();
            platform::Vec2 v = body->velocity();
            const std::int64_t now = harness_.engine().time().frameCount();
            auto at = [&](std::size_t i) {
                return platform::Vec2{waypoints_[i].x, waypoints_[i].y};
            };
            // Several close waypoints can be passed in one frame, but next_ stops at the last,
            // which is steered for until the flight ends. A hold starts on first coming within
            // reach, and its clock keeps running if the body drifts away; a hold of 2 s is 60
            // frames at 30 a second.
            while (next_ + 1 < waypoints_.size() && (at(next_) - p).length() < kReach) {
                if (waypoints_[next_].hold > 0.0f) {
                    if (holdUntil_ < 0)
                        holdUntil_ = now + std::int64_t(waypoints_[next_].hold * 30);
                    if (now < holdUntil_) break;
                }
                holdUntil_ = -1;
                ++next_;
            }
            platform::Vec2 w = at(next_);
            platform::Vec2 to = w - p;

            // Lift is only on or off, so height is kept by pressing whenever the body rises slower
            // than wanted: 1 m below the waypoint asks for 2 m/s up, 3 m below for the limit of
            // 2.6.
            float wantVy = std::clamp(2.0f * to.y, -kClimb, kClimb);
            bool lift = v.y < wantVy;
            if (lift && !liftDown_) down(1, {rightX, rightY});
            if (!lift && liftDown_) up(1, {rightX, rightY});
            liftDown_ = lift;

            float wantVx = std::clamp(1.5f * to.x, -kCruise, kCruise);
            // At 4 m left of the waypoint the wanted speed is 4 m/s; a body already doing 2 gets a
            // share of 0.7, which puts the thumb 105 px to the right.
            float share = std::clamp(0.35f * (wantVx - v.x), -1.0f, 1.0f);
            float offset = std::round(share * kStickFull);
            if (!stickDown_) {
                down(0, {leftX, leftY});
                stickDown_ = true;
                stickOffset_ = 0.0f;
            } else if (offset != stickOffset_) {
                // A little vertical travel keeps a centred thumb outside the dead zone, so the
                // stick reads "no steering" instead of keeping the last direction.
                move(0, {leftX + offset, leftY + 20.0f});
                stickOffset_ = offset;
            }
        }
        harness_.step();
    }
    result.frames = int(harness_.engine().time().frameCount());
    result.failure = "the goal was not reached in time";
    return result;
}

std::vector<Autopilot::Waypoint> Autopilot::readRoute(const std::string& path, std::string& error) {
    std::vector<Waypoint> points;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return {};
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line.resize(std::min(line.size(), line.find('#')));
        std::istringstream words(line);
        Waypoint w;
        std::string hold;
        if (!(words >> w.x)) continue;
        // The third word is optional, but if present it has to be "hold" with a number after it:
        // "3 4 hold 2.5" passes, "3 4 wait" and "3 4 hold" do not.
        if (!(words >> w.y) || (words >> hold && (hold != "hold" || !(words >> w.hold)))) {
            error =
                path + ":" + std::to_string(number) + ": expected \"x y\" or \"x y hold SECONDS\"";
            return {};
        }
        points.push_back(w);
    }
    return points;
}

}  // namespace support
