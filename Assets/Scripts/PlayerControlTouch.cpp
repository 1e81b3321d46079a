// The fingers: the stick on one half of the screen, the lift on the other.
#include "PlayerControl.h"
#include "PlayerControlShared.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace {

void setAnchored(const platform::Ref<platform::UiRect>& rect, platform::Vec2 position) {
    if (rect) rect->setOffset(position);
}

// A stick is placed where the finger landed, in the coordinates of the rectangle it is laid out
// against (the nearest UiRect above it).
void placeAtScreenPoint(const platform::Ref<platform::UiRect>& rect, platform::Vec2 screen) {
    if (!rect) return;
    for (platform::SceneObject* up = rect->object().parent(); up; up = up->parent()) {
        if (auto* holder = up->getComponent<platform::UiRect>()) {
            platform::Vec2 local;
            if (holder->screenPointToLocalPoint(screen, local)) rect->setOffset(local);
            return;
        }
    }
}

}  // namespace

using PlayerControlShared::show;

// Touches are read in physics steps only, and a frame of a paused stage (or of the game in the
// background) has none: the end of a finger that holds the stick or the lift would never be seen,
// and the character would fly on with nothing pressed. Such fingers end in the next step instead.
void PlayerControl::noteUnseenEnds() {
    for (const platform::Touch& touch : engine().input().touches()) {
        if (touch.phase != platform::TouchPhase::Ended &&
            touch.phase != platform::TouchPhase::Canceled)
            continue;
        if (touch.fingerId == leftTouchId) leftEndUnseen = true;
        if (touch.fingerId == rightTouchId) rightEndUnseen = true;
    }
}

// Also catches a finger lifted while this controller was switched off.
void PlayerControl::releaseLostFingers() {
    const platform::Input& input = engine().input();
    if (leftTouchId != -1 && (leftEndUnseen || !input.isFingerDown(leftTouchId)))
        releaseLeftStick();
    if (rightTouchId != -1 && (rightEndUnseen || !input.isFingerDown(rightTouchId))) releaseLift();
    leftEndUnseen = false;
    rightEndUnseen = false;
}

void PlayerControl::HandleTouches() {
    const platform::Input& input = engine().input();
    // The split follows the screen as it is now: a window can be resized mid-run.
    screenMiddle = float(input.screenWidth()) * 0.5f;
    for (int i = 0; i < input.touchCount(); ++i) {
        const platform::Touch touch = input.touches()[std::size_t(i)];
        switch (touch.phase) {
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled:
                HandleTouchEnded(touch);
                break;
            case platform::TouchPhase::Moved:
                HandleTouchMoved(touch);
                break;
            case platform::TouchPhase::Began:
                HandleTouchBegan(touch);
                break;
            case platform::TouchPhase::Stationary:
                break;
        }
    }
}

void PlayerControl::HandleTouchBegan(const platform::Touch& touch) {
    platform::Vec2 p = touch.position;
    if (onStickSide(p) && leftTouchId == -1 && (stickMode() || isGrounded)) {
        show(leftStickPanel, overlayShown());
        show(leftStickPole, overlayShown());
        leftTouchStartPosition = p;
        isLeftDragging = true;
        leftTouchId = touch.fingerId;
        placeAtScreenPoint(leftStickPanel, p);
        setAnchored(leftStickPole, {0.0f, 0.0f});
    }
    if (!onStickSide(p) && rightTouchId == -1) {
        show(rightStickPanel, overlayShown());
        rightTouchChecker = true;
        rightTouchStartPosition = p;
        isRightDragging = true;
        placeAtScreenPoint(rightStickPanel, p);
        rightTouchId = touch.fingerId;
    }
}

void PlayerControl::HandleTouchMoved(const platform::Touch& touch) {
    if (!isLeftDragging || touch.fingerId != leftTouchId) return;
    leftTouchChecker = true;
    platform::Vec2 d = touch.position - leftTouchStartPosition;
    if (d.length() <= deadZone) return;
    bool stick = stickMode();
    if (!stick && !isGrounded) return;

    realDistance = {d.x * float(sensitivity) / 3.0f, 0.0f};
    direction = realDistance;
    if (direction.length() > joystickLimit) direction = direction.normalized() * joystickLimit;
    setAnchored(leftStickPole, direction);

    bool turns = !(stick && !isGrounded);
    if (direction.x < 0.0f) {
        if (turns) faceRight(false);
        moveOn = -1;
    } else if (direction.x > 0.0f) {
        if (turns) faceRight(true);
        moveOn = 1;
    } else {
        moveOn = 0;
    }
}

void PlayerControl::HandleTouchEnded(const platform::Touch& touch) {
    if (isLeftDragging && touch.fingerId == leftTouchId) releaseLeftStick();
    if (isRightDragging && touch.fingerId == rightTouchId) releaseLift();
}

void PlayerControl::releaseLift() {
    show(rightStickPanel, false);
    isRightDragging = false;
    rightTouchChecker = false;
    rightTouchId = -1;
}

void PlayerControl::releaseLeftStick() {
    show(leftStickPanel, false);
    show(leftStickPole, false);
    setAnchored(leftStickPole, leftOriginalPosition);
    setAnchored(leftStickPanel, leftOriginalPosition);
    isLeftDragging = false;
    moveOn = 0;
    leftTouchId = -1;
}
