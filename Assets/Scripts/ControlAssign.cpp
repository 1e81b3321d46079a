/*
 * Passes a press on a controls button to OptionsMenu, handing over the component itself as the
 * target; without OptionsHere the press does nothing.
 */
#include "ControlAssign.h"

#include "OptionsMenu.h"
#include "platform/ui/UiText.h"

void ControlAssign::describe(platform::ComponentTypeBuilder<ControlAssign>& t) {
    t.field("action", &ControlAssign::action)
        .field("gamepad", &ControlAssign::gamepad)
        .field("OptionsHere", &ControlAssign::OptionsHere)
        .field("Value", &ControlAssign::Value);
    t.operation("Listen", &ControlAssign::Listen);
}

void ControlAssign::Listen() {
    if (OptionsHere) OptionsHere->ListenFor(*this);
}
