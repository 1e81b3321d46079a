/*
 * Creates whichever of the two persistent components has no instance yet, finding its type by name
 * in the engine's registry and attaching it to one new object in the current scene.
 */
#include "host/PersistentOwners.h"

#include "DataManager.h"
#include "adManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace host {

namespace {

// A name the registry does not know is skipped silently.
void attachRegistered(platform::Engine& engine, platform::SceneObject& object, const char* name) {
    if (const platform::ComponentType* type = engine.registry().find(name))
        object.attach(type->create(), type);
}

}  // namespace

void ensurePersistentOwners(platform::Engine& engine) {
    platform::Scene* scene = engine.scene();
    if (!scene || (DataManager::Instance() && adManager::_instance())) return;
    platform::SceneObject& owners = scene->createObject("PersistentOwners");
    // Each is tested on its own, so one that already exists is not made twice.
    if (!DataManager::Instance()) attachRegistered(engine, owners, "DataManager");
    if (!adManager::_instance()) attachRegistered(engine, owners, "adManager");
}

}  // namespace host
