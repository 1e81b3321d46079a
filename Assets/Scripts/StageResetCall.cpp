/*
 * Ties one operation, chosen by name in the scene, to the start line's stage reset. onStart adds
 * call() to the stageReset listeners; the names are resolved only when the reset fires, so a wrong
 * one shows up as a warning then, not at load.
 */
#include "StageResetCall.h"

#include "StartLine.h"
#include "platform/app/Engine.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

void StageResetCall::describe(platform::ComponentTypeBuilder<StageResetCall>& t) {
    t.field("startLineScriptHere", &StageResetCall::startLineScriptHere)
        .field("target", &StageResetCall::target)
        .field("targetComponent", &StageResetCall::targetComponent)
        .field("operation", &StageResetCall::operation);
}

void StageResetCall::onStart() {
    if (startLineScriptHere) startLineScriptHere->stageReset.add(this, [this] { call(); });
}

void StageResetCall::call() {
    // An unknown type name, an empty target and a target without that component all end as the
    // null that leads to the warning.
    const platform::ComponentType* type = engine().registry().find(targetComponent);
    platform::Component* component = type && target ? target->getComponent(*type) : nullptr;
    if (component)
        component->callOperation(operation);  // warns itself when there is no such operation
    else
        log().warning("stage reset call: no " + platform::inQuotes(targetComponent) + " on " +
                      (target ? platform::inQuotes(target->name()) : std::string("no object")));
}
