/*
 * Starts waiting scenery from a touch or from the named operation ResumeAni, both ending in the
 * same method. The float named by floatName is the only memory of whether the scenery already
 * moves.
 */
#include "ResumeAnimation.h"

#include "DataManager.h"
#include "GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

void ResumeAnimation::describe(platform::ComponentTypeBuilder<ResumeAnimation>& t) {
    t.field("animator", &ResumeAnimation::animator)
        .field("layerIndex", &ResumeAnimation::layerIndex)
        .field("floatName", &ResumeAnimation::floatName)
        .field("audioSource", &ResumeAnimation::audioSource)
        .field("gameManagerScriptHere", &ResumeAnimation::gameManagerScriptHere);
    t.operation("ResumeAni", &ResumeAnimation::ResumeAni);
}

void ResumeAnimation::onStart() {
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void ResumeAnimation::onOverlapBegin(const platform::Overlap& overlap) {
    if (overlap.other && overlap.other->compareTag("mainBody")) ResumeAni();
}

void ResumeAnimation::ResumeAni() {
    if (!animator) return;
    // Read before the write, because after setFloat the test would find 1 and the sound would
    // never start. A second touch finds 1 and writes it again without a sound.
    const bool starts = animator->getFloat(floatName) < 1.0f;
    animator->setFloat(floatName, 1.0f);
    if (starts) GameManager::PlayEffect(gameManagerScriptHere.get(), audioSource.get());
}
