#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// What this device remembers for the player outside the save record, in "preferences.json"
// under the data path: one JSON object, written whole and atomically, read with a size and a
// nesting limit. A missing file is the defaults, which play as the game always has; a file that
// cannot be used is the defaults too, and a field that cannot be used is its default, each with
// a message that names the file and the field; the file is replaced at the next write.
class LocalPreferences {
public:
    static constexpr const char* fileName = "preferences.json";

    // Progress was played offline and kept in the device's copy of the record; the next
    // successful sign-in merges it into the cloud copy, then this goes back to false.
    bool offlineProgress = false;

    // The stick under the right thumb and the lift under the left; the pause button, the timer
    // and the how-to hint change sides with them.
    bool leftHanded = false;
    // The stick's base and knob and the lift marker: 1 small, 2 as designed, 3 large.
    int controlSize = 2;
    static constexpr int minControlSize = 1, maxControlSize = 3;
    // Their opacity in tenths, 2 to 10.
    int controlOpacity = 10;
    static constexpr int minControlOpacity = 2, maxControlOpacity = 10;
    // Music and effects, 0 to 10 each, under the record's own volume (the master).
    int musicVolume = 10;
    int effectsVolume = 10;
    static constexpr int maxVolume = 10;
    // The device's roll, in degrees, that tilt mode takes for level (set by the calibration).
    float tiltLevel = 0.0f;
    static constexpr float maxTiltLevel = 90.0f;
    // Controls the player assigned in place of the defaults, by action name (see ControlLayout):
    // one key and one gamepad button each.
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> buttons;

    // The stick's and the marker's scale for controlSize: 0.75, 1 or 1.25.
    float controlScale() const;

    bool operator==(const LocalPreferences&) const = default;

    // The preferences in `file`. `error` is empty unless the file exists and cannot be used.
    static LocalPreferences Read(const std::filesystem::path& file, std::string& error);
    // The preferences in `text`, read from `source` (named in `error`).
    static LocalPreferences FromJson(std::string_view text, const std::string& source,
                                     std::string& error);
    std::string ToJson() const;
    bool Write(const std::filesystem::path& file, std::string& error) const;
};
