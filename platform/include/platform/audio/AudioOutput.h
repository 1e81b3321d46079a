#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

struct AudioClip;

// What an audio backend does: turn voices into sound. Timing is not its business; the
// AudioDevice decides from the engine's clock whether a voice still plays, so the game behaves
// the same with or without a sound card. Called on the game thread only.
class AudioOutput {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioOutput() = default;

    // A short name for logs and the run report ("sdl-mixer", "silent").
    virtual const char* name() const = 0;
    // Prepares a newly loaded clip for playing; false with a reason when it cannot.
    virtual bool prepare(const AudioClip& clip, const std::filesystem::path& file,
                         std::string& error) = 0;
    // Starts a voice; a voice that cannot be heard (no free channel) simply stays silent.
    virtual void start(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;
    // Ends a voice if it still sounds; unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
};

}  // namespace platform
