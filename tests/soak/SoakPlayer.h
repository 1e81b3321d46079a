#pragma once

#include <cstdint>

#include "platform/app/Random.h"
#include "platform/core/Vec2.h"

namespace platform {
class Engine;
}

// A restless player for long unattended runs: holds and lifts the lift thumb on the right of the
// screen, drags the stick thumb on the left, taps anywhere (menus, buttons, the stage), tips the
// phone, presses the back key and presses it again a little later, sends the game to the
// background and brings it back, and now and then retries by reloading the scene. Everything
// comes from one seed, so a run that finds a fault is played again exactly.
class SoakPlayer {
public:
    struct Counts {
        std::int64_t lifts = 0;
        std::int64_t drags = 0;
        std::int64_t taps = 0;
        std::int64_t tilts = 0;
        std::int64_t backs = 0;
        std::int64_t focusLosses = 0;
        std::int64_t retries = 0;
    };

    SoakPlayer(std::uint64_t seed, int screenWidth, int screenHeight);

    // What the player does just before `frame` (1: the first) runs: touches, tilt and the back
    // key go into the engine's input, focus changes to its listeners, a retry is a scene load
    // request of the current scene.
    void play(platform::Engine& engine, std::int64_t frame);

    // The game started again (after a quit): nothing is held in the new one, and it has the
    // focus. The player's habits and numbers go on.
    void restart();

    const Counts& counts() const { return counts_; }
    bool inFocus() const { return inFocus_; }

private:
    struct Thumb {
        int finger;
        bool down = false;
        std::int64_t nextChange = 0;
        platform::Vec2 position;
    };

    // How a holding thumb behaves: where it lands (fractions of the screen), how far it wanders
    // per frame and how often, and how long it holds and rests (frames).
    struct Habits {
        float x0, y0, x1, y1;
        platform::Vec2 wander;
        float wanderChance;  // 1: every frame
        int holdMin, holdMax, restMin, restMax;
    };
    void playHolding(platform::Engine& engine, std::int64_t frame, Thumb& thumb,
                     const Habits& habits, std::int64_t& presses);
    void playTap(platform::Engine& engine, std::int64_t frame);
    void playFocus(platform::Engine& engine, std::int64_t frame);
    void liftAll(platform::Engine& engine);
    std::int64_t after(std::int64_t frame, int minFrames, int maxFrames);
    platform::Vec2 pointIn(float x0, float y0, float x1, float y1);

    platform::Random random_;
    float width_;
    float height_;
    Thumb lift_{0, false, 0, {}};
    Thumb stick_{1, false, 0, {}};
    Thumb tap_{2, false, 0, {}};
    std::int64_t nextTilt_ = 0;
    std::int64_t nextBack_ = 0;
    std::int64_t secondBack_ = -1;
    std::int64_t nextFocusChange_ = 0;
    std::int64_t nextRetry_ = 0;
    bool inFocus_ = true;
    bool started_ = false;
    Counts counts_;
};
