#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"

namespace platform {

class Engine;

// The sound service: a cache of clips loaded from "<audioDir>/<name>.ogg" and the voices that
// play them, on top of one backend (AudioOutput). The host makes one with createAudioDevice()
// and attaches it with engine.attachService<AudioDevice>(…), keeping it alive as long as the
// engine. Game code reaches sounds through SoundSource, not through this class.
//
// Is-playing timing: a voice started at `now` plays until now + its clip's length, or until
// stopped when it loops. `now` is the engine's real (unscaled) clock, Time::realTime(), passed
// in by the caller: sounds keep playing while the game is paused at time scale 0, and the timing
// is the same deterministic one whichever backend is attached, whatever the sound card does.
//
// Game thread only. Calls are allowed during a physics step.
class AudioDevice {
public:
    using VoiceId = AudioOutput::VoiceId;  // 0 is never a voice

    // `backendHold`, when given, keeps the backend's sound system up for the device's life; it
    // is released after the output.
    AudioDevice(std::unique_ptr<AudioOutput> output, std::filesystem::path audioDir,
                std::shared_ptr<const void> backendHold = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The attached device of an engine or, when none is attached, a silent one that the engine
    // owns, made on first use and reading the engine's "<assets>/Audio".
    static AudioDevice& of(Engine& engine);

    const char* backendName() const { return output_->name(); }
    const std::filesystem::path& audioDir() const { return audioDir_; }

    // The clip "<audioDir>/<name>.ogg", read once; later calls answer from the cache, and so
    // does a failure. Null when the clip is missing or unreadable, with the reason in `error`.
    const AudioClip* loadClip(std::string_view name, std::string* error = nullptr);

    // Starts the clip at `now` (seconds of the engine's real clock) with a volume of 0 to 1
    // (clamped). Returns the new voice.
    VoiceId play(const AudioClip& clip, float volume, bool loop, double now);
    // Ends a voice at once; 0, unknown and finished voices are ignored.
    void stop(VoiceId voice);
    // True from play() until stop() or until `now` reaches the start plus the clip's length
    // (never for a looping voice).
    bool isPlaying(VoiceId voice, double now) const;
    // Takes effect at once on a playing voice; clamped to 0 to 1.
    void setVolume(VoiceId voice, float volume);
    // Voices playing at `now`.
    int playingCount(double now) const;

    static float clampVolume(float volume);

    // Plays through `output` from now on (the host opens the sound card after the first frame is
    // shown and starts on a silent output): every clip read so far is prepared on it and every
    // voice still playing at `now` starts on it anew; `hold` replaces the backend hold, released
    // after the old output. The timing of the voices is unchanged. False, naming the clips, when
    // some cannot be prepared on the new output; those play silently.
    bool replaceOutput(std::unique_ptr<AudioOutput> output, std::shared_ptr<const void> hold,
                       double now, std::string& error);

private:
    struct Voice {
        const AudioClip* clip;
        double start;
        bool loop;
        float volume;
    };
    struct CacheEntry {
        std::unique_ptr<AudioClip> clip;  // null: the load failed
        std::string error;
    };

    static bool ended(const Voice& voice, double now);
    void forgetEnded(double now);

    std::shared_ptr<const void> backendHold_;
    std::unique_ptr<AudioOutput> output_;
    std::filesystem::path audioDir_;
    std::map<std::string, CacheEntry, std::less<>> cache_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::size_t loadedClips_ = 0;
};

}  // namespace platform
