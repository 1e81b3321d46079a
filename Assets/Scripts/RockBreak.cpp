/*
 * Counts hits on a rock and breaks it by hiding its sprite and switching off its collider, keeping
 * the object so that ResetObject can bring it back. Both contact callbacks lead to BreakObject,
 * which plays the animation and, if the rock is in view, a random sound. isBroken closes both
 * callbacks until the reset.
 */
#include "RockBreak.h"

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"

void RockBreak::describe(platform::ComponentTypeBuilder<RockBreak>& t) {
    t.field("mainSpriteDrawer", &RockBreak::mainSpriteDrawer)
        .field("breakSprites", &RockBreak::breakSprites)
        .field("collisionCount", &RockBreak::collisionCount)
        .field("targetTag", &RockBreak::targetTag)
        .field("RockBreakAnimation", &RockBreak::RockBreakAnimation)
        .field("audioClipVaries", &RockBreak::audioClipVaries)
        .field("audioSource", &RockBreak::audioSource)
        .field("mainCamera", &RockBreak::mainCamera)
        .field("gameManagerScriptHere", &RockBreak::gameManagerScriptHere);
    t.operation("PlayRandomSound", &RockBreak::PlayRandomSound)
        .operation("ResetObject", &RockBreak::ResetObject);
}

void RockBreak::onStart() {
    if (!mainSpriteDrawer) mainSpriteDrawer = object().getComponent<platform::Sprite>();
    myCollider = object().getComponent<platform::BoxCollider>();
    // Looked up at each start, replacing any camera set in the scene.
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
}

// A hit counts when the object leaves the rock, so a body resting on it cracks it only once.
void RockBreak::onContactEnd(const platform::Contact& collision) {
    if (isBroken || !collision.other || !collision.other->compareTag(targetTag)) return;
    collisionCount += 1;
    // The new count picks the picture. With three entries, hit 1 shows entry 1, hit 2 shows entry
    // 2, and hit 3 has no entry, so the picture stays as it is while the rock breaks.
    if (std::size_t(collisionCount) < breakSprites.size() && mainSpriteDrawer)
        mainSpriteDrawer->setSprite(breakSprites[std::size_t(collisionCount)]);
    // collisionCount is a scene field, so a rock that starts at 2 breaks on its first hit.
    if (collisionCount >= 3) BreakObject();
}

void RockBreak::onContactBegin(const platform::Contact& collision) {
    if (isBroken || !collision.other || !collision.other->compareTag("iron")) return;
    collisionCount = 3;
    BreakObject();
}

void RockBreak::BreakObject() {
    // Set before the collider goes off, so a contact that ends because of the break is not counted
    // as another hit.
    isBroken = true;
    if (mainSpriteDrawer) mainSpriteDrawer->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (myCollider) myCollider->setEnabled(false);
    if (RockBreakAnimation) RockBreakAnimation->play("RockBreakAnimation", 0, 0.0f);
    if (IsObjectVisible()) PlayRandomSound();
}

void RockBreak::PlayRandomSound() {
    if (!audioSource || audioClipVaries.empty()) return;
    // Both ends of the range can be drawn, hence size - 1: three clips give 0 to 2. The empty list
    // has already returned, so the range is never 0 to -1.
    const int index = engine().random().rangeInt(0, int(audioClipVaries.size()) - 1);
    audioSource->setClip(audioClipVaries[std::size_t(index)]);
    GameManager::PlayEffect(gameManagerScriptHere.get(), audioSource.get());
}

// Undoes what BreakObject did to the sprite and collider, and restarts the count at 0 even if the
// scene set another starting value.
void RockBreak::ResetObject() {
    isBroken = false;
    collisionCount = 0;
    if (mainSpriteDrawer) {
        mainSpriteDrawer->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        if (!breakSprites.empty()) mainSpriteDrawer->setSprite(breakSprites.front());
    }
    if (myCollider) myCollider->setEnabled(true);
}

bool RockBreak::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}
