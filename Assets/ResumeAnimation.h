#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
struct Overlap;
}  // namespace platform

// A zone that sets a float of an animation to 1 when the character's body touches it: scenery
// that waits for the player and then moves on.
class ResumeAnimation : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ResumeAnimation>& t);

    platform::Ref<platform::Animator> animator;
    int layerIndex = 0;
    std::string floatName;

    void ResumeAni();

private:
    void onOverlapBegin(const platform::Overlap& overlap) override;
};
