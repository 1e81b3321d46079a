/*
 * Passes one reset call on to each RotationObject found from its own object downwards, keeping no
 * state of its own.
 */
#include "rotationEventCaller.h"

#include "RotationObject.h"
#include "platform/scene/SceneObject.h"

void rotationEventCaller::describe(platform::ComponentTypeBuilder<rotationEventCaller>& t) {
    t.operation("RotationResetCaller", &rotationEventCaller::RotationResetCaller);
}

void rotationEventCaller::RotationResetCaller() {
    for (RotationObject* rotation : object().getComponentsInChildren<RotationObject>())
        rotation->ResetPosition();
}
