#pragma once

#include "platform/core/Lifetime.h"

namespace platform {

// An off-screen image a camera can render into instead of the screen. Made by
// Renderer::createRenderTarget and owned by the caller; destroying it frees it at once, and every
// Ref to it (a camera's target) reads as empty from then on. Targets carry no depth buffer: draw
// order comes from sorting (docs/rendering.md). Destroy a target before its renderer; one left
// over when the renderer goes draws and reads nothing.
class RenderTarget : public Lifetime {
public:
    ~RenderTarget() override = default;

    int width() const { return width_; }
    int height() const { return height_; }

protected:
    RenderTarget(int width, int height) : width_(width), height_(height) {}

private:
    int width_;
    int height_;
};

}  // namespace platform
