#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SoundSource;
struct Overlap;
}  // namespace platform

class CameraMoving;
class ironScript;

// The iron block's sensor: a block entering a wall fast thuds and shakes the camera hard. Its
// sound takes the volume setting like every other but ignores the stage's sound switch.
class ironSoundControl : public platform::Component {
public:
    ironSoundControl();
    static void describe(platform::ComponentTypeBuilder<ironSoundControl>& t);

    platform::Ref<CameraMoving> cameraScript;
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<ironScript> ironScriptHere;
    float speedThreshold = 5.0f;

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;
};
