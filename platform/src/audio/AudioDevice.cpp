/*
 * Plays named clips from one folder through an exchangeable AudioOutput and keeps its own record
 * of the voices. loadClip() reads and caches a clip, play() hands out an id, and that id then
 * serves to stop, query or adjust the voice. Whether a voice has ended is worked out from the
 * caller's `now` and the clip's length, not asked of the output, so all `now` values must come
 * from one clock. Voices hold pointers to their clips, so a clip must outlive the voices that play
 * it.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <vector>

#include "audio/null/SilentOutput.h"
#include "audio/vorbis/OggClipReader.h"
#include "platform/app/Engine.h"

namespace platform {

AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output, std::filesystem::path audioDir,
                         std::shared_ptr<const void> backendHold)
    : backendHold_(std::move(backendHold)),
      output_(std::move(output)),
      audioDir_(std::move(audioDir)) {}

AudioDevice::~AudioDevice() {
    for (const auto& [id, voice] : voices_) output_->stop(id);
}

AudioDevice& AudioDevice::of(Engine& engine) {
    // An engine without a device gets a silent one, so callers need no null check.
    if (AudioDevice* attached = engine.service<AudioDevice>()) return *attached;
    return engine.adoptService(std::make_unique<AudioDevice>(std::make_unique<SilentOutput>(),
                                                             engine.paths().assets / "Audio"));
}

float AudioDevice::clampVolume(float volume) {
    // NaN lands on 0 as well.
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

const AudioClip* AudioDevice::loadClip(std::string_view name, std::string* error) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        // Failures are cached as well: later calls for a missing file repeat the stored error
        // without looking on disk again.
        CacheEntry entry;
        const bool plainName = !name.empty() &&
                               name.find_first_of("/\\") == std::string_view::npos && name != "." &&
                               name != "..";
        const std::filesystem::path file = audioDir_ / (std::string(name) + ".ogg");
        auto clip = std::make_unique<AudioClip>();
        clip->name = std::string(name);
        clip->index = loadedClips_;
        if (!plainName) {
            entry.error = "not a clip name";
        } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
            entry.error = "no file " + file.string();
        } else if (readOggClip(file, *clip, entry.error) &&
                   output_->prepare(*clip, file, entry.error)) {
            // Counts only clips that were both read and prepared, so a failed one leaves its index
            // to the next.
            ++loadedClips_;
            entry.clip = std::move(clip);
        }
        it = cache_.emplace(std::string(name), std::move(entry)).first;
    }
    if (!it->second.clip && error) *error = it->second.error;
    return it->second.clip.get();
}

bool AudioDevice::ended(const Voice& voice, double now) {
    // A 2 s clip started at 10 has ended from 12 on, while a looping voice never ends by itself.
    return !voice.loop && now >= voice.start + voice.clip->lengthSeconds;
}

void AudioDevice::forgetEnded(double now) {
    std::erase_if(voices_, [now](const auto& entry) { return ended(entry.second, now); });
}

AudioDevice::VoiceId AudioDevice::play(const AudioClip& clip, float volume, bool loop, double now) {
    forgetEnded(now);
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, Voice{&clip, now, loop, clampVolume(volume)});
    output_->start(id, clip, clampVolume(volume), loop);
    return id;
}

void AudioDevice::stop(VoiceId voice) {
    // An id already stopped or forgotten is no longer in the map, so a repeated stop does nothing.
    if (voices_.erase(voice) > 0) output_->stop(voice);
}

bool AudioDevice::isPlaying(VoiceId voice, double now) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !ended(it->second, now);
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = clampVolume(volume);
    output_->setVolume(voice, it->second.volume);
}

bool AudioDevice::replaceOutput(std::unique_ptr<AudioOutput> output,
                                std::shared_ptr<const void> hold, double now, std::string& error) {
    // Drops finished voices first, so they are not started again on the new output.
    forgetEnded(now);
    std::string failed;
    // The new output must prepare each cached clip before voices start on it. A failure is only
    // noted: the swap still goes ahead, and the result is false with the reasons joined in
    // `error`.
    for (const auto& [name, entry] : cache_) {
        if (!entry.clip) continue;
        std::string why;
        if (!output->prepare(*entry.clip, audioDir_ / (name + ".ogg"), why))
            failed += (failed.empty() ? "" : "; ") + why;
    }
    for (const auto& [id, voice] : voices_) output_->stop(id);
    // In the order they were started (ids only grow), as the old output had them.
    std::vector<VoiceId> live;
    for (const auto& [id, voice] : voices_) live.push_back(id);
    std::sort(live.begin(), live.end());
    for (VoiceId id : live) {
        const Voice& voice = voices_.at(id);
        output->start(id, *voice.clip, voice.volume, voice.loop);
    }
    // The output is replaced before the hold, so the old output is destroyed while the hold it
    // came with is still in place.
    output_ = std::move(output);
    backendHold_ = std::move(hold);
    if (!failed.empty()) error = failed;
    return failed.empty();
}

int AudioDevice::playingCount(double now) const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [now](const auto& entry) { return !ended(entry.second, now); }));
}

}  // namespace platform
