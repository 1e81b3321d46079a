#pragma once

#include <vector>

#include "platform/core/Vec2.h"

namespace platform {
class Collider;
}

namespace scenecheck {

// A collider in the world as it stands now: its convex pieces (counter-clockwise) and circles.
struct Shape {
    std::vector<std::vector<platform::Vec2>> pieces;
    struct Circle {
        platform::Vec2 centre;
        float radius;
    };
    std::vector<Circle> circles;
};

Shape worldShape(const platform::Collider& collider);

// Distance from p to a convex piece, or to a shape; 0 inside.
float distanceTo(const std::vector<platform::Vec2>& piece, platform::Vec2 p);
float distanceTo(const Shape& shape, platform::Vec2 p);

}  // namespace scenecheck
