/*
 * Plain value arithmetic for 2D vectors: operators return new vectors, the compound forms change
 * their own object, and normalized() and distance() both get their result through length().
 */
#pragma once

#include <cmath>

namespace platform {

// A 2D vector in world units (metres) unless the caller says otherwise.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of both floats with no tolerance, so results that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so it stays constexpr; compare it with a squared limit, e.g. 25 for a
    // distance of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    // The zero vector stays zero rather than becoming NaN.
    Vec2 normalized() const {
        float len = length();
        // Lengths up to 1e-6 also give zero; (3, 4) has length 5 and gives (0.6, 0.8).
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace platform
