#include "SoakPlayer.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace {

// Frames at the headless runner's 30 per second.
constexpr int second = 30;
constexpr int minute = 60 * second;

}  // namespace

SoakPlayer::SoakPlayer(std::uint64_t seed, int screenWidth, int screenHeight)
    : random_(seed), width_(float(screenWidth)), height_(float(screenHeight)) {}

std::int64_t SoakPlayer::after(std::int64_t frame, int minFrames, int maxFrames) {
    return frame + random_.rangeInt(minFrames, maxFrames);
}

platform::Vec2 SoakPlayer::pointIn(float x0, float y0, float x1, float y1) {
    return {random_.range(x0 * width_, x1 * width_), random_.range(y0 * height_, y1 * height_)};
}

void SoakPlayer::play(platform::Engine& engine, std::int64_t frame) {
    if (!started_) {
        started_ = true;
        lift_.nextChange = after(frame, 0, 2 * second);
        stick_.nextChange = after(frame, 0, 4 * second);
        tap_.nextChange = after(frame, 2 * second, 20 * second);
        nextTilt_ = after(frame, 0, 10 * second);
        nextBack_ = after(frame, 20 * second, 90 * second);
        nextFocusChange_ = after(frame, 2 * minute, 6 * minute);
        nextRetry_ = after(frame, 40 * second, 3 * minute);
    }
    playFocus(engine, frame);
    // In the background the game gets no touches, no tilt and no key.
    if (!inFocus_) return;

    // The lift thumb holds on the right with small slips; the stick thumb drags on the left and
    // sometimes strays off its side of the screen.
    static constexpr Habits lift{0.6f, 0.05f, 0.97f,      0.6f, {6.0f, 6.0f},
                                 0.1f, 2,     4 * second, 1,    2 * second};
    static constexpr Habits stick{0.05f, 0.05f, 0.4f,       0.6f, {25.0f, 10.0f},
                                  1.0f,  10,    6 * second, 5,    4 * second};
    playHolding(engine, frame, lift_, lift, counts_.lifts);
    playHolding(engine, frame, stick_, stick, counts_.drags);
    playTap(engine, frame);
    platform::Input& input = engine.input();
    if (frame >= nextTilt_) {
        nextTilt_ = after(frame, 1 * second, 10 * second);
        const float x = random_.range(-0.6f, 0.6f), y = random_.range(-0.6f, 0.6f);
        input.setAcceleration({x, y, -std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y))});
        ++counts_.tilts;
    }
    // A back press opens the pause menu on a stage; most players press it again to go on.
    if (frame >= nextBack_ || frame == secondBack_) {
        input.pressBack();
        ++counts_.backs;
        if (frame >= nextBack_) {
            nextBack_ = after(frame, 20 * second, 90 * second);
            secondBack_ = random_.value() < 0.8f ? after(frame, 1 * second, 8 * second) : -1;
        }
    }
    // A retry is a fresh start of the stage, which the game's menus never begin while paused.
    if (frame >= nextRetry_ && engine.scene() && engine.time().timeScale() != 0.0f) {
        nextRetry_ = after(frame, 40 * second, 3 * minute);
        engine.loadScene(engine.scene()->name());
        ++counts_.retries;
    }
}

void SoakPlayer::playHolding(platform::Engine& engine, std::int64_t frame, Thumb& thumb,
                             const Habits& habits, std::int64_t& presses) {
    if (frame < thumb.nextChange) {
        if (thumb.down && (habits.wanderChance >= 1.0f || random_.value() < habits.wanderChance)) {
            thumb.position =
                thumb.position + platform::Vec2{random_.range(-habits.wander.x, habits.wander.x),
                                                random_.range(-habits.wander.y, habits.wander.y)};
            engine.input().fingerMove(thumb.finger, thumb.position);
        }
        return;
    }
    if (thumb.down) {
        engine.input().fingerUp(thumb.finger, thumb.position);
        thumb.nextChange = after(frame, habits.restMin, habits.restMax);
    } else {
        thumb.position = pointIn(habits.x0, habits.y0, habits.x1, habits.y1);
        engine.input().fingerDown(thumb.finger, thumb.position);
        thumb.nextChange = after(frame, habits.holdMin, habits.holdMax);
        ++presses;
    }
    thumb.down = !thumb.down;
}

void SoakPlayer::playTap(platform::Engine& engine, std::int64_t frame) {
    if (frame < tap_.nextChange) return;
    if (tap_.down) {
        engine.input().fingerUp(tap_.finger, tap_.position);
        tap_.nextChange = after(frame, 1 * second, 20 * second);
    } else {
        tap_.position = pointIn(0.0f, 0.0f, 1.0f, 1.0f);
        engine.input().fingerDown(tap_.finger, tap_.position);
        // Mostly quick taps, sometimes lifted in the frame it touched.
        tap_.nextChange = after(frame, 0, 4);
        ++counts_.taps;
    }
    tap_.down = !tap_.down;
}

void SoakPlayer::playFocus(platform::Engine& engine, std::int64_t frame) {
    if (frame < nextFocusChange_) return;
    inFocus_ = !inFocus_;
    if (inFocus_) {
        nextFocusChange_ = after(frame, 2 * minute, 6 * minute);
        // Back from the background the pause menu is open; the back key goes on.
        secondBack_ = after(frame, 1 * second, 3 * second);
    } else {
        // A phone takes the touches away before the game hears that it lost the focus.
        liftAll(engine);
        nextFocusChange_ = after(frame, 1 * second, 30 * second);
        ++counts_.focusLosses;
    }
    engine.notifyFocusChanged(inFocus_);
}

void SoakPlayer::restart() {
    for (Thumb* thumb : {&lift_, &stick_, &tap_}) {
        thumb->down = false;
        thumb->nextChange = 0;
    }
    secondBack_ = -1;
    inFocus_ = true;
}

void SoakPlayer::liftAll(platform::Engine& engine) {
    for (Thumb* thumb : {&lift_, &stick_, &tap_}) {
        if (thumb->down) engine.input().fingerCancel(thumb->finger);
        thumb->down = false;
        thumb->nextChange = 0;
    }
}
