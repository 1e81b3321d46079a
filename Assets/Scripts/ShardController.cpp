/*
 * Lets a shard move under physics for disableTimer seconds, then freezes it, fades it out and
 * destroys it. The routine started on creation does the waiting and freezing, and its last step
 * sets canFade, which lets onFrame begin the fade. With the defaults a shard lasts about 1.5 + 1 =
 * 2.5 seconds.
 */
#include "ShardController.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

ShardController::ShardController() : fadeOutDuration(1.0f), disableTimer(1.5f) {}

void ShardController::describe(platform::ComponentTypeBuilder<ShardController>& t) {
    t.field("fadeOutDuration", &ShardController::fadeOutDuration)
        .field("disableTimer", &ShardController::disableTimer);
}

void ShardController::onCreate() {
    spriteRenderer = object().getComponent<platform::Sprite>();
    rb = object().getComponent<platform::Body>();
    timer = 0.0f;
    startRoutine(DisablePhysicsAndFade());
}

platform::Routine ShardController::DisablePhysicsAndFade() {
    co_await platform::seconds(disableTimer);
    if (platform::Body* body = rb.get()) {
        // Both velocities are cleared so that the shard fades in place rather than drifting on.
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
        body->setKinematic(true);
    }
    canFade = true;
}

void ShardController::onFrame() {
    if (!canFade) return;
    timer += engine().time().deltaTime();
    // Checked before the division below, so a fadeOutDuration of 0 destroys the shard at once.
    // Otherwise, with 1 second, a timer of 0.25 gives an alpha of 0.75.
    if (timer >= fadeOutDuration) {
        scene().destroy(object());
        return;
    }
    if (spriteRenderer)
        spriteRenderer->setColor(
            {1.0f, 1.0f, 1.0f, 1.0f - std::clamp(timer / fadeOutDuration, 0.0f, 1.0f)});
}
