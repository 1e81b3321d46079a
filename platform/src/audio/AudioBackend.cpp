#include "platform/audio/AudioBackend.h"

#include <string>

#include "audio/null/SilentOutput.h"
#include "audio/sdl/MixerOutput.h"
#include "platform/core/Log.h"

namespace platform {

const char* audioBackendName(AudioBackendKind kind) {
    return kind == AudioBackendKind::Mixer ? "sdl-mixer" : "silent";
}

std::optional<AudioBackendKind> audioBackendFromName(std::string_view name) {
    for (AudioBackendKind kind : {AudioBackendKind::Mixer, AudioBackendKind::Silent})
        if (name == audioBackendName(kind)) return kind;
    return std::nullopt;
}

std::unique_ptr<AudioDevice> createAudioDevice(AudioBackendKind kind,
                                               const std::filesystem::path& audioDir, Log& log) {
    std::unique_ptr<AudioOutput> output;
    if (kind == AudioBackendKind::Mixer) {
        std::string error;
        output = MixerOutput::open(log, error);
        if (!output) log.warning("sound: no audio device (" + error + "); playing silently");
    }
    if (!output) output = std::make_unique<SilentOutput>();
    return std::make_unique<AudioDevice>(std::move(output), audioDir);
}

}  // namespace platform
