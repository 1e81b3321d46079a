/*
 * Chooses the renderer and answers how large the screen is. A request for a window falls back to
 * headless drawing with a warning when the window is null, is of another type or cannot be opened
 * for drawing.
 */
#include "platform/render/Renderer.h"

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "render/sdl/SdlRenderer.h"

namespace platform {

std::unique_ptr<Renderer> createRenderer(RendererKind kind, int width, int height, Log& log,
                                         Window* window) {
    if (kind == RendererKind::Window) {
        // The SDL window is the only kind there is.
        if (auto* sdlWindow = dynamic_cast<SdlWindow*>(window))
            if (auto drawing = SdlRenderer::openWindow(*sdlWindow, log)) return drawing;
        log.warning("drawing headless instead of in a window");
    }
    return SdlRenderer::openHeadless(width, height, log);
}

void screenSize(Engine& engine, int& width, int& height) {
    // The renderer's own size goes first; the size known to the input is used when no renderer is
    // registered.
    if (const Renderer* renderer = engine.service<Renderer>()) {
        width = renderer->width();
        height = renderer->height();
        return;
    }
    width = engine.input().screenWidth();
    height = engine.input().screenHeight();
}

}  // namespace platform
