#pragma once

#include "platform/scene/ComponentType.h"

// Takes the banner off the screen (the ad manager keeps it for later): when its scene starts,
// and as a control target. The stage interface holds one, so the banner the menu showed stays
// behind in a stage, where it would cover the bottom of the screen and take the touches there;
// only the pause and result menus show it again.
class HideBanner : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<HideBanner>& t);

    void hideBanner();

private:
    void onStart() override;
};
