/*
 * Decides for each new contact whether the wooden block breaks and passes the result on to the
 * WoodScript parts under it. onContactBegin weighs tag and speed, then switches hitBox off and
 * calls HitAnimation on the parts; resetSetting undoes both. The sound depends on the camera
 * looked up in onStart.
 */
#include "WoodEventCaller.h"

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "WoodScript.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void WoodEventCaller::describe(platform::ComponentTypeBuilder<WoodEventCaller>& t) {
    t.field("hitBox", &WoodEventCaller::hitBox)
        .field("mainBodySpeed", &WoodEventCaller::mainBodySpeed)
        .field("SpeedLimit", &WoodEventCaller::SpeedLimit)
        .field("SpeedMultiplier", &WoodEventCaller::SpeedMultiplier)
        .field("audioClipVaries", &WoodEventCaller::audioClipVaries)
        .field("audioSource", &WoodEventCaller::audioSource)
        .field("mainCamera", &WoodEventCaller::mainCamera)
        .field("gameManagerScriptHere", &WoodEventCaller::gameManagerScriptHere);
    t.operation("PlayRandomSound", &WoodEventCaller::PlayRandomSound)
        .operation("resetSetting", &WoodEventCaller::resetSetting);
}

void WoodEventCaller::onStart() {
    // The lookup replaces whatever camera the field held before.
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void WoodEventCaller::onContactBegin(const platform::Contact& collision) {
    if (!collision.other) return;
    const platform::SceneObject& other = *collision.other;
    // Only the size of the relative velocity counts, so it makes no difference which side was
    // moving.
    const float speed = collision.relativeVelocity.length();
    // With SpeedLimit 10 and SpeedMultiplier 0.5, a wall breaks the block from 14 and mainBody
    // from 5, the limit itself included. Other tags than the four tested here leave it whole at
    // any speed.
    bool breaks = false;
    if (other.compareTag("wall"))
        breaks = speed >= SpeedLimit * 1.4f;
    else if (other.compareTag("mainBody"))
        breaks = speed >= SpeedLimit * SpeedMultiplier;
    else
        breaks = other.compareTag("propeller") || other.compareTag("iron");
    if (!breaks) return;
    // The body runs once per part: without parts hitBox stays on and no sound plays, and with
    // three visible parts a clip is picked three times.
    for (WoodScript* part : object().getComponentsInChildren<WoodScript>()) {
        if (hitBox) hitBox->setEnabled(false);
        part->HitAnimation();
        if (IsObjectVisible()) PlayRandomSound();
    }
}

void WoodEventCaller::PlayRandomSound() {
    if (!audioSource || audioClipVaries.empty()) return;
    // The upper bound is the last valid index. An empty list has already returned, as it would
    // make the bound -1.
    const int index = engine().random().rangeInt(0, int(audioClipVaries.size()) - 1);
    audioSource->setClip(audioClipVaries[std::size_t(index)]);
    GameManager::PlayEffect(gameManagerScriptHere.get(), audioSource.get());
}

void WoodEventCaller::resetSetting() {
    for (WoodScript* part : object().getComponentsInChildren<WoodScript>()) part->ResetAnimation();
    // This stands outside the loop, so hitBox comes back even when no part is found.
    if (hitBox) hitBox->setEnabled(true);
}

bool WoodEventCaller::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}
