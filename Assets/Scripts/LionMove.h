#pragma once

#include "platform/scene/ComponentType.h"

// A lion. So far it holds what its balloon sets: whether the balloon has let it go.
class LionMove : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LionMove>& t);

    bool Released = false;
};
