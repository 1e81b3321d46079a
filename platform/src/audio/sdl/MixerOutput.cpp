/*
 * Plays voices through SDL2_mixer, whose functions are looked up at run time and kept in one
 * table. open() starts SDL's audio and the mixer device, prepare() decodes a clip into a chunk
 * stored under the clip's index, and start() puts that chunk on a free channel. channelVoice_
 * remembers which voice went to which channel, so that stop() and setVolume() can find it again. A
 * clip must be prepared before it is started, or the start does nothing.
 */
#include "audio/sdl/MixerOutput.h"

#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "core/sdl/LoadedLibrary.h"
#include "core/sdl/Sdl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Maps 0..1 onto the mixer's 0..128, rounding to the nearest step: 0.5 gives 64 and 0.3 gives 38.
// The input must not be negative, since Mix_Volume takes a negative value as a query and changes
// nothing.
int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

// SDL2_mixer is opened when a window asks for sound, not with the program: its decoders bring
// dozens of libraries whose loading was a tenth of every headless run, and a headless run plays
// silently.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    std::string error;  // empty when every function was found
};

const Mixer& mixer() {
    static const Mixer loaded = [] {
        Mixer m;
        // Only a local, but its end does not close the library, so the pointers bound below stay
        // valid.
        LoadedLibrary library(
            {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"});
        PLATFORM_BIND(library, m.OpenAudio, Mix_OpenAudio);
        PLATFORM_BIND(library, m.CloseAudio, Mix_CloseAudio);
        PLATFORM_BIND(library, m.AllocateChannels, Mix_AllocateChannels);
        PLATFORM_BIND(library, m.LoadWAV_RW, Mix_LoadWAV_RW);
        PLATFORM_BIND(library, m.FreeChunk, Mix_FreeChunk);
        PLATFORM_BIND(library, m.GroupAvailable, Mix_GroupAvailable);
        PLATFORM_BIND(library, m.HaltChannel, Mix_HaltChannel);
        PLATFORM_BIND(library, m.PlayChannelTimed, Mix_PlayChannelTimed);
        PLATFORM_BIND(library, m.Playing, Mix_Playing);
        PLATFORM_BIND(library, m.Volume, Mix_Volume);
        m.error = library.error();
        return m;
    }();
    return loaded;
}

}  // namespace

// The pointer is null even on success; only the deleter matters, and it runs when the last copy
// goes. Testing the result for null therefore does not tell whether audio started.
std::shared_ptr<const void> MixerOutput::holdSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return std::shared_ptr<const void>(nullptr,
                                       [](const void*) { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
}

std::unique_ptr<MixerOutput> MixerOutput::open(Log& log, std::string& error) {
    if (!mixer().error.empty()) {
        error = mixer().error;
        return nullptr;
    }
    // SDL counts these starts, so every way out from here on must either quit once or hand that
    // duty to the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // The clips are mono 22050 Hz; the device may pick its own rate, the mixer converts.
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the subsystem is shut down, which could change it.
        error = std::string("SDL_mixer: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only once the device is open, because the destructor closes it.
    std::unique_ptr<MixerOutput> output(new MixerOutput(log));
    mixer().AllocateChannels(channelCount);
    output->channelVoice_.assign(channelCount, 0);
    return output;
}

MixerOutput::~MixerOutput() {
    const Mixer& mix = mixer();
    // Undoes open() in reverse: all channels (-1) fall silent before their chunks are freed, and
    // the chunks go while the mixer is still open.
    mix.HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        if (chunk) mix.FreeChunk(chunk);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerOutput::prepare(const AudioClip& clip, const std::filesystem::path& file,
                          std::string& error) {
    // The final 1 makes the mixer close the file stream, also when decoding fails.
    Mix_Chunk* chunk = mixer().LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk) {
        error = std::string("SDL_mixer cannot decode ") + file.string() + ": " + SDL_GetError();
        return false;
    }
    // Clips may arrive in any order: preparing index 5 first leaves 0 to 4 null, which start()
    // treats as nothing to play.
    if (chunks_.size() <= clip.index) chunks_.resize(clip.index + 1, nullptr);
    chunks_[clip.index] = chunk;
    return true;
}

// A sound that ends by itself leaves its id in channelVoice_, so the mixer is asked whether the
// channel still plays.
int MixerOutput::channelOf(VoiceId voice) const {
    for (int channel = 0; channel < channelCount; ++channel)
        if (channelVoice_[channel] == voice) return mixer().Playing(channel) ? channel : -1;
    return -1;
}

void MixerOutput::start(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = clip.index < chunks_.size() ? chunks_[clip.index] : nullptr;
    if (!chunk) return;
    const int channel = mixer().GroupAvailable(-1);
    if (channel < 0) {
        // Warned once in the output's life, not for each dropped sound.
        if (!warnedFull_) log_.warning("sound: all mixer channels busy; a sound was dropped");
        warnedFull_ = true;
        return;
    }
    // The volume goes on before the channel starts, so no buffer plays at the old one.
    mixer().Volume(channel, mixerVolume(volume));
    // Loops -1 repeats for ever and 0 plays once; the last -1 sets no time limit.
    if (mixer().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return;
    channelVoice_[channel] = voice;
}

void MixerOutput::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel >= 0) {
        mixer().HaltChannel(channel);
        channelVoice_[channel] = 0;
    }
}

void MixerOutput::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    if (channel >= 0) mixer().Volume(channel, mixerVolume(volume));
}

}  // namespace platform
