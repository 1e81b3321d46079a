/*
 * Draws scenes and screen overlays through one SDL renderer, belonging to a window or to an image
 * in memory. Drawing calls pass ready(), which makes the headless image on demand, then set SDL's
 * target and give the shared painter a view. The art and text caches serve that painter and count
 * what they make into frameWork_, which endFrame hands over as the last frame's work. Targets are
 * owned by their callers, so the renderer keeps bare pointers to them, and whichever side dies
 * first tells the other.
 */
#include "render/sdl/SdlRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneContext.h"
#include "render/sdl/SdlRenderTarget.h"

namespace platform {

// Leaving the owner's list first keeps the renderer from later touching a dead target. After
// detach() both pointers are null, so a target that outlives its renderer does nothing here.
SdlRenderTarget::~SdlRenderTarget() {
    if (owner_) owner_->forget(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

SdlRenderer::SdlRenderer(RendererKind kind, Log& log)
    : kind_(kind), log_(log), art_(log), text_(log), painter_(art_, text_) {}

SdlRenderer::~SdlRenderer() {
    // Targets may outlive the renderer, so each is detached once its texture is gone; its own
    // destructor then does not free the texture again.
    for (SdlRenderTarget* t : targets_) {
        SDL_DestroyTexture(t->texture());
        t->detach();
    }
    // Order matters: destroying the renderer frees its textures, so the caches are emptied before
    // it, and the surface goes last because the software renderer draws into it.
    art_.clear();
    text_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::openWindow(SdlWindow& window, Log& log) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(RendererKind::Window, log));
    r->window_ = window.native();
    // Index -1 lets SDL take the first driver that supports the flags. Target textures are asked
    // for here and in the fallback because createRenderTarget depends on them.
    r->renderer_ = SDL_CreateRenderer(
        r->window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r->renderer_) {
        log.warning(std::string("no accelerated renderer (") + SDL_GetError() +
                    "); drawing with the software renderer");
        r->renderer_ =
            SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r->renderer_) {
        log.warning(std::string("no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    // The output size is in pixels, which on a high-density display can differ from the window's
    // own size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r->renderer_, &w, &h);
    if (!r->finishSetUp(w, h)) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0)
        log.info(std::string("drawing in a window (") + SDL_GetCurrentVideoDriver() +
                 ") with SDL's " + info.name + " renderer");
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::openHeadless(int width, int height, Log& log) {
    if (width < 1 || height < 1) {
        log.error("headless renderer: size " + std::to_string(width) + "x" +
                  std::to_string(height) + " is not positive");
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(RendererKind::Headless, log));
    // The image waits for the first call that draws or reads: a headless run that never does
    // spends neither its memory nor the clearing of it.
    r->width_ = width;
    // The size is kept before any image exists: ready() makes the image from it, and readPixels
    // checks rectangles against it.
    r->height_ = height;
    return r;
}

// Runs again each time ready() remakes a released headless image, so the caches are attached to
// the new renderer and count into frameWork_ once more.
bool SdlRenderer::finishSetUp(int width, int height) {
    width_ = width;
    height_ = height;
    art_.attach(renderer_);
    text_.attach(renderer_);
    art_.countInto(&frameWork_);
    text_.countInto(&frameWork_);
    return true;
}

bool SdlRenderer::ready() {
    if (renderer_) return true;
    // A window never falls back to an image in memory, and a refused image is not tried again, so
    // the error is logged once.
    if (window_ || screenRefused_) return false;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log_.error(std::string("headless renderer: ") + SDL_GetError());
        screenRefused_ = true;
        return false;
    }
    return finishSetUp(width_, height_);
}

std::unique_ptr<RenderTarget> SdlRenderer::createRenderTarget(int width, int height) {
    if (width < 1 || height < 1) {
        log_.error("render target " + std::to_string(width) + "x" + std::to_string(height) +
                   ": the size is not positive");
        return nullptr;
    }
    if (!ready()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log_.error("render target " + std::to_string(width) + "x" + std::to_string(height) + ": " +
                   SDL_GetError());
        return nullptr;
    }
    auto target = std::make_unique<SdlRenderTarget>(*this, texture, width, height);
    // The list does not own the target; the pointer stays until the target's destructor calls
    // forget().
    targets_.push_back(target.get());
    return target;
}

void SdlRenderer::forget(SdlRenderTarget* target) {
    std::erase(targets_, target);
}

// Null stands for the screen, but also for a target that is detached or another renderer's.
// Callers that must tell these apart check `target` as well.
SDL_Texture* SdlRenderer::textureOf(RenderTarget* target) const {
    auto* own = dynamic_cast<SdlRenderTarget*>(target);
    return own && own->owner() == this ? own->texture() : nullptr;
}

void SdlRenderer::useFolders(const std::filesystem::path& assets) {
    // Compared as text: building the folder paths every render would allocate.
    if (assets.native() == assets_.native()) return;
    assets_ = assets;
    art_.setFolder(assets / "Art");
    text_.setFolder(assets / "Fonts");
}

void SdlRenderer::renderCamera(const Camera& camera) {
    SDL_Texture* destination = nullptr;
    int w = width_, h = height_;
    if (RenderTarget* target = camera.target()) {
        destination = textureOf(target);
        // Another renderer's target, or one outliving its renderer: nothing to draw into.
        if (!destination) return;
        w = target->width();
        h = target->height();
    }
    if (!ready()) return;
    const Scene& scene = camera.scene();
    useFolders(scene.context().assetsPath());
    SDL_SetRenderTarget(renderer_, destination);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Color bg = camera.backgroundColor();
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.2
    // is clamped to 255.
    auto channel = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a));
    SDL_RenderClear(renderer_);

    const CameraView view = camera.viewFor(w, h);
    painter_.begin(renderer_, view, inFrame_ && !destination);
    drawList_.collect(scene, camera.cullingMask(), view);
    for (Drawable* d : drawList_.items()) d->draw(painter_);
    // Back to the active target, or to the screen when there is none.
    SDL_SetRenderTarget(renderer_, textureOf(active_.get()));
}

void SdlRenderer::clearScreen(Color color) {
    if (!ready()) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    auto channel = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b),
                           channel(color.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, textureOf(active_.get()));
}

// The painter is shared with renderCamera and prepare, which give it another view, so finish with
// the returned reference before calling either. SDL's target stays on the screen for the drawing
// that follows.
Painter& SdlRenderer::screenPainter() {
    // Without a renderer the painter draws nothing.
    ready();
    SDL_SetRenderTarget(renderer_, nullptr);
    CameraView screen;
    screen.width = width_;
    screen.height = height_;
    // One world unit is one pixel in this view: at 800x600 the centre is (400, 300) and the half
    // height 300.
    screen.centre = {0.5f * float(width_), 0.5f * float(height_)};
    screen.halfHeight = 0.5f * float(height_);
    painter_.begin(renderer_, screen, inFrame_);
    return painter_;
}

bool SdlRenderer::readPixels(int x, int y, int width, int height, PixelFormat format,
                             std::vector<std::uint8_t>& out) {
    out.clear();
    RenderTarget* target = active_.get();
    int tw = target ? target->width() : width_;
    int th = target ? target->height() : height_;
    // Checked before ready(), so a rectangle that does not fit costs no headless image. On every
    // failure `out` is left empty.
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > tw || y + height > th)
        return false;
    SDL_Texture* texture = textureOf(target);
    // A target without a texture must fail here, since a null texture would read the screen
    // instead.
    if ((target && !texture) || !ready()) return false;
    SDL_SetRenderTarget(renderer_, texture);
    int bytes = format == PixelFormat::Rgb24 ? 3 : 4;
    // Rows are packed without padding: 10x4 in Rgb24 takes 30 bytes a row, 120 in all.
    out.resize(std::size_t(width) * std::size_t(height) * std::size_t(bytes));
    SDL_Rect rect{x, y, width, height};
    Uint32 sdlFormat =
        format == PixelFormat::Rgb24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    if (SDL_RenderReadPixels(renderer_, &rect, sdlFormat, out.data(), width * bytes) != 0) {
        log_.error(std::string("reading pixels: ") + SDL_GetError());
        out.clear();
        return false;
    }
    return true;
}

void SdlRenderer::endFrame() {
    if (renderer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (window_) {
            SDL_RenderPresent(renderer_);
        } else {
            // Nothing is presented without a window; the flush carries out SDL's queued commands
            // so that the image holds the frame.
            SDL_RenderFlush(renderer_);
        }
        SDL_SetRenderTarget(renderer_, textureOf(active_.get()));
    }
    art_.endFrame();
    text_.endFrame();
    // Read after the caches' endFrame, so work they count there still belongs to this frame. The
    // reset keeps the same object, because the caches hold its address.
    lastFrameWork_ = std::move(frameWork_);
    frameWork_ = RasterWork{};
    // A frame that was not drawn (a headless run's) made the image only for a moment, a
    // capture: it goes back with the pictures made for it, as large as the screen, and is made
    // again when next needed.
    if (!inFrame_ && !window_ && renderer_ && targets_.empty()) releaseHeadlessImage();
    // Cleared only after the test above, which needs to know whether beginFrame was called.
    inFrame_ = false;
}

// Needs targets_ to be empty, as destroying the renderer would free the textures of living
// targets. The size stays, so ready() can make an equal image later.
void SdlRenderer::releaseHeadlessImage() {
    art_.clear();
    text_.clear();
    art_.attach(nullptr);
    text_.attach(nullptr);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

RasterWork SdlRenderer::prepare(const Scene& scene, const CameraView& view,
                                const std::function<void(Painter&)>& draw) {
    // ready() has to come before the counters are redirected, because finishSetUp points them at
    // frameWork_.
    RasterWork work;
    if (!ready()) return work;
    useFolders(scene.context().assetsPath());
    art_.countInto(&work);
    text_.countInto(&work);
    art_.setPreparing(true);
    text_.setPreparing(true);
    painter_.begin(renderer_, view, false, true);
    draw(painter_);
    art_.setPreparing(false);
    text_.setPreparing(false);
    // The caches must stop counting into `work` before it goes out of scope. What was prepared is
    // reported to the caller and not in the frame's work.
    art_.countInto(&frameWork_);
    text_.countInto(&frameWork_);
    return work;
}

void SdlRenderer::releasePrepared() {
    art_.releasePrepared();
    text_.releasePrepared();
}

void SdlRenderer::updateSizes() {
    // The window's drawable may have been resized since the last frame.
    if (window_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

}  // namespace platform
