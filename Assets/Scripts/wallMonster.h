#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class SceneObject;
struct Contact;
}  // namespace platform

// A monster that walks sideways at a constant speed and turns back at walls and iron it meets
// side-on; floors and ceilings do not turn it. Its scene binds its reset to the stage reset,
// which puts it on its marker and lets it walk on in the direction it last had.
class wallMonster : public platform::Component {
public:
    wallMonster();
    static void describe(platform::ComponentTypeBuilder<wallMonster>& t);

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SceneObject> OriginalPosition;
    platform::Vec2 moveDirection{1.0f, 0.0f};
    bool StartToRight = false;
    platform::Ref<platform::Body> rb;
    float moveSpeed = 0.0f;

    void ResetPosition();

private:
    void onFrame() override;
    void onContactBegin(const platform::Contact& collision) override;

    void ChangeDirection();
};
