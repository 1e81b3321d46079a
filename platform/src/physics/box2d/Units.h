#pragma once

#include <box2d/box2d.h>

#include "platform/core/Angles.h"
#include "platform/core/Vec2.h"

namespace platform {

// The one place where the game's units meet Box2D's: both are metres; turns go through
// degreesToRadians and radiansToDegrees.

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace platform
