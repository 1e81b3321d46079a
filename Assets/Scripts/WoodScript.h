#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Sprite;
}  // namespace platform

// One visible part of a wooden block: hides its intact picture and plays one of its break
// animations, chosen at random, when the block breaks; back to whole on the reset.
class WoodScript : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<WoodScript>& t);

    platform::Ref<platform::Animator> animator;
    std::vector<std::string> animationTriggers;
    std::string defaultAnimation;
    platform::Ref<platform::Sprite> WoodImage;

    void HitAnimation();
    void ResetAnimation();
};
