/*
 * Turns one reset operation into a ResetPosition call on each ironScript that the child search
 * returns.
 */
#include "IronEventCaller.h"

#include "ironScript.h"
#include "platform/scene/SceneObject.h"

void IronEventCaller::describe(platform::ComponentTypeBuilder<IronEventCaller>& t) {
    t.operation("IronResetCaller", &IronEventCaller::IronResetCaller);
}

void IronEventCaller::IronResetCaller() {
    for (ironScript* iron : object().getComponentsInChildren<ironScript>()) iron->ResetPosition();
}
