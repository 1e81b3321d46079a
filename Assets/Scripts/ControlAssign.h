#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiText;
}  // namespace platform

class OptionsMenu;

// One button of the controls page: the keys (or gamepad buttons) of one action. Pressed, the page
// listens for the next key or button, which becomes the action's own (OptionsMenu).
class ControlAssign : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ControlAssign>& t);

    std::string action;  // as ControlLayout names it
    bool gamepad = false;
    platform::Ref<OptionsMenu> OptionsHere;
    platform::Ref<platform::UiText> Value;

    void Listen();
};
