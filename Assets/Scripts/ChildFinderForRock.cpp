/*
 * Queues a call by name on each rock found under this object, so functionName, which starts as
 * ResetObject, has to match an operation that the rock registers.
 */
#include "ChildFinderForRock.h"

#include "RockBreak.h"
#include "platform/scene/SceneObject.h"

ChildFinderForRock::ChildFinderForRock() : functionName("ResetObject") {}

void ChildFinderForRock::describe(platform::ComponentTypeBuilder<ChildFinderForRock>& t) {
    t.field("functionName", &ChildFinderForRock::functionName);
    t.operation("CallFunctionToAllChildren", &ChildFinderForRock::CallFunctionToAllChildren);
}

void ChildFinderForRock::CallFunctionToAllChildren() {
    for (RockBreak* rock : object().getComponentsInChildren<RockBreak>())
        rock->callLater(functionName, 0.0f);
}
