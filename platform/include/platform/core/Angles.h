#pragma once

namespace platform {

inline constexpr float pi = 3.14159265358979f;

// Angles in the interface are degrees; Box2D and the C library work in radians.
constexpr float degreesToRadians(float degrees) {
    return degrees * (pi / 180.0f);
}
constexpr float radiansToDegrees(float radians) {
    return radians * (180.0f / pi);
}

}  // namespace platform
