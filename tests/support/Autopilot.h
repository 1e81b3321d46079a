#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/InputScript.h"

namespace support {

class Harness;

// Flies a stage's character through waypoints the way a player would, with the two thumbs: a
// right-hand touch held for lift (pressed and lifted frame by frame) and a left-hand stick whose
// horizontal travel asks for a share of the air steering. Every touch it makes is recorded, so a
// good flight can be saved as an input script and replayed without it.
class Autopilot {
public:
    // A point to fly through; with a hold, the pilot stays near it for that many seconds (say,
    // until a train has passed) before it heads for the next.
    struct Waypoint {
        float x = 0, y = 0;
        float hold = 0;
    };
    struct Result {
        bool reachedGoal = false;
        int frames = 0;  // frames run until the goal was reached (or the limit)
        std::string failure;
    };

    Autopilot(Harness& harness, std::vector<Waypoint> waypoints);

    // A route file: a waypoint a line, "x y" or "x y hold SECONDS"; "#" starts a comment. On a
    // mistake, no waypoints and `error` naming the file and line.
    static std::vector<Waypoint> readRoute(const std::string& path, std::string& error);

    // Runs frames until the goal is reached, the character dies or `maxFrames` pass.
    Result fly(int maxFrames);
    const platform::InputScript& recording() const { return recording_; }

    // Screen points of the two thumbs on the default 1920 x 1080 screen.
    static constexpr float leftX = 420.0f, leftY = 300.0f;
    static constexpr float rightX = 1560.0f, rightY = 300.0f;

private:
    void record(platform::InputScript::Action action, int finger, platform::Vec2 p);
    void down(int finger, platform::Vec2 p);
    void move(int finger, platform::Vec2 p);
    void up(int finger, platform::Vec2 p);
    std::int64_t nextFrame() const;

    Harness& harness_;
    std::vector<Waypoint> waypoints_;
    std::size_t next_ = 0;
    std::int64_t holdUntil_ = -1;  // the frame the current waypoint's hold ends, once reached
    platform::InputScript recording_;
    bool liftDown_ = false;
    bool stickDown_ = false;
    float stickOffset_ = 0.0f;
};

}  // namespace support
