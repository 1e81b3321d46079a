#pragma once

#include "platform/input/VirtualControls.h"

namespace host {

// How Skyrotor plays without a touch screen: the left thumb's stick and the right thumb's lift
// held by keys and gamepads, tilt rolled by keys, and the back action. The README's Controls
// table lists the same.
platform::VirtualControls gameControls();

}  // namespace host
