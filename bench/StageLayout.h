#pragma once

#include <cmath>

#include "platform/core/Vec2.h"

// One copy of the benchmark stage, shared by the engine-built and the raw Box2D world. The raw
// world repeats the engine's order of making bodies, fixtures and joints and the engine's
// arithmetic, so both simulate the very same thing and the timings compare bare overhead.
// Copies stand side by side, copyWidth apart.
namespace stage {

using platform::Vec2;

constexpr float step = 0.02f;
constexpr float copyWidth = 120.0f;

constexpr int balloonCount = 40;
constexpr int walkerCount = 20;
constexpr int moverCount = 5;
constexpr int zoneCount = 30;

struct Box {
    Vec2 centre;
    Vec2 size;
};

constexpr Box floorBox{{50, -0.5f}, {100, 1}};
constexpr Box leftWall{{-0.5f, 10}, {1, 20}};
constexpr Box rightWall{{100.5f, 10}, {1, 20}};
constexpr Box ceiling{{50, 15.5f}, {100, 1}};
// A ramp: convex, so both worlds hold the same single piece.
constexpr Vec2 rampAt{60, 0};
constexpr Vec2 rampPoints[] = {{0, 0}, {3, 0}, {2.5f, 0.6f}, {0.5f, 0.6f}};

constexpr float balloonRadius = 0.3f;
constexpr float balloonBreakForce = 1000.0f;  // finite, so every joint is tested every step
inline Vec2 balloonAt(int i) {
    return {5 + i * 2.2f, 11};
}
inline Vec2 balloonHook(int i) {
    return {5 + i * 2.2f, 15};
}
inline Vec2 balloonKick(int i) {
    return {i % 2 ? 1.0f : -1.0f, 0};
}

constexpr Vec2 walkerSize{0.8f, 0.8f};
constexpr float walkerPush = 6.0f;
constexpr float walkerTopSpeed = 2.0f;
inline Vec2 walkerAt(int i) {
    return {4 + i * 4.5f, 0.4f};
}
inline float walkerHeading(int i) {
    return i % 2 ? -1.0f : 1.0f;
}

constexpr Vec2 moverSize{3, 0.4f};
inline Vec2 moverBase(int i) {
    return {10 + i * 18.0f, 6};
}
inline Vec2 moverTarget(int i, float t, float ox) {
    return moverBase(i) + Vec2{3 * std::sin(t + i), 0} + Vec2{ox, 0};
}

constexpr Vec2 zoneSize{1.5f, 1.5f};
constexpr float zoneLift = 1.0f;
inline Vec2 zoneAt(int i) {
    return {2 + i * 3.2f, 0.75f};
}

constexpr Vec2 characterAt{50, 2};
constexpr float characterRadius = 0.5f;
constexpr float stuckZoneRadius = 0.55f;
constexpr Vec2 propellerAt{50, 2.9f};
constexpr Vec2 propellerSize{1.2f, 0.2f};
// The pilot lifts a little more than the character's weight below 4 m and less above.
inline Vec2 pilotForce(float mass, float height, float t) {
    return {2 * std::sin(t), mass * 9.81f * (height < 4 ? 1.6f : 0.6f)};
}

}  // namespace stage
