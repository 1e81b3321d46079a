#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
class BoxCollider;
class Camera;
class SoundSource;
struct Contact;
}  // namespace platform

class GameManager;

// A wooden block: a wall or the character's body hitting it fast enough, or the propeller or iron
// touching it at all, breaks it. Breaking switches its hit box off and plays a random break
// animation on each of its parts; the stage reset puts it back whole.
class WoodEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<WoodEventCaller>& t);

    platform::Ref<platform::BoxCollider> hitBox;
    platform::Ref<platform::Body> mainBodySpeed;
    float SpeedLimit = 0.0f;
    float SpeedMultiplier = 0.0f;
    std::vector<std::string> audioClipVaries;  // clip names
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;

    void PlayRandomSound();
    void resetSetting();

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;

    bool IsObjectVisible() const;
};
