#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/ComponentType.h"

namespace platform {

// A sound source on a scene object: one clip, a volume, and at most one voice at a time. It
// plays on the engine's attached AudioDevice, or on the engine's own silent one when none is
// attached (AudioDevice::of).
//
// Scene fields: "clip" (the clip's name: the file Assets/Audio/<clip>.ogg without its ending),
// "volume" (0 to 1, default 1; values outside are clamped when the object is created), "loop"
// (default false) and "playOnStart" (plays once when the component starts; default false).
// Operations by name: "Play", "Stop".
//
// Timing: isPlaying() follows the engine's real clock (Time::realTime), so a sound goes on
// while the game is paused; see AudioDevice. Switching the source off, deactivating its object
// or destroying it stops the sound; play() on a source that is not active and enabled does
// nothing. A clip that is missing or unreadable logs one warning naming the clip and the object
// and is then silent (isPlaying() stays false). Game thread only; allowed during a physics step.
class SoundSource : public Component {
public:
    SoundSource() = default;
    ~SoundSource() override;
    static void describe(ComponentTypeBuilder<SoundSource>& t);

    // Starts the clip from its beginning; a source that is already playing starts over.
    void play();
    void stop();
    bool isPlaying() const;

    float volume() const { return volume_; }
    // Clamped to 0 to 1; a playing sound follows at once.
    void setVolume(float volume);
    const std::string& clip() const { return clip_; }
    // A different clip stops the sound that plays; the same name changes nothing.
    void setClip(std::string name);
    bool loop() const { return loop_; }
    // Takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnStart() const { return playOnStart_; }
    void setPlayOnStart(bool play) { playOnStart_ = play; }

    // The current clip's length in seconds; 0 when there is no clip or it cannot be loaded.
    double clipLength() const;

private:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

    // The current clip, loaded through the device; null (warned about once) when missing.
    const AudioClip* resolveClip() const;
    AudioDevice& device() const;

    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnStart_ = false;
    AudioDevice* voiceDevice_ = nullptr;
    AudioDevice::VoiceId voice_ = 0;
    mutable std::vector<std::string> warnedClips_;
};

}  // namespace platform
