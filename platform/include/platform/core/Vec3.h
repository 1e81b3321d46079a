/*
 * Component-wise arithmetic on three floats, with conversions from and to Vec2 that add or drop z.
 */
#pragma once

#include "platform/core/Vec2.h"

namespace platform {

// A 3D vector; scene positions keep a z for draw depth, physics ignores it.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts silently where a Vec3 is expected, with z 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    // Exact, without tolerance: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec3&) const = default;

    // Includes z: (3, 4, 12) gives 13, not 5.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

}  // namespace platform
