/*
 * Relays a retry to the lions found below the object, and at start switches off collisions between
 * two physics layers of its scene.
 */
#include "LionEventCaller.h"

#include "LionMove.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"

void LionEventCaller::describe(platform::ComponentTypeBuilder<LionEventCaller>& t) {
    t.operation("LionResetCaller", &LionEventCaller::LionResetCaller);
}

void LionEventCaller::onStart() {
    TurnOffBlockLyaer();
}

void LionEventCaller::TurnOffBlockLyaer() {
    const platform::ProjectSettings& settings = context().projectSettings();
    const int rotation = settings.layerIndex("rotation");
    const int lion = settings.layerIndex("lion");
    // A negative index means the project has no layer of that name, so the collision settings are
    // left as they are.
    if (rotation < 0 || lion < 0) return;
    platform::PhysicsWorld::of(scene()).setLayersCollide(rotation, lion, false);
}

void LionEventCaller::LionResetCaller() {
    for (LionMove* lion : object().getComponentsInChildren<LionMove>()) lion->ResetPosition();
}
