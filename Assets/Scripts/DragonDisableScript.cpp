/*
 * Listens for contacts and calls dragonDead on the linked dragon when the other object is tagged
 * "iron"; without a linked dragon nothing happens.
 */
#include "DragonDisableScript.h"

#include "DragonObject.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

void DragonDisableScript::describe(platform::ComponentTypeBuilder<DragonDisableScript>& t) {
    t.field("dragonObject", &DragonDisableScript::dragonObject);
}

void DragonDisableScript::onContactBegin(const platform::Contact& collision) {
    if (collision.other && collision.other->compareTag("iron") && dragonObject)
        dragonObject->dragonDead();
}
