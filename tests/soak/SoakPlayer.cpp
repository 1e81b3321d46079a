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

    playLift(engine, frame);
    playStick(engine, frame);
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

void SoakPlayer::playLift(platform::Engine& engine, std::int64_t frame) {
    if (frame < lift_.nextChange) {
        if (lift_.down && random_.value() < 0.1f) {
            lift_.position = lift_.position +
                             platform::Vec2{random_.range(-6.0f, 6.0f), random_.range(-6.0f, 6.0f)};
            engine.input().fingerMove(lift_.finger, lift_.position);
        }
        return;
    }
    if (lift_.down) {
        engine.input().fingerUp(lift_.finger, lift_.position);
        lift_.nextChange = after(frame, 1, 2 * second);
    } else {
        lift_.position = pointIn(0.6f, 0.05f, 0.97f, 0.6f);
        engine.input().fingerDown(lift_.finger, lift_.position);
        lift_.nextChange = after(frame, 2, 4 * second);
        ++counts_.lifts;
    }
    lift_.down = !lift_.down;
}

void SoakPlayer::playStick(platform::Engine& engine, std::int64_t frame) {
    if (frame < stick_.nextChange) {
        if (stick_.down) {
            // A thumb that wanders and sometimes strays off its side of the screen.
            stick_.position = stick_.position + platform::Vec2{random_.range(-25.0f, 25.0f),
                                                               random_.range(-10.0f, 10.0f)};
            engine.input().fingerMove(stick_.finger, stick_.position);
        }
        return;
    }
    if (stick_.down) {
        engine.input().fingerUp(stick_.finger, stick_.position);
        stick_.nextChange = after(frame, 5, 4 * second);
    } else {
        stick_.position = pointIn(0.05f, 0.05f, 0.4f, 0.6f);
        engine.input().fingerDown(stick_.finger, stick_.position);
        stick_.nextChange = after(frame, 10, 6 * second);
        ++counts_.drags;
    }
    stick_.down = !stick_.down;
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

void SoakPlayer::liftAll(platform::Engine& engine) {
    for (Thumb* thumb : {&lift_, &stick_, &tap_}) {
        if (thumb->down) engine.input().fingerCancel(thumb->finger);
        thumb->down = false;
        thumb->nextChange = 0;
    }
}
