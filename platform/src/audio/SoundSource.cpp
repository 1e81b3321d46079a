/*
 * Plays one named clip for a scene object through the engine's AudioDevice. The component keeps
 * the settings (clip name, volume, loop) and at most one voice, held as a voice id plus the device
 * that issued it. Playing resolves the name to a loaded clip and starts a voice; disabling,
 * destroying or changing the clip ends it.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {

SoundSource::~SoundSource() {
    if (voiceDevice_) voiceDevice_->stop(voice_);
}

void SoundSource::describe(ComponentTypeBuilder<SoundSource>& t) {
    t.field("clip", &SoundSource::clip_);
    t.field("volume", &SoundSource::volume_);
    t.field("loop", &SoundSource::loop_);
    t.field("playOnStart", &SoundSource::playOnStart_);
    t.operation("Play", &SoundSource::play);
    t.operation("Stop", &SoundSource::stop);
}

AudioDevice& SoundSource::device() const {
    return AudioDevice::of(engine());
}

void SoundSource::onCreate() {
    volume_ = AudioDevice::clampVolume(volume_);
    // Loading while the scene loads keeps the clip's decoding out of the first play and out of
    // the scene's first frame (on the host's device; the engine makes its own only when asked).
    if (!clip_.empty() && engine().service<AudioDevice>()) resolveClip();
}

void SoundSource::onStart() {
    if (playOnStart_)
        play();
    else if (!clip_.empty())
        resolveClip();  // a clip set since the scene loaded
}

void SoundSource::onDisable() {
    stop();
}

void SoundSource::onDestroy() {
    stop();
}

// Asks the device again on each call and warns once per clip name, because play() and clipLength()
// may come here repeatedly with the same broken clip.
const AudioClip* SoundSource::resolveClip() const {
    if (clip_.empty()) return nullptr;
    std::string error;
    const AudioClip* loaded = device().loadClip(clip_, &error);
    if (!loaded &&
        std::find(warnedClips_.begin(), warnedClips_.end(), clip_) == warnedClips_.end()) {
        warnedClips_.push_back(clip_);
        log().warning("sound clip " + inQuotes(clip_) + " of " + object().path() +
                      " cannot be played (" + error + ")");
    }
    return loaded;
}

void SoundSource::play() {
    // Comes before the checks, so a play() that is then refused still ends the previous sound.
    stop();
    if (!isActiveAndEnabled()) return;
    const AudioClip* loaded = resolveClip();
    if (!loaded) return;
    // Kept so that stopping, even from the destructor, needs no engine lookup.
    voiceDevice_ = &device();
    voice_ = voiceDevice_->play(*loaded, volume_, loop_, engine().time().realTime());
}

// Harmless to repeat: the cleared device makes a second call do nothing.
void SoundSource::stop() {
    if (voiceDevice_) voiceDevice_->stop(voice_);
    voiceDevice_ = nullptr;
    voice_ = 0;
}

bool SoundSource::isPlaying() const {
    return voiceDevice_ && voiceDevice_->isPlaying(voice_, engine().time().realTime());
}

void SoundSource::setVolume(float volume) {
    volume_ = AudioDevice::clampVolume(volume);
    if (voiceDevice_) voiceDevice_->setVolume(voice_, volume_);
}

void SoundSource::setClip(std::string name) {
    // Setting the same name again leaves the voice sounding.
    if (name == clip_) return;
    stop();
    clip_ = std::move(name);
}

double SoundSource::clipLength() const {
    const AudioClip* loaded = resolveClip();
    return loaded ? loaded->lengthSeconds : 0.0;
}

}  // namespace platform
