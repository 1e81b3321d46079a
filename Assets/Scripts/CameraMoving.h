#pragma once

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

class PlayerControl;

// The stage camera rig: at the start it shows the goal while zooming to the playing size, hands
// control to the player and glides to the character; then it follows the character every physics
// step. Other things ask it for short shakes; a shake asked for while one runs is dropped.
class CameraMoving : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<CameraMoving>& t);

    void Shakebig();
    void Shake();
    void ShakeWeak();
    void ShakeVeryWeak();

private:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    platform::Routine StartFollowingPlayer();
    platform::Routine BacktoNormalSpeed();
    platform::Routine ShakebigRoutine();
    platform::Routine ShakeRoutine();
    platform::Routine ShakeWeakRoutine();
    platform::Routine ShakeVeryWeakRoutine();
    platform::Routine shakeFor(float duration, float range, float waitAfter);

    float cameraspeed = 0.0f;
    platform::Ref<platform::SceneObject> player;
    platform::Ref<platform::SceneObject> cameraPosition;
    bool isShaking = false;
    bool followPlayer = false;

public:
    float zoomOutDuration = 0.0f;
    float targetOrthographicSize = 0.0f;
    platform::Ref<platform::Camera> cam;

private:
    float initialOrthographicSize = 0.0f;

public:
    platform::Ref<PlayerControl> ActivatePlayerControl;
    platform::Ref<platform::SceneObject> GoalPosition;
};
