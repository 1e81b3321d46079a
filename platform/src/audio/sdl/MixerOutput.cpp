#include "audio/sdl/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::shared_ptr<const void> MixerOutput::holdSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return std::shared_ptr<const void>(nullptr,
                                       [](const void*) { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
}

std::unique_ptr<MixerOutput> MixerOutput::open(Log& log, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // The clips are mono 22050 Hz; the device may pick its own rate, the mixer converts.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerOutput> output(new MixerOutput(log));
    Mix_AllocateChannels(channelCount);
    output->channelVoice_.assign(channelCount, 0);
    return output;
}

MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerOutput::prepare(const AudioClip& clip, const std::filesystem::path& file,
                          std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        error = std::string("SDL_mixer cannot decode ") + file.string() + ": " + Mix_GetError();
        return false;
    }
    if (chunks_.size() <= clip.index) chunks_.resize(clip.index + 1, nullptr);
    chunks_[clip.index] = chunk;
    return true;
}

int MixerOutput::channelOf(VoiceId voice) const {
    for (int channel = 0; channel < channelCount; ++channel)
        if (channelVoice_[channel] == voice) return Mix_Playing(channel) ? channel : -1;
    return -1;
}

void MixerOutput::start(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = clip.index < chunks_.size() ? chunks_[clip.index] : nullptr;
    if (!chunk) return;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        if (!warnedFull_) log_.warning("sound: all mixer channels busy; a sound was dropped");
        warnedFull_ = true;
        return;
    }
    // The volume goes on before the channel starts, so no buffer plays at the old one.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    channelVoice_[channel] = voice;
}

void MixerOutput::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[channel] = 0;
    }
}

void MixerOutput::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

}  // namespace platform
