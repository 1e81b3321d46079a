#pragma once

#include "platform/scene/ComponentType.h"

// Puts every train below it back on a retry, in hierarchy order; trains under an inactive
// object keep their state.
class TrainEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<TrainEventCaller>& t);

    void TrainResetCaller();
};
