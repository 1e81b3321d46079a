/*
 * Turns raw finger, tilt, screen and button events into one steady picture per frame. Event calls
 * between frames only update fingers_ or set a pending press; beginFrame then gives each known
 * finger one phase and fills screenTouches_ and touches_, the second without fingers an overlay
 * has taken. The take calls therefore belong after beginFrame, while those lists are fresh. An
 * attached recorder hears of an event before the state changes, which is how repeated values can
 * be left out.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/input/InputRecorder.h"

namespace platform {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Began";
}

// The pointer goes into fingers_, so it is good only until that vector grows or is compacted. A
// lifted finger is not found.
Input::Finger* Input::finger(int id) {
    auto held = held_.find(id);
    return held == held_.end() ? nullptr : &fingers_[held->second];
}

void Input::fingerDown(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_ && !(f->position == position)) recorder_->fingerDown(fingerId, position);
        f->position = position;  // a repeated press of a held finger is a move
        return;
    }
    if (recorder_) recorder_->fingerDown(fingerId, position);
    held_[fingerId] = fingers_.size();
    // Counts entries, not held fingers: a finger lifted and pressed again within one frame has two
    // entries, so its count is 2.
    ++downCount_[fingerId];
    fingers_.push_back({fingerId, position, position, position});
}

void Input::fingerMove(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_ && !(f->position == position)) recorder_->fingerMove(fingerId, position);
        f->position = position;
    }
}

void Input::fingerUp(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_) recorder_->fingerUp(fingerId, position);
        f->position = position;
        f->lifted = true;
        // The entry stays until beginFrame has reported its end; leaving held_ now lets a new
        // press of the same id start its own entry.
        held_.erase(fingerId);
    }
}

void Input::fingerCancel(int fingerId) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_) recorder_->fingerCancel(fingerId);
        f->lifted = true;
        f->canceled = true;
        held_.erase(fingerId);
    }
}

void Input::setAcceleration(Vec3 acceleration) {
    if (recorder_ && !(acceleration == acceleration_)) recorder_->acceleration(acceleration);
    acceleration_ = acceleration;
}

void Input::setScreenSize(int width, int height) {
    if (recorder_ && (width != screenWidth_ || height != screenHeight_))
        recorder_->screenSize(width, height);
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::setSafeArea(ScreenInsets insets) {
    safeArea_ = {std::max(insets.left, 0.0f), std::max(insets.bottom, 0.0f),
                 std::max(insets.right, 0.0f), std::max(insets.top, 0.0f)};
}

void Input::setControls(VirtualControls controls) {
    controls_ = std::move(controls);
    ++controlsVersion_;
}

void Input::pressControl(ControlPress press) {
    if (recorder_) recorder_->controlPressed(press);
    // A later press in the same frame replaces this one, though the recorder gets both.
    controlPending_ = std::move(press);
}

void Input::pressBack() {
    if (recorder_) recorder_->backPressed();
    backPending_ = true;
}

void Input::beginFrame() {
    backPressed_ = backPending_;
    backPending_ = false;
    controlPressed_ = std::move(controlPending_);
    // Moving from an optional leaves it engaged, so without the reset the same press would be
    // reported again next frame.
    controlPending_.reset();
    // Must come before the loop, or an end already reported would be reported and counted down
    // twice.
    forgetReportedEnds();
    touches_.clear();
    screenTouches_.clear();
    for (Finger& f : fingers_) {
        TouchPhase phase;
        Vec2 position = f.position;
        // A finger pressed at (10, 10) and moved to (30, 10) before this call is Began at (10, 10)
        // now and Moved to (30, 10) next frame, because reportedPosition keeps the press point.
        if (f.isNew) {
            phase = TouchPhase::Began;
            position = f.pressPosition;  // a press lifted within the frame still began here
            f.isNew = false;
        } else if (f.lifted) {
            phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.reportedEnd = true;
            if (--downCount_[f.id] == 0) downCount_.erase(f.id);
        } else if (!(f.position == f.reportedPosition)) {
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        f.reportedPosition = position;
        screenTouches_.push_back({f.id, phase, position});
        if (!f.taken) touches_.push_back({f.id, phase, position});
    }
}

// Fingers whose end was reported last frame are gone now; the rest keep their order.
void Input::forgetReportedEnds() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].reportedEnd) continue;
        if (kept != i) {
            fingers_[kept] = fingers_[i];
            // A lifted finger must not be written back: its id may already belong to a newer
            // press.
            if (!fingers_[kept].lifted) held_[fingers_[kept].id] = kept;
        }
        ++kept;
    }
    fingers_.resize(kept);
}

void Input::takeFinger(int fingerId) {
    takeFingers({fingerId});
}

void Input::takeFingers(const std::vector<int>& fingerIds) {
    const std::unordered_set<int> taken(fingerIds.begin(), fingerIds.end());
    for (Finger& f : fingers_)
        if (taken.count(f.id)) f.taken = true;
    // A finger that begins under the overlay never reaches the game; one the game already
    // follows ends for it as cancelled.
    std::erase_if(touches_, [&](const Touch& t) {
        return t.phase == TouchPhase::Began && taken.count(t.fingerId);
    });
    for (Touch& t : touches_)
        if (taken.count(t.fingerId)) t.phase = TouchPhase::Canceled;
}

void Input::takeAllFingers() {
    std::vector<int> ids;
    ids.reserve(screenTouches_.size());
    for (const Touch& t : screenTouches_) ids.push_back(t.fingerId);
    takeFingers(ids);
}

bool Input::isFingerDown(int fingerId) const {
    // True from the press itself until beginFrame reports the end, so a lifted finger still counts
    // as down in between.
    return downCount_.count(fingerId) != 0;
}

}  // namespace platform
