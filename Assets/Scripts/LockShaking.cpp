/*
 * Plays the LockShaking animation on the bound animator when its operation is called, and does
 * nothing without an animator.
 */
#include "LockShaking.h"

#include "platform/anim/Animator.h"

void LockShaking::describe(platform::ComponentTypeBuilder<LockShaking>& t) {
    t.field("LockAnimationHere", &LockShaking::LockAnimationHere);
    t.operation("playShakingAnimation", &LockShaking::playShakingAnimation);
}

void LockShaking::playShakingAnimation() {
    if (LockAnimationHere) LockAnimationHere->play("LockShaking", 0);
}
