/*
 * Copies a template when an object tagged mainBody enters the trigger, using Checker as a one-shot
 * latch. The entry sets the latch and keeps a reference to the copy; ResetObject destroys the copy
 * through that reference and then clears the latch.
 */
#include "InstantiaterObject.h"

#include "GameManager.h"
#include "LionMove.h"
#include "platform/app/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

void InstantiaterObject::describe(platform::ComponentTypeBuilder<InstantiaterObject>& t) {
    t.field("Template", &InstantiaterObject::Template)
        .field("instantiatePosition", &InstantiaterObject::instantiatePosition)
        .field("gameManagerScriptHere", &InstantiaterObject::gameManagerScriptHere);
    t.operation("ResetObject", &InstantiaterObject::ResetObject);
}

void InstantiaterObject::onStart() {
    Checker = false;
}

void InstantiaterObject::onOverlapBegin(const platform::Overlap& overlap) {
    if (Checker || !overlap.other || !overlap.other->compareTag("mainBody")) return;
    // Latched before the template check, so an entry with an empty Template also uses up the run's
    // one spawn.
    Checker = true;
    if (Template.empty()) return;
    const platform::Vec3 at =
        instantiatePosition ? instantiatePosition->position() : object().position();
    platform::SceneObject* copy = engine().instantiate(Template, at);
    spawnedObject = copy;
    // A failed copy leaves spawnedObject null, so a later ResetObject only has to clear the latch.
    if (!copy) return;
    if (auto* lion = copy->getComponent<LionMove>())
        lion->SetGameManager(gameManagerScriptHere.get());
}

void InstantiaterObject::ResetObject() {
    if (platform::SceneObject* copy = spawnedObject.get()) scene().destroy(*copy);
    spawnedObject = nullptr;
    Checker = false;
}
