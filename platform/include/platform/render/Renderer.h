#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/CameraView.h"
#include "platform/render/RasterWork.h"

namespace platform {

class Camera;
class Engine;
class Log;
class Painter;
class RenderTarget;
class Window;
class Scene;

enum class RendererKind {
    Window,    // into a desktop window with SDL's accelerated renderer, else its software one
    Headless,  // SDL's software renderer into an image in memory; needs no display
};

enum class PixelFormat {
    Rgb24,   // 3 bytes per pixel: R, G, B
    Rgba32,  // 4 bytes per pixel: R, G, B, A
};

// Draws scenes: cameras into the screen or into off-screen targets, the UI over them, and reads
// pixels back. Made by createRenderer; the host owns it, attaches it to the engine
// (engine.attachService<Renderer>(renderer.get())) and keeps it alive as long as the engine uses
// it. Game thread only; not during a physics step's world update (hooks and callbacks are fine).
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual RendererKind kind() const = 0;
    // The screen's size in pixels (the window's drawable size, or the headless image's).
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Null, with an error logged, when the size is not positive or the backend refuses it.
    virtual std::unique_ptr<RenderTarget> createRenderTarget(int width, int height) = 0;
    // The target that readPixels reads; null is the screen. A destroyed target reads as null.
    virtual void setActiveTarget(RenderTarget* target) = 0;
    virtual RenderTarget* activeTarget() const = 0;

    // Renders the camera's view of its scene once: its background, then every drawable in draw
    // order, into the camera's target, or into the screen when it has none.
    virtual void renderCamera(const Camera& camera) = 0;
    // Fills the whole screen with one colour.
    virtual void clearScreen(Color color) = 0;
    // A painter for the screen in screen pixels (the UI); valid until the next renderer call.
    virtual Painter& screenPainter() = 0;
    // Where art and fonts are read from: the Assets folder of the scene being drawn. Rendering a
    // camera or preparing a scene sets it too; a frame that draws only widgets sets it here.
    virtual void useAssets(const std::filesystem::path& assets) = 0;

    // Copies a rectangle of the active target (x, y from its top-left corner, rows top to
    // bottom, tightly packed) into `out`. False, with `out` emptied, when the rectangle is not
    // inside the target. In the window the screen can be read only before endFrame presents it.
    virtual bool readPixels(int x, int y, int width, int height, PixelFormat format,
                            std::vector<std::uint8_t>& out) = 0;

    // One frame of drawing goes between these two; endFrame shows it (window) or finishes it in
    // memory (headless), and lets caches drop what has not been drawn for a while.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // What the last frame (beginFrame to endFrame) had to rasterise; nothing for a steady scene.
    virtual const RasterWork& lastFrameWork() const = 0;

    // Makes ahead of time every picture `draw` asks for through the painter it is handed, and
    // says what that took. The painter draws nothing: each piece of art is made at once at
    // exactly the size it would be drawn at, wherever it lies (every tile of large art; a light
    // with its colour baked in), and text is set. What is made is kept, drawn or not, until
    // releasePrepared(). World calls go through `view`; screen calls take output pixels of the
    // screen. For a scene's load (ScenePresenter::prepare), so that its frames find their
    // pictures made. Not between beginFrame and endFrame.
    virtual RasterWork prepare(const Scene& scene, const CameraView& view,
                               const std::function<void(Painter&)>& draw) = 0;
    // Lets what prepare() made be dropped like everything else once it goes unused (the scene
    // it was made for is gone).
    virtual void releasePrepared() = 0;
};

// Makes a renderer of the wished kind: Window draws into `window` (its drawable's size counts),
// Headless into an image of `width` × `height` pixels. Without a window, or when the window
// takes no renderer, it falls back to headless with a warning; null only when even the headless
// backend fails (logged as an error). `log` and the window must outlive the renderer.
std::unique_ptr<Renderer> createRenderer(RendererKind kind, int width, int height, Log& log,
                                         Window* window = nullptr);

// The screen size everything on screen is laid out for: the attached renderer's, else the
// input's screen size (a run without a renderer still answers camera and canvas questions).
void screenSize(Engine& engine, int& width, int& height);

}  // namespace platform
