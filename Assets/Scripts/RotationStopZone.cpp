/*
 * Turns overlap events into eased changes of the animator's RotationSpeed parameter. Target
 * colliders are recorded on entry and counted; the first one starts a change towards 0, and the
 * exit of the last starts one towards 1. Both directions share one routine handle, so the newest
 * change replaces the one still running.
 */
#include "RotationStopZone.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

RotationStopZone::RotationStopZone() : duration(0.12f) {}

void RotationStopZone::describe(platform::ComponentTypeBuilder<RotationStopZone>& t) {
    t.field("RotateAnimator", &RotationStopZone::RotateAnimator)
        .field("targetTags", &RotationStopZone::targetTags)
        .field("duration", &RotationStopZone::duration)
        .field("insideObjectsCount", &RotationStopZone::insideObjectsCount);
}

bool RotationStopZone::isTarget(const platform::Overlap& overlap) const {
    if (!overlap.other) return false;
    return std::find(targetTags.begin(), targetTags.end(), overlap.other->tag()) !=
           targetTags.end();
}

void RotationStopZone::onOverlapBegin(const platform::Overlap& overlap) {
    if (!isTarget(overlap) || !overlap.otherCollider) return;
    inside.emplace_back(overlap.otherCollider);
    // The test sees the count before the increment: 0 to 1 starts the halt, while a second
    // collider, 1 to 2, leaves the running change alone.
    if (insideObjectsCount++ == 0) StartRotationDecrease();
}

// Only a collider counted on its way in is counted out: one that was inside when the count was
// cleared would otherwise take it below 0, and a count below 0 would hold the spin for good.
void RotationStopZone::onOverlapEnd(const platform::Overlap& overlap) {
    if (!forget(overlap.otherCollider)) return;
    if (insideObjectsCount-- == 1) StartRotationIncrease();
}

bool RotationStopZone::forget(const platform::Collider* collider) {
    auto it = std::find_if(inside.begin(), inside.end(),
                           [&](const auto& ref) { return ref.get() == collider; });
    if (it == inside.end()) return false;
    inside.erase(it);
    return true;
}

void RotationStopZone::ResetCount() {
    // References that no longer point to a collider are dropped first, so the count covers live
    // ones only.
    std::erase_if(inside, [](const auto& ref) { return !ref; });
    insideObjectsCount = static_cast<int>(inside.size());
    if (insideObjectsCount > 0) StartRotationDecrease();
}

void RotationStopZone::StartRotationDecrease() {
    startChange(0.0f);
}

// Back to 1, not to the monster's own RotationSpeed.
void RotationStopZone::StartRotationIncrease() {
    startChange(1.0f);
}

void RotationStopZone::startChange(float targetValue) {
    // Two routines writing the same parameter would overwrite each other frame by frame, so the
    // old one is stopped first.
    stopRoutine(currentHandle);
    currentHandle = startRoutine(ChangeRotationSpeed(targetValue));
}

platform::Routine RotationStopZone::ChangeRotationSpeed(float targetValue) {
    float elapsedTime = 0.0f;
    // Starting from the current speed avoids a jump when a change is reversed midway. From 1
    // towards 0 over 0.12 s, 0.03 s in: 1 + 0.25 × (0 − 1) = 0.75.
    const float startValue = RotateAnimator ? RotateAnimator->getFloat("RotationSpeed") : 0.0f;
    while (elapsedTime < duration) {
        elapsedTime += engine().time().deltaTime();
        if (RotateAnimator)
            RotateAnimator->setFloat("RotationSpeed",
                                     startValue + std::clamp(elapsedTime / duration, 0.0f, 1.0f) *
                                                      (targetValue - startValue));
        co_await platform::nextFrame();
    }
    // A duration of 0 or less skips the loop, and so its division, and the target is set here at
    // once.
    if (RotateAnimator) RotateAnimator->setFloat("RotationSpeed", targetValue);
    currentHandle = {};
}
