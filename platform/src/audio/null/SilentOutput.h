#pragma once

#include "platform/audio/AudioOutput.h"

namespace platform {

// The backend without a device: every voice is silent. Used headless, in tests and whenever the
// real device cannot be opened; the AudioDevice above it still keeps the is-playing timing.
class SilentOutput : public AudioOutput {
public:
    const char* name() const override { return "silent"; }
    bool prepare(const AudioClip&, const std::filesystem::path&, std::string&) override {
        return true;
    }
    void start(VoiceId, const AudioClip&, float, bool) override {}
    void stop(VoiceId) override {}
    void setVolume(VoiceId, float) override {}
};

}  // namespace platform
