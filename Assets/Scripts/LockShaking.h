#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
}  // namespace platform

// Shakes a lock on request: bound in the scene to a button or an animation event.
class LockShaking : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LockShaking>& t);

    platform::Ref<platform::Animator> LockAnimationHere;

    void playShakingAnimation();
};
