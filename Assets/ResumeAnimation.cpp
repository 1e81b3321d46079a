/*
 * Drives one animator parameter: a mainBody overlap and the registered operation both end in
 * ResumeAni, which writes 1 to floatName. Nothing here writes it back, so repeated calls leave the
 * same value.
 */
#include "ResumeAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

void ResumeAnimation::describe(platform::ComponentTypeBuilder<ResumeAnimation>& t) {
    t.field("animator", &ResumeAnimation::animator)
        .field("layerIndex", &ResumeAnimation::layerIndex)
        .field("floatName", &ResumeAnimation::floatName);
    t.operation("ResumeAni", &ResumeAnimation::ResumeAni);
}

void ResumeAnimation::onOverlapBegin(const platform::Overlap& overlap) {
    if (overlap.other && overlap.other->compareTag("mainBody")) ResumeAni();
}

void ResumeAnimation::ResumeAni() {
    if (animator) animator->setFloat(floatName, 1.0f);
}
