#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

class RotationObject;

// Lets the spin's animation start the monster's inner animation by an event.
class RotationAnimationControl : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<RotationAnimationControl>& t);

    platform::Ref<::RotationObject> RotationObject;

    void startAnimation();
};
