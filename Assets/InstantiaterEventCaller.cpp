/*
 * Exposes one named operation that fans out to ResetObject on each spawner found at call time, so
 * spawners need no registration here.
 */
#include "InstantiaterEventCaller.h"

#include "InstantiaterObject.h"
#include "platform/scene/SceneObject.h"

void InstantiaterEventCaller::describe(platform::ComponentTypeBuilder<InstantiaterEventCaller>& t) {
    t.operation("InstantiaterResetCaller", &InstantiaterEventCaller::InstantiaterResetCaller);
}

void InstantiaterEventCaller::InstantiaterResetCaller() {
    for (InstantiaterObject* spawner : object().getComponentsInChildren<InstantiaterObject>())
        spawner->ResetObject();
}
