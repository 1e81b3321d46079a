#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Collider;
struct Overlap;
}  // namespace platform

// Eases a rotating monster's spin to a halt while objects of its target tags are inside the
// zone, and back up to speed 1 once the last of them has left. It counts the colliders it saw
// enter and not yet leave, so a stage reset cannot leave it counting what is no longer there.
class RotationStopZone : public platform::Component {
public:
    RotationStopZone();
    static void describe(platform::ComponentTypeBuilder<RotationStopZone>& t);

    platform::Ref<platform::Animator> RotateAnimator;
    std::vector<std::string> targetTags;
    float duration = 0.0f;
    int insideObjectsCount = 0;

    // For the stage reset: the count becomes the number of targets inside now, and a zone that
    // still holds one halts its monster again.
    void ResetCount();

private:
    platform::RoutineHandle currentHandle;
    std::vector<platform::Ref<platform::Collider>> inside;

    void onOverlapBegin(const platform::Overlap& overlap) override;
    void onOverlapEnd(const platform::Overlap& overlap) override;
    bool isTarget(const platform::Overlap& overlap) const;
    bool forget(const platform::Collider* collider);
    void StartRotationDecrease();
    void StartRotationIncrease();
    void startChange(float targetValue);
    platform::Routine ChangeRotationSpeed(float targetValue);
};
