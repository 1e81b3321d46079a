/*
 * Sorts the needle's contacts into two outcomes: the character's body during a run is handed to
 * DeadlyTouch, while a propeller, lion or iron plays the needle's death and switches its collider
 * off. resetNeedle undoes the second outcome by enabling the collider and playing the idle
 * animations again; NeedleEventCaller calls it on a retry.
 */
#include "NeedleObject.h"

#include "CameraMoving.h"
#include "DataManager.h"
#include "DeadlyTouch.h"
#include "GameManager.h"
#include "PlayerControl.h"
#include "StageObject.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void NeedleObject::describe(platform::ComponentTypeBuilder<NeedleObject>& t) {
    t.field("playerControlScript", &NeedleObject::playerControlScript)
        .field("startLineScriptHere", &NeedleObject::startLineScriptHere)
        .field("polyCol", &NeedleObject::polyCol)
        .field("cameraMoveScriptHere", &NeedleObject::cameraMoveScriptHere)
        .field("animator", &NeedleObject::animator)
        .field("needledeadSound", &NeedleObject::needledeadSound)
        .field("gameManagerScriptHere", &NeedleObject::gameManagerScriptHere)
        .field("mainCamera", &NeedleObject::mainCamera);
    t.operation("SpikeOver", &NeedleObject::SpikeOver)
        .operation("resetNeedle", &NeedleObject::resetNeedle);
}

void NeedleObject::onStart() {
    // Replaces any camera bound in the scene; IsObjectVisible uses it at a later contact.
    mainCamera = platform::Camera::findMain(scene());
    if (animator) animator->play("Needle_Idle", 0, 0.0f);
    DataManager::ApplyVolumeSetting(needledeadSound.get());
}

void NeedleObject::onContactBegin(const platform::Contact& collision) {
    if (!collision.other) return;
    const platform::SceneObject& other = *collision.other;
    // Before GameStart, or without a StartLine, a touching body does not reach SpikeOver.
    if (other.compareTag("mainBody") && startLineScriptHere && startLineScriptHere->GameStart) {
        SpikeOver();
    } else if (other.compareTag("propeller") || other.compareTag("lion") ||
               other.compareTag("iron")) {
        if (animator) animator->play("Needle_Dead", 0, 0.0f);
        StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                      needledeadSound.get());
        // With its collider off the destroyed needle makes no further contacts until resetNeedle.
        if (polyCol) polyCol->setEnabled(false);
    }
}

// Also registered as an operation, and a call that comes that way does not pass the GameStart test
// in onContactBegin.
void NeedleObject::SpikeOver() {
    DeadlyTouch::SpikeOver(polyCol.get(), cameraMoveScriptHere.get(), playerControlScript.get(),
                           startLineScriptHere.get());
}

void NeedleObject::resetNeedle() {
    if (polyCol) polyCol->setEnabled(true);
    if (animator) {
        animator->play("Needle_Eyebrush", 1, 0.0f);
        animator->play("Needle_Idle", 0, 0.0f);
    }
}

bool NeedleObject::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}
