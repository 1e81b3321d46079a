#pragma once

#include "platform/scene/ComponentType.h"

// Puts every rotating monster below it back on a retry, in hierarchy order; monsters under an
// inactive object keep their state.
class rotationEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<rotationEventCaller>& t);

    void RotationResetCaller();
};
