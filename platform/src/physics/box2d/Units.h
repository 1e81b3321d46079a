#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "platform/core/Vec2.h"

namespace platform {

// The one place where the game's units meet Box2D's: both are metres, but the game turns in
// degrees and Box2D in radians.
constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float radToDeg = 180.0f / std::numbers::pi_v<float>;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec2(b2Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 rotated(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float c = std::cos(degrees * degToRad), s = std::sin(degrees * degToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace platform
