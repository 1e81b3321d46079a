#pragma once

#include "platform/scene/ComponentType.h"

// Re-arms every lion spawner below it on a retry, removing the lions they spawned; spawners
// under an inactive object keep their state.
class InstantiaterEventCaller : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<InstantiaterEventCaller>& t);

    void InstantiaterResetCaller();
};
