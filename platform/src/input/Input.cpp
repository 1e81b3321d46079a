/*
 * Gathers finger, tilt, screen and back events as they arrive and turns them into one consistent
 * picture per frame in beginFrame(). Between frames only the latest state of a finger is kept, so
 * several moves become one. screenTouches_ lists every finger, while touches_ leaves out those an
 * overlay has taken. With a recorder attached, each setter reports to it before changing the
 * state, since it compares old and new values to skip repeats.
 */
#include "platform/input/Input.h"

#include <algorithm>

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

// Lifted fingers are passed over although they stay listed until their end is reported. A quick
// new press with the same id therefore gets an entry of its own.
Input::Finger* Input::finger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.lifted) return &f;
    return nullptr;
}

void Input::fingerDown(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_ && !(f->position == position)) recorder_->fingerDown(fingerId, position);
        f->position = position;  // a repeated press of a held finger is a move
        return;
    }
    if (recorder_) recorder_->fingerDown(fingerId, position);
    fingers_.push_back({fingerId, position, position, position});
}

void Input::fingerMove(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_ && !(f->position == position)) recorder_->fingerMove(fingerId, position);
        f->position = position;
    }
}

// The finger is only marked here; beginFrame() still has to report its end. A release or move of
// an id that is not held does nothing and is not recorded.
void Input::fingerUp(int fingerId, Vec2 position) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_) recorder_->fingerUp(fingerId, position);
        f->position = position;
        f->lifted = true;
    }
}

void Input::fingerCancel(int fingerId) {
    if (Finger* f = finger(fingerId)) {
        if (recorder_) recorder_->fingerCancel(fingerId);
        f->lifted = true;
        f->canceled = true;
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

void Input::pressBack() {
    if (recorder_) recorder_->backPressed();
    backPending_ = true;
}

void Input::beginFrame() {
    // A back press shows for exactly one frame, and several presses between two frames count as
    // one.
    backPressed_ = backPending_;
    backPending_ = false;
    // Fingers whose end was reported last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.reportedEnd; });
    touches_.clear();
    screenTouches_.clear();
    for (Finger& f : fingers_) {
        TouchPhase phase;
        Vec2 position = f.position;
        // A new finger reports Began first, whatever else has happened to it. Pressed at (10, 10),
        // moved to (30, 10) and lifted before one frame, it gives Began at (10, 10), then Ended at
        // (30, 10) in the next frame, and is removed in the one after.
        if (f.isNew) {
            phase = TouchPhase::Began;
            position = f.pressPosition;  // a press lifted within the frame still began here
            f.isNew = false;
        } else if (f.lifted) {
            phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.reportedEnd = true;
        } else if (!(f.position == f.reportedPosition)) {
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        // This stores what was reported, not where the finger is, so a move made in the frame of
        // the press still shows as Moved next time.
        f.reportedPosition = position;
        screenTouches_.push_back({f.id, phase, position});
        if (!f.taken) touches_.push_back({f.id, phase, position});
    }
}

void Input::takeFinger(int fingerId) {
    // The mark lasts as long as the finger's entry, so later frames leave it out of touches_. The
    // edits below correct the current frame's list, which has already been built.
    for (Finger& f : fingers_)
        if (f.id == fingerId) f.taken = true;
    // A finger that begins under the overlay never reaches the game; one the game already
    // follows ends for it as cancelled.
    std::erase_if(touches_, [&](const Touch& t) {
        return t.fingerId == fingerId && t.phase == TouchPhase::Began;
    });
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.phase = TouchPhase::Canceled;
}

void Input::takeAllFingers() {
    // screenTouches_ can be walked here because takeFinger() changes only touches_ and the finger
    // marks.
    for (const Touch& t : screenTouches_) takeFinger(t.fingerId);
}

// A finger lifted since the last beginFrame() still counts as down, until the frame that reports
// its end. Taken fingers count too.
bool Input::isFingerDown(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.id == fingerId && !f.reportedEnd; });
}

}  // namespace platform
