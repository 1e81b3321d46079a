#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace host {

// A renderer that draws through another one and can keep a copy of the screen: the presenter
// draws through it, and the next endFrame after captureNextFrame() reads the whole screen as
// RGB before it is shown (a window's screen cannot be read once it is presented). It owns
// nothing; `inner` must outlive it. Render targets come from `inner` and belong to it.
class CapturingRenderer final : public platform::Renderer {
public:
    explicit CapturingRenderer(platform::Renderer& inner) : inner_(inner) {}

    void captureNextFrame() { captureNext_ = true; }
    // The last capture: rows top to bottom, 3 bytes a pixel; empty when none was made or the
    // screen could not be read.
    const std::vector<std::uint8_t>& capturedPixels() const { return pixels_; }
    int capturedWidth() const { return capturedWidth_; }
    int capturedHeight() const { return capturedHeight_; }
    // Called with "first frame begun" and "first frame drawn" (before it is shown), and then
    // after each frame has been shown: what the start-up timings need.
    void setOnFirstFrame(std::function<void(const char*)> onFirstFrame) {
        onFirstFrame_ = std::move(onFirstFrame);
    }
    void setOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }

    platform::RendererKind kind() const override { return inner_.kind(); }
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    std::unique_ptr<platform::RenderTarget> createRenderTarget(int width, int height) override {
        return inner_.createRenderTarget(width, height);
    }
    void setActiveTarget(platform::RenderTarget* target) override {
        inner_.setActiveTarget(target);
    }
    platform::RenderTarget* activeTarget() const override { return inner_.activeTarget(); }
    void renderCamera(const platform::Camera& camera) override { inner_.renderCamera(camera); }
    void clearScreen(platform::Color color) override { inner_.clearScreen(color); }
    platform::Painter& screenPainter() override { return inner_.screenPainter(); }
    void useAssets(const std::filesystem::path& assets) override { inner_.useAssets(assets); }
    bool readPixels(int x, int y, int width, int height, platform::PixelFormat format,
                    std::vector<std::uint8_t>& out) override {
        return inner_.readPixels(x, y, width, height, format, out);
    }
    void beginFrame() override;
    void endFrame() override;
    const platform::RasterWork& lastFrameWork() const override { return inner_.lastFrameWork(); }
    platform::RasterWork prepare(const platform::Scene& scene, const platform::CameraView& view,
                                 const std::function<void(platform::Painter&)>& draw) override {
        return inner_.prepare(scene, view, draw);
    }
    void releasePrepared() override { inner_.releasePrepared(); }

private:
    platform::Renderer& inner_;
    bool captureNext_ = false;
    std::vector<std::uint8_t> pixels_;
    int capturedWidth_ = 0;
    int capturedHeight_ = 0;
    std::function<void(const char*)> onFirstFrame_;
    std::function<void()> onShown_;
    bool begun_ = false;
    bool shown_ = false;
};

}  // namespace host
