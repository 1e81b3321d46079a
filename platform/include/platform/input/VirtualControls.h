#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec2.h"

namespace platform {

// How a keyboard and gamepads play as fingers on a touch screen. The platform assigns no
// control by itself: the game hands this layout to the window, and an empty layout makes no
// virtual finger at all.
//
// Keys are named by their place on the keyboard, as on a US layout ("Left", "A", "Space",
// "Escape", "AC Back"); gamepad buttons and axes by their standard names ("a", "b", "back",
// "dpleft", "leftshoulder"; "leftx", "rightx"). A name the window does not know is reported when
// the layout is handed over and otherwise ignored.
struct VirtualControls {
    // A finger that a held control presses at a point of the screen (fractions of its size
    // from the bottom-left corner) and lifts again when the control is released.
    struct Finger {
        int id = -1;  // the finger's number in the input; keep it clear of real fingers
        Vec2 press;
    };

    // The stick: pressed while a left or right control is held (or the axis is pushed past its
    // dead zone), sitting stickReach pixels left or right of its press point at full
    // deflection, less for an axis pushed part of the way.
    Finger stick;
    float stickReach = 0.0f;
    std::vector<std::string> stickLeftKeys, stickRightKeys;
    std::vector<std::string> stickLeftButtons, stickRightButtons;
    std::string stickAxis;

    // The lift: held while one of its controls is.
    Finger lift;
    std::vector<std::string> liftKeys, liftButtons;

    // Tilt, when the device has no accelerometer: the device held upright facing the player,
    // rolled by up to rollDegrees to the left or right, so gravity swings to that side.
    float rollDegrees = 0.0f;
    std::vector<std::string> rollLeftKeys, rollRightKeys;
    std::vector<std::string> rollLeftButtons, rollRightButtons;
    std::string rollAxis;

    // The back action (Input::pressBack), once per press.
    std::vector<std::string> backKeys, backButtons;
};

}  // namespace platform
