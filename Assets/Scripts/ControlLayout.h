#pragma once

#include <string>
#include <vector>

#include "LocalPreferences.h"
#include "platform/input/VirtualControls.h"

// How Skyrotor plays without a touch screen: the stick's and the lift's fingers held by keys and
// gamepad buttons, tilt rolled by keys, and the back action, with the player's own choices from
// the preferences (the side of each thumb, the controls assigned on the settings page). The
// README's Controls table lists the defaults.
class ControlLayout {
public:
    // The actions a player can assign, by the names the preferences file keeps them under.
    static const std::vector<std::string>& Actions();

    static platform::VirtualControls Make(const LocalPreferences& preferences);

    // The controls (keys, or gamepad buttons) that `action` has under `preferences`.
    static std::vector<std::string> Assigned(const LocalPreferences& preferences, bool gamepad,
                                             const std::string& action);
    // The action other than `action` that `name` already belongs to; empty when none.
    static std::string Holder(const LocalPreferences& preferences, bool gamepad,
                              const std::string& action, const std::string& name);
};
