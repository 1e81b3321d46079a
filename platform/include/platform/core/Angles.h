#pragma once

#include <cmath>
#include <numbers>

#include "platform/core/Vec2.h"

namespace platform {

// The game turns in degrees (counter-clockwise positive); the maths library and the physics
// backend turn in radians. Every conversion between the two goes through these. Each multiplies
// by its own ratio, folded from the one pi: a division, or one ratio inverted from the other,
// rounds differently and would move the physics.
constexpr float degreesToRadians(float degrees) {
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}
constexpr float radiansToDegrees(float radians) {
    return radians * (180.0f / std::numbers::pi_v<float>);
}

// v turned counter-clockwise by the angle whose cosine and sine are given.
inline Vec2 rotated(Vec2 v, float cos, float sin) {
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

// v turned counter-clockwise by the angle; no turn gives v back exactly.
inline Vec2 rotated(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    return rotated(v, std::cos(degreesToRadians(degrees)), std::sin(degreesToRadians(degrees)));
}

}  // namespace platform
