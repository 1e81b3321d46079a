#pragma once

#include "platform/scene/ComponentType.h"

// A control target that takes the banner off the screen (the ad manager keeps it for later).
class HideBanner : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<HideBanner>& t);

    void hideBanner();
};
