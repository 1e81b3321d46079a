#pragma once

#include "platform/core/Vec2.h"

namespace platform {

// What one camera sees on one output: the only place that converts between world metres, the
// viewport (0..1 over the view, origin bottom-left) and output pixels (origin bottom-left, the
// same convention as touches). Plain value; cheap to copy.
struct CameraView {
    Vec2 centre;              // world position of the view's centre, metres
    float halfHeight = 5.0f;  // half the view's height, metres (the camera's orthographic size)
    int width = 1;            // output size, pixels
    int height = 1;

    float aspect() const { return float(width) / float(height); }
    float pixelsPerMetre() const { return float(height) / (2.0f * halfHeight); }
    // Half the view's width and height in metres.
    Vec2 halfExtent() const { return {halfHeight * aspect(), halfHeight}; }

    Vec2 worldToViewport(Vec2 world) const {
        Vec2 half = halfExtent();
        return {(world.x - centre.x) / (2.0f * half.x) + 0.5f,
                (world.y - centre.y) / (2.0f * half.y) + 0.5f};
    }
    Vec2 viewportToWorld(Vec2 viewport) const {
        Vec2 half = halfExtent();
        return {centre.x + (viewport.x - 0.5f) * 2.0f * half.x,
                centre.y + (viewport.y - 0.5f) * 2.0f * half.y};
    }
    Vec2 worldToPixel(Vec2 world) const {
        float ppm = pixelsPerMetre();
        return {(world.x - centre.x) * ppm + 0.5f * float(width),
                (world.y - centre.y) * ppm + 0.5f * float(height)};
    }
    Vec2 pixelToWorld(Vec2 pixel) const {
        float ppm = pixelsPerMetre();
        return {centre.x + (pixel.x - 0.5f * float(width)) / ppm,
                centre.y + (pixel.y - 0.5f * float(height)) / ppm};
    }

    // The visibility rule: both viewport coordinates within 0 and 1, bounds included.
    static bool isInsideViewport(Vec2 viewport) {
        return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
    }
    // True when a circle of this world radius around `world` may touch the view (for skipping
    // what cannot be seen; generous, never used for the visibility rule).
    bool mayShow(Vec2 world, float radius) const {
        Vec2 half = halfExtent();
        return world.x + radius >= centre.x - half.x && world.x - radius <= centre.x + half.x &&
               world.y + radius >= centre.y - half.y && world.y - radius <= centre.y + half.y;
    }
};

}  // namespace platform
