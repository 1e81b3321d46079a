#pragma once

#include "platform/scene/ComponentType.h"

// Puts every lion below it back on a retry, in hierarchy order; lions under an inactive object
// keep their state. When its scene starts it lets lions and rotating objects pass through each
// other for good: a lion meets a rotating object only through its "rotationBody" trigger.
class LionEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LionEventCaller>& t);

    void LionResetCaller();

private:
    void onStart() override;
    void TurnOffBlockLyaer();
};
