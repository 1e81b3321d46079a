/*
 * Offers one operation that looks up the dragons anew at each call and runs ResetAnimation on all
 * it finds.
 */
#include "DragonEventCaller.h"

#include "DragonObject.h"
#include "platform/scene/SceneObject.h"

void DragonEventCaller::describe(platform::ComponentTypeBuilder<DragonEventCaller>& t) {
    t.operation("DragonResetCaller", &DragonEventCaller::DragonResetCaller);
}

void DragonEventCaller::DragonResetCaller() {
    for (DragonObject* dragon : object().getComponentsInChildren<DragonObject>())
        dragon->ResetAnimation();
}
