#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/sdl/Sdl.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "render/sdl/SdlArtCache.h"
#include "render/sdl/SdlPainter.h"
#include "render/sdl/SdlTextCache.h"
#include "window/sdl/SdlWindow.h"

namespace platform {

class SdlRenderTarget;

// Both backends on SDL's 2D renderer: into a window (platform/window) with an accelerated
// renderer (or SDL's software one), or the software renderer drawing into an ARGB image in
// memory. The headless one never starts SDL's video subsystem, so it runs with no display and
// no SDL_VIDEODRIVER; its image and software renderer are made at the first call that draws,
// prepares, makes a target or reads pixels.
class SdlRenderer final : public Renderer {
public:
    // Null, with a warning saying why, when the window takes no renderer. The window must
    // outlive the renderer.
    static std::unique_ptr<SdlRenderer> openWindow(SdlWindow& window, Log& log);
    // Null, with an error, when the size is not positive. If memory or SDL refuse the image
    // later, the call that needed it logs an error and draws or reads nothing.
    static std::unique_ptr<SdlRenderer> openHeadless(int width, int height, Log& log);
    ~SdlRenderer() override;

    RendererKind kind() const override { return kind_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    std::unique_ptr<RenderTarget> createRenderTarget(int width, int height) override;
    void setActiveTarget(RenderTarget* target) override { active_ = target; }
    RenderTarget* activeTarget() const override { return active_.get(); }
    void renderCamera(const Camera& camera) override;
    void clearScreen(Color color) override;
    Painter& screenPainter() override;
    void useAssets(const std::filesystem::path& assets) override { useFolders(assets); }
    bool readPixels(int x, int y, int width, int height, PixelFormat format,
                    std::vector<std::uint8_t>& out) override;
    void beginFrame() override {
        updateSizes();
        inFrame_ = true;
    }
    void endFrame() override;
    const RasterWork& lastFrameWork() const override { return lastFrameWork_; }
    RasterWork prepare(const Scene& scene, const CameraView& view,
                       const std::function<void(Painter&)>& draw) override;
    void releasePrepared() override;

    void forget(SdlRenderTarget* target);
    std::size_t cachedArtTextures() const { return art_.textureCount(); }
    // False while a headless renderer has no image: before it first needs one, and after a frame
    // that was not drawn gave back the one a capture made.
    bool hasScreen() const { return renderer_ != nullptr; }

private:
    SdlRenderer(RendererKind kind, Log& log);
    bool finishSetUp(int width, int height);
    // Makes the headless image and its renderer when first needed; false when there is none.
    bool ready();
    // Gives back the headless image, its renderer and every picture made for them.
    void releaseHeadlessImage();
    SDL_Texture* textureOf(RenderTarget* target) const;
    void useFolders(const std::filesystem::path& assets);
    void updateSizes();

    RendererKind kind_;
    Log& log_;
    SDL_Window* window_ = nullptr;  // the window drawn into; not owned
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool inFrame_ = false;
    bool screenRefused_ = false;  // the headless image could not be made; said once
    std::filesystem::path assets_;
    Ref<RenderTarget> active_;
    std::vector<SdlRenderTarget*> targets_;
    SdlArtCache art_;
    SdlTextCache text_;
    SdlPainter painter_;
    DrawList drawList_;
    RasterWork frameWork_;  // what this frame has made so far
    RasterWork lastFrameWork_;
};

}  // namespace platform
