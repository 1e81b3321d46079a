#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class SoundSource;
struct Overlap;
}  // namespace platform

class GameManager;

// A zone that sets a float of an animation to 1 when the character's body touches it: scenery
// that waits for the player and then moves on, such as a gate opened by flying through its key.
// Setting the float from below 1 plays `audioSource` (scaled by the volume setting at start and
// by the stage's sound switch when played); a touch on scenery already moving is silent.
class ResumeAnimation : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ResumeAnimation>& t);

    platform::Ref<platform::Animator> animator;
    int layerIndex = 0;
    std::string floatName;
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<GameManager> gameManagerScriptHere;

    void ResumeAni();

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;
};
