#pragma once

#include "platform/scene/ComponentType.h"

// Puts every iron block below it back on its marker on a retry, in hierarchy order; blocks under an
// inactive object stay where they are.
class IronEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<IronEventCaller>& t);

    void IronResetCaller();
};
