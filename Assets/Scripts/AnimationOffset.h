#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
}  // namespace platform

// Starts its object's animation at a set phase, so that objects sharing one animation run out of
// step.
class AnimationOffset : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<AnimationOffset>& t);

    float offset = 0.0f;

private:
    platform::Ref<platform::Animator> animator;
    int cliphash = 0;

    void onStart() override;
};
