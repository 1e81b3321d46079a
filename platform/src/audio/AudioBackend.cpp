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

namespace {

struct OpenedOutput {
    std::unique_ptr<AudioOutput> output;
    std::shared_ptr<const void> hold;
};

OpenedOutput openOutput(AudioBackendKind kind, Log& log) {
    OpenedOutput opened;
    if (kind == AudioBackendKind::Mixer) {
        // Held for the device's whole life: a device that fails to open then only drops its
        // own hold on SDL's audio, instead of shutting it down, which waits up to 100 ms for
        // SDL's device watcher thread on a machine without sound.
        opened.hold = MixerOutput::holdSdlAudio();
        std::string error;
        opened.output = MixerOutput::open(log, error);
        if (!opened.output) log.warning("sound: no audio device (" + error + "); playing silently");
    }
    if (!opened.output) opened.output = std::make_unique<SilentOutput>();
    return opened;
}

}  // namespace

std::unique_ptr<AudioDevice> createAudioDevice(AudioBackendKind kind,
                                               const std::filesystem::path& audioDir, Log& log) {
    OpenedOutput opened = openOutput(kind, log);
    return std::make_unique<AudioDevice>(std::move(opened.output), audioDir,
                                         std::move(opened.hold));
}

void openAudioOutput(AudioDevice& device, AudioBackendKind kind, Log& log, double now) {
    OpenedOutput opened = openOutput(kind, log);
    std::string error;
    if (!device.replaceOutput(std::move(opened.output), std::move(opened.hold), now, error))
        log.warning("sound: some clips play silently (" + error + ")");
}

}  // namespace platform
