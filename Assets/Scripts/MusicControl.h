#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SoundSource;
}

// Scales the music source on its own object by the volume setting once, when its scene
// starts; later volume changes are not followed.
class MusicControl : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<MusicControl>& t);

    platform::Ref<platform::SoundSource> musicSource;

private:
    void onStart() override;
};
