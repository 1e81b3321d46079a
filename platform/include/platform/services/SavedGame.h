#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A saved game opened by GameServices::openSavedGame: its name and the service's ticket for it.
// A copy is just another reference to the same open game. It stays open until the game is
// deleted; commits and reads through a handle that is not open fail.
struct SavedGame {
    std::string name;
    std::uint64_t ticket = 0;  // 0: no saved game (what a failed open hands over)
    // True when opening found the newest copy damaged in both of its places and fell back to an
    // older whole copy (the damaged one is kept in a file, and a warning names it).
    bool restoredLastKnownGood = false;
    // Opened by GameServices::openDeviceSavedGame: the device's own copy.
    bool onDevice = false;

    bool valid() const { return ticket != 0; }
};

}  // namespace platform
