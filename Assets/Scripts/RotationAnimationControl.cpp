/*
 * Forwards the startAnimation operation to the innerAnimation method of the referenced
 * RotationObject, and does nothing when no reference is set.
 */
#include "RotationAnimationControl.h"

#include "RotationObject.h"

void RotationAnimationControl::describe(
    platform::ComponentTypeBuilder<RotationAnimationControl>& t) {
    t.field("RotationObject", &RotationAnimationControl::RotationObject);
    t.operation("startAnimation", &RotationAnimationControl::startAnimation);
}

void RotationAnimationControl::startAnimation() {
    if (RotationObject) RotationObject->innerAnimation();
}
