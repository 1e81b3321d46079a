#pragma once

#include "platform/scene/ComponentType.h"

// Re-arms every needle below it on a retry, and every spike too, in hierarchy order; those under an
// inactive object keep their state.
class NeedleEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<NeedleEventCaller>& t);

    void NeedleResetCaller();
};
