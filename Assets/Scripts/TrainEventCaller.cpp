/*
 * Passes one reset call on to ResetObject of each TrainMoving that the child search returns,
 * keeping no state itself.
 */
#include "TrainEventCaller.h"

#include "TrainMoving.h"
#include "platform/scene/SceneObject.h"

void TrainEventCaller::describe(platform::ComponentTypeBuilder<TrainEventCaller>& t) {
    t.operation("TrainResetCaller", &TrainEventCaller::TrainResetCaller);
}

void TrainEventCaller::TrainResetCaller() {
    for (TrainMoving* train : object().getComponentsInChildren<TrainMoving>()) train->ResetObject();
}
