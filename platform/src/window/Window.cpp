/*
 * Backs the Window interface with SDL, so that callers need not name SdlWindow themselves.
 */
#include "platform/window/Window.h"

#include "window/sdl/SdlWindow.h"

namespace platform {

std::unique_ptr<Window> openWindow(const Window::Settings& settings, Input& input,
                                   InputEventSink sink, Log& log) {
    return SdlWindow::open(settings, input, std::move(sink), log);
}

}  // namespace platform
