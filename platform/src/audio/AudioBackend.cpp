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
    std::shared_ptr<const void> hold;
    if (kind == AudioBackendKind::Mixer) {
        // Held for the device's whole life: a device that fails to open then only drops its
        // own hold on SDL's audio, instead of shutting it down, which waits up to 100 ms for
        // SDL's device watcher thread on a machine without sound.
        hold = MixerOutput::holdSdlAudio();
        std::string error;
        output = MixerOutput::open(log, error);
        if (!output) log.warning("sound: no audio device (" + error + "); playing silently");
    }
    if (!output) output = std::make_unique<SilentOutput>();
    return std::make_unique<AudioDevice>(std::move(output), audioDir, std::move(hold));
}

}  // namespace platform
