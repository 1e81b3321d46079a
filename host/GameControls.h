#pragma once

#include <filesystem>

#include "platform/input/VirtualControls.h"

namespace host {

// The keyboard and gamepad layout a start opens the window with: the game's (ControlLayout),
// with the player's preferences as the data path holds them.
platform::VirtualControls gameControls(const std::filesystem::path& dataDir);

}  // namespace host
