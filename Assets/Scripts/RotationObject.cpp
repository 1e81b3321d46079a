#include "RotationObject.h"

#include "DataManager.h"
#include "RotationStopZone.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"

// Overrides the 0 in the class declaration, so a monster whose scene data gives no speed spins at
// 1.
RotationObject::RotationObject() : RotationSpeed(1.0f) {}

void RotationObject::describe(platform::ComponentTypeBuilder<RotationObject>& t) {
    t.field("animator", &RotationObject::animator)
        .field("circleCollider", &RotationObject::circleCollider)
        .field("polygonCollider", &RotationObject::polygonCollider)
        .field("particle", &RotationObject::particle)
        .field("audioSource", &RotationObject::audioSource)
        .field("RotationSpeed", &RotationObject::RotationSpeed)
        .field("stopCounter", &RotationObject::stopCounter)
        .field("StartRotation", &RotationObject::StartRotation)
        .field("offset", &RotationObject::offset);
    t.operation("innerAnimation", &RotationObject::innerAnimation)
        .operation("ResetPosition", &RotationObject::ResetPosition);
}

void RotationObject::onStart() {
    DataManager::ApplyVolumeSetting(audioSource.get());
    if (animator) {
        animator->setFloat("RotationSpeed", RotationSpeed);
        animator->play("Rotation_Idle", 0, 0.0f);
        animator->play("Rotation_Monster_Inner_Idle", 1, 0.0f);
    }
    if (polygonCollider) polygonCollider->setEnabled(false);
    // A self-starting monster spins on its round shape: only a lion swaps the shapes.
    if (StartRotation && animator) {
        animator->fireTrigger("StartRotation");
        animator->play("StartRotation_Animation", 0);
    }
}

// There is no check for a spin already running, so another lion walking in plays the particles and
// sound again.
void RotationObject::onOverlapBegin(const platform::Overlap& overlap) {
    if (!overlap.other || !overlap.other->compareTag("lion")) return;
    // The start of the spin is heard wherever the monster is, and whatever the sound switch.
    if (particle) particle->play();
    if (audioSource) audioSource->play();
    if (animator) animator->fireTrigger("StartRotation");
    // The polygon goes on before the circle goes off, so the monster is not left without a shape
    // in between.
    if (polygonCollider) polygonCollider->setEnabled(true);
    if (circleCollider) circleCollider->setEnabled(false);
}

// Starts the layer 1 animation from offset instead of its beginning, which lets monsters run out
// of step with each other.
void RotationObject::innerAnimation() {
    if (animator) animator->play("Rotation_Monster_Inner", 1, offset);
}

void RotationObject::ResetPosition() {
    if (StartRotation) {
        if (animator) animator->play("StartRotation_Animation", 0);
        return;
    }
    if (animator) {
        animator->clearTrigger("StartRotation");
        animator->play("Rotation_Idle", 0, 0.0f);
        animator->play("Rotation_Monster_Inner_Idle", 1, 0.0f);
    }
    if (circleCollider) circleCollider->setEnabled(true);
    if (polygonCollider) polygonCollider->setEnabled(false);
    if (animator) animator->setFloat("RotationSpeed", RotationSpeed);
    // The zone counts again what is inside it now; a speed change it is still running is left to
    // finish unless a guest inside halts the spin anew.
    if (stopCounter) stopCounter->ResetCount();
}
