#pragma once

#include <filesystem>
#include <string>

namespace audiotest {

// The shipped clips: every test reads the real files, and lengths come from them, not from here.
inline std::filesystem::path shippedAudio() {
    return std::filesystem::path(SKYROTOR_SOURCE_ASSETS) / "Audio";
}

// A short one-shot clip and a looping one among the shipped clips.
inline const std::string shortClip = "TimerWarning";
inline const std::string loopClip = "PropellerSpin";

}  // namespace audiotest
