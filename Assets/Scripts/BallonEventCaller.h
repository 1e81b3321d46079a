#pragma once

#include "platform/scene/ComponentType.h"

// Puts every balloon below it back on a retry: first the normal balloons, then the iron ones,
// each in hierarchy order; balloons under an inactive object keep their state.
class BallonEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<BallonEventCaller>& t);

    void BallonResetCaller();
};
