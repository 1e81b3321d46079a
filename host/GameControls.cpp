#include "host/GameControls.h"

namespace host {

platform::VirtualControls gameControls() {
    platform::VirtualControls c;
    // Far from the mouse (0) and the touches (from 1), which take the lowest free numbers.
    c.stick = {100, {0.25f, 0.3f}};
    // Past the 150 pixels at which the character steers at full strength.
    c.stickReach = 160.0f;
    c.stickLeftKeys = {"Left", "A"};
    c.stickRightKeys = {"Right", "D"};
    c.stickLeftButtons = {"dpleft"};
    c.stickRightButtons = {"dpright"};
    c.stickAxis = "leftx";

    c.lift = {101, {0.75f, 0.3f}};
    c.liftKeys = {"Space", "Up", "W"};
    c.liftButtons = {"a"};

    c.rollDegrees = 45.0f;
    c.rollLeftKeys = {"Q"};
    c.rollRightKeys = {"E"};
    c.rollLeftButtons = {"leftshoulder"};
    c.rollRightButtons = {"rightshoulder"};
    c.rollAxis = "rightx";

    c.backKeys = {"Escape", "AC Back"};
    c.backButtons = {"back", "b"};
    return c;
}

}  // namespace host
