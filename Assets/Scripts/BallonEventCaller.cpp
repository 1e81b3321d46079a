/*
 * Forwards one registered operation to ResetPosition on both balloon kinds, with a separate search
 * for each component type, so a further kind would need its own loop.
 */
#include "BallonEventCaller.h"

#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "platform/scene/SceneObject.h"

void BallonEventCaller::describe(platform::ComponentTypeBuilder<BallonEventCaller>& t) {
    t.operation("BallonResetCaller", &BallonEventCaller::BallonResetCaller);
}

void BallonEventCaller::BallonResetCaller() {
    for (ballonObject* balloon : object().getComponentsInChildren<ballonObject>())
        balloon->ResetPosition();
    for (ballonObject_Iron* balloon : object().getComponentsInChildren<ballonObject_Iron>())
        balloon->ResetPosition();
}
