#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Camera;
class PolygonCollider;
class SoundSource;
struct Contact;
}  // namespace platform

class CameraMoving;
class GameManager;
class PlayerControl;
class StartLine;

// A needle: kills the character's body that touches it during a run, and is itself destroyed by
// the propeller, a lion or iron. Either way it stops colliding until the stage reset re-arms it.
class NeedleObject : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<NeedleObject>& t);

    platform::Ref<PlayerControl> playerControlScript;
    platform::Ref<StartLine> startLineScriptHere;
    platform::Ref<platform::PolygonCollider> polyCol;
    platform::Ref<CameraMoving> cameraMoveScriptHere;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SoundSource> needledeadSound;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<platform::Camera> mainCamera;

    void SpikeOver();
    void resetNeedle();

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;

    bool IsObjectVisible() const;
};
