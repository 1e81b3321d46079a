/*
 * Drives a dragon through two colliders, its animator and its sounds. Kill and Safe switch
 * polyCol, the attack, in step with the animation, while bodyCol goes off in dragonDead and comes
 * back in ResetAnimation. Contacts only change the face and leave the life state alone.
 */
#include "DragonObject.h"

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"

void DragonObject::describe(platform::ComponentTypeBuilder<DragonObject>& t) {
    t.field("animator", &DragonObject::animator)
        .field("polyCol", &DragonObject::polyCol)
        .field("bodyCol", &DragonObject::bodyCol)
        .field("animationSpeed", &DragonObject::animationSpeed)
        .field("audioSource", &DragonObject::audioSource)
        .field("deadSound", &DragonObject::deadSound)
        .field("spriteRenderer", &DragonObject::spriteRenderer)
        .field("idle", &DragonObject::idle)
        .field("hurt", &DragonObject::hurt)
        .field("offset", &DragonObject::offset)
        .field("mainCamera", &DragonObject::mainCamera)
        .field("gameManagerScriptHere", &DragonObject::gameManagerScriptHere);
    t.operation("Kill", &DragonObject::Kill)
        .operation("Safe", &DragonObject::Safe)
        .operation("dragonDead", &DragonObject::dragonDead)
        .operation("ResetAnimation", &DragonObject::ResetAnimation);
}

void DragonObject::onStart() {
    if (animator) animator->setFloat("Speed", animationSpeed);
    // Replaces whatever camera the field held, and IsObjectVisible relies on it later.
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
    DataManager::ApplyVolumeSetting(deadSound.get());
}

void DragonObject::onContactBegin(const platform::Contact& collision) {
    if (!collision.other) return;
    const platform::SceneObject& other = *collision.other;
    if (!other.compareTag("mainBody") && !other.compareTag("propeller") &&
        !other.compareTag("lion"))
        return;
    showFace(hurt);
    // Not kept: every touch runs its own, so the face comes back 1.5 s after the first touch.
    startRoutine(changeFace());
}

platform::Routine DragonObject::changeFace() {
    co_await platform::seconds(1.5);
    showFace(idle);
}

void DragonObject::showFace(const std::string& face) {
    if (spriteRenderer) spriteRenderer->setSprite(face);
}

// The collider is switched on whether or not the dragon is in view; visibility is passed on for
// the sound alone.
void DragonObject::Kill() {
    if (polyCol) polyCol->setEnabled(true);
    StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                  audioSource.get());
}

void DragonObject::Safe() {
    if (polyCol) polyCol->setEnabled(false);
}

void DragonObject::dragonDead() {
    if (bodyCol) bodyCol->setEnabled(false);
    // The death animation may cut in between Kill and Safe, so the attack is switched off here
    // instead of waiting for Safe.
    if (polyCol) polyCol->setEnabled(false);
    GameManager::PlayEffect(gameManagerScriptHere.get(), deadSound.get());
    if (animator) animator->play("Dragon_Dead", 0, 0.0f);
}

// polyCol stays as it is, because the attack begins with the next Kill. Starting from offset
// instead of zero lets dragons with different offsets move out of step.
void DragonObject::ResetAnimation() {
    if (bodyCol) bodyCol->setEnabled(true);
    if (animator) animator->play("Dragon_PopUp", 0, offset);
}

bool DragonObject::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}
