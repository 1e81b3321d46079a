#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
struct Contact;
}

class DragonObject;

// The dragon's weak part: iron that hits it kills the dragon.
class DragonDisableScript : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<DragonDisableScript>& t);

    platform::Ref<DragonObject> dragonObject;

private:
    void onContactBegin(const platform::Contact& collision) override;
};
