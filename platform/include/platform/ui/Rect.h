#pragma once

#include "platform/core/Vec2.h"

namespace platform {

// An axis-aligned rectangle by its lower-left and upper-right corners, in whatever units the
// caller works in (canvas units for the UI).
struct Rect {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    // Edges included.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // The point at fractions (0..1) of the rectangle from its lower-left corner.
    Vec2 pointAt(Vec2 fraction) const {
        return {min.x + (max.x - min.x) * fraction.x, min.y + (max.y - min.y) * fraction.y};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
