/*
 * Moves the cameraPosition object and sets the size of cam. onStart places the rig on the goal and
 * starts a routine that zooms, then sets followPlayer and enables the player control. From then on
 * each physics step closes a share of the gap to the player, set by cameraspeed. Shakes add random
 * offsets to the same position, so following pulls the rig back while they run.
 */
#include "CameraMoving.h"

#include <algorithm>
#include <cmath>

#include "PlayerControl.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void CameraMoving::describe(platform::ComponentTypeBuilder<CameraMoving>& t) {
    t.field("cameraspeed", &CameraMoving::cameraspeed)
        .field("player", &CameraMoving::player)
        .field("cameraPosition", &CameraMoving::cameraPosition)
        .field("zoomOutDuration", &CameraMoving::zoomOutDuration)
        .field("targetOrthographicSize", &CameraMoving::targetOrthographicSize)
        .field("cam", &CameraMoving::cam)
        .field("ActivatePlayerControl", &CameraMoving::ActivatePlayerControl)
        .field("GoalPosition", &CameraMoving::GoalPosition);
    t.operation("Shakebig", &CameraMoving::Shakebig)
        .operation("Shake", &CameraMoving::Shake)
        .operation("ShakeWeak", &CameraMoving::ShakeWeak)
        .operation("ShakeVeryWeak", &CameraMoving::ShakeVeryWeak);
}

void CameraMoving::onCreate() {
    // The start zoom ends at the playing size; its art is made with the scene.
    if (cam) cam->planSize(targetOrthographicSize);
}

void CameraMoving::onStart() {
    if (cam) initialOrthographicSize = cam->orthographicSize();
    engine().time().setTargetFrameRate(30);
    if (cameraPosition && GoalPosition) cameraPosition->setPosition(GoalPosition->position());
    startRoutine(StartFollowingPlayer());
}

platform::Routine CameraMoving::StartFollowingPlayer() {
    float elapsed = 0.0f;
    // The extra quarter second holds the final size before control is handed over: with
    // zoomOutDuration 2, t reaches 1 at 2 s and the loop ends at about 2.25 s.
    while (elapsed < zoomOutDuration + 0.25f) {
        // A zoom of no length jumps straight to the playing size instead of dividing by zero.
        float t = zoomOutDuration > 0.0f ? std::clamp(elapsed / zoomOutDuration, 0.0f, 1.0f) : 1.0f;
        if (cam)
            cam->setOrthographicSize(initialOrthographicSize +
                                     t * (targetOrthographicSize - initialOrthographicSize));
        elapsed += engine().time().deltaTime();
        co_await platform::nextFrame();
    }
    // Sets the exact size even if one long frame carried elapsed past the end before t reached 1.
    if (cam) cam->setOrthographicSize(targetOrthographicSize);
    followPlayer = true;
    if (ActivatePlayerControl) ActivatePlayerControl->setEnabled(true);
    // The player already has control during this wait; following uses the configured cameraspeed
    // until it ends.
    co_await platform::seconds(1.6);
    startRoutine(BacktoNormalSpeed());
}

platform::Routine CameraMoving::BacktoNormalSpeed() {
    // Each frame removes a tenth of the gap, from either side: starting at 0.1, the gap of 0.1
    // shrinks to 0.09, then 0.081. The steps keep getting smaller, so the loop stops within 0.01
    // and the value is then set exactly.
    while (std::fabs(0.2f - cameraspeed) > 0.01f) {
        cameraspeed += (0.2f - cameraspeed) * 0.1f;
        co_await platform::nextFrame();
    }
    cameraspeed = 0.2f;
}

void CameraMoving::onPhysicsStep() {
    if (!followPlayer || !cameraPosition || !player) return;
    platform::Vec3 r = cameraPosition->position();
    platform::Vec3 p = player->position();
    // The clamp keeps a step from overshooting the player: at 0.2 a gap of 10 units closes by 2,
    // and at 1 it closes at once.
    float s = std::clamp(cameraspeed, 0.0f, 1.0f);
    cameraPosition->setPosition({r.x + (p.x - r.x) * s, r.y + (p.y - r.y) * s, 0.0f});
}

void CameraMoving::Shakebig() {
    if (!isShaking) startRoutine(ShakebigRoutine());
}

void CameraMoving::Shake() {
    if (!isShaking) startRoutine(ShakeRoutine());
}

void CameraMoving::ShakeWeak() {
    if (!isShaking) startRoutine(ShakeWeakRoutine());
}

void CameraMoving::ShakeVeryWeak() {
    if (!isShaking) startRoutine(ShakeVeryWeakRoutine());
}

platform::Routine CameraMoving::ShakebigRoutine() {
    return shakeFor(0.6f, 0.75f, 0.3f);
}
platform::Routine CameraMoving::ShakeRoutine() {
    return shakeFor(0.45f, 0.45f, 0.16f);
}
platform::Routine CameraMoving::ShakeWeakRoutine() {
    return shakeFor(0.3f, 0.25f, 0.12f);
}
platform::Routine CameraMoving::ShakeVeryWeakRoutine() {
    return shakeFor(0.25f, 0.15f, 0.08f);
}

platform::Routine CameraMoving::shakeFor(float duration, float range, float waitAfter) {
    isShaking = true;
    float elapsed = 0.0f;
    do {
        float dx = engine().random().range(-range, range);
        float dy = engine().random().range(-range, range);
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The envelope is 0 at both ends and peaks at 0.25 halfway, so a range of 0.75 shifts the
        // rig by at most about 0.19 per axis in one frame.
        float envelope = (1.0f - t) * t;
        if (cameraPosition)
            cameraPosition->setPosition(cameraPosition->position() +
                                        platform::Vec3{dx * envelope, dy * envelope, 0.0f});
        elapsed += engine().time().deltaTime();
        co_await platform::nextFrame();
    } while (elapsed < duration);
    // isShaking stays set through this pause, so shakes asked for during it are dropped too.
    co_await platform::seconds(waitAfter);
    isShaking = false;
}
