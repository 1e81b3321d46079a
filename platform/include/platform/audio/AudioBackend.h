#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/audio/AudioDevice.h"

namespace platform {

class Log;

enum class AudioBackendKind {
    Mixer,   // real playback through SDL2_mixer
    Silent,  // no device: nothing is heard, the is-playing timing stays
};

// "sdl-mixer" or "silent"; the same names AudioDevice::backendName() gives.
const char* audioBackendName(AudioBackendKind kind);
std::optional<AudioBackendKind> audioBackendFromName(std::string_view name);

// The one place a sound backend is chosen. Mixer falls back to Silent, with a warning saying
// why, when the device cannot be opened; Silent always succeeds. Clips are read from
// `audioDir` (normally "<assets>/Audio"). The caller owns the device and attaches it with
// engine.attachService<AudioDevice>(…), keeping it alive longer than the engine.
std::unique_ptr<AudioDevice> createAudioDevice(AudioBackendKind kind,
                                               const std::filesystem::path& audioDir, Log& log);

// Opens the backend of `kind` under a device made earlier (AudioDevice::replaceOutput), with
// the same fall-back to Silent; `now` is the engine's real clock. A clip that the new backend
// cannot prepare is named in a warning and plays silently.
void openAudioOutput(AudioDevice& device, AudioBackendKind kind, Log& log, double now);

}  // namespace platform
