#pragma once

#include "platform/scene/ComponentType.h"

// Brings every dragon below it back to life on a retry, in hierarchy order; dragons under an
// inactive object keep their state.
class DragonEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<DragonEventCaller>& t);

    void DragonResetCaller();
};
