#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace platform {

class Log;

// Real playback through SDL2_mixer: every clip is decoded once into a chunk, every voice plays on
// a mixer channel of its own. Opened by createAudioDevice(); closes the device when destroyed.
class MixerOutput : public AudioOutput {
public:
    static constexpr int channelCount = 32;

    // Opens the audio device; null with the reason when there is none (the SDL_AUDIODRIVER
    // environment variable picks SDL's driver, "dummy" plays into nothing).
    static std::unique_ptr<MixerOutput> open(Log& log, std::string& error);
    // Starts SDL's audio subsystem and keeps it up until the last copy of the hold is gone;
    // null when it cannot start.
    static std::shared_ptr<const void> holdSdlAudio();
    ~MixerOutput() override;

    const char* name() const override { return "sdl-mixer"; }
    bool prepare(const AudioClip& clip, const std::filesystem::path& file,
                 std::string& error) override;
    void start(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;

private:
    explicit MixerOutput(Log& log) : log_(log) {}
    // The channel still sounding this voice, or -1.
    int channelOf(VoiceId voice) const;

    Log& log_;
    std::vector<Mix_Chunk*> chunks_;     // by AudioClip::index
    std::vector<VoiceId> channelVoice_;  // the last voice started on each channel
    bool warnedFull_ = false;
};

}  // namespace platform
