/*
 * Counts the target objects inside the zone and eases the animator's RotationSpeed parameter when
 * the count goes from 0 to 1 or from 1 to 0. Each change runs as a routine over duration seconds,
 * and currentHandle makes sure a new change replaces the one still running.
 */
#include "RotationStopZone.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

RotationStopZone::RotationStopZone() : duration(0.12f) {}

void RotationStopZone::describe(platform::ComponentTypeBuilder<RotationStopZone>& t) {
    t.field("RotateAnimator", &RotationStopZone::RotateAnimator)
        .field("targetTags", &RotationStopZone::targetTags)
        .field("duration", &RotationStopZone::duration)
        .field("insideObjectsCount", &RotationStopZone::insideObjectsCount);
}

// One matching tag is enough; with an empty targetTags nothing counts.
bool RotationStopZone::isTarget(const platform::Overlap& overlap) const {
    if (!overlap.other) return false;
    return std::find(targetTags.begin(), targetTags.end(), overlap.other->tag()) !=
           targetTags.end();
}

void RotationStopZone::onOverlapBegin(const platform::Overlap& overlap) {
    if (!isTarget(overlap)) return;
    // Compares the count before the increment: the first arrival (0 to 1) slows the spin, a second
    // (1 to 2) does nothing. Leaving mirrors this, and only the step from 1 to 0 speeds it up.
    if (insideObjectsCount++ == 0) StartRotationDecrease();
}

// The count is not clamped: objects that were inside at a stage reset take it below 0 when they
// leave, and a negative count holds the spin through the next arrival.
void RotationStopZone::onOverlapEnd(const platform::Overlap& overlap) {
    if (!isTarget(overlap)) return;
    if (insideObjectsCount-- == 1) StartRotationIncrease();
}

void RotationStopZone::StartRotationDecrease() {
    startChange(0.0f);
}

// Back to 1, not to the monster's own RotationSpeed.
void RotationStopZone::StartRotationIncrease() {
    startChange(1.0f);
}

void RotationStopZone::startChange(float targetValue) {
    // Two routines at once would both write RotationSpeed each frame. The new one reads the
    // current value as its start, so a change cut short turns round without a jump.
    stopRoutine(currentHandle);
    currentHandle = startRoutine(ChangeRotationSpeed(targetValue));
}

// Linear from the current speed: from 1 to 0 over 0.12 s, 0.03 s in gives 1 + 0.25 * (0 - 1) =
// 0.75.
platform::Routine RotationStopZone::ChangeRotationSpeed(float targetValue) {
    float elapsedTime = 0.0f;
    const float startValue = RotateAnimator ? RotateAnimator->getFloat("RotationSpeed") : 0.0f;
    while (elapsedTime < duration) {
        elapsedTime += engine().time().deltaTime();
        if (RotateAnimator)
            RotateAnimator->setFloat("RotationSpeed",
                                     startValue + std::clamp(elapsedTime / duration, 0.0f, 1.0f) *
                                                      (targetValue - startValue));
        co_await platform::nextFrame();
    }
    // Also covers a duration of 0, where the loop and its division are skipped and the speed
    // changes at once.
    if (RotateAnimator) RotateAnimator->setFloat("RotationSpeed", targetValue);
    currentHandle = {};
}
