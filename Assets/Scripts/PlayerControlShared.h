#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

// What the PlayerControl's own files share (PlayerControl.cpp and PlayerControlTouch.cpp);
// nothing else includes it.
namespace PlayerControlShared {

inline void show(const platform::Ref<platform::UiRect>& rect, bool visible) {
    if (rect) rect->object().setActive(visible);
}

}  // namespace PlayerControlShared
