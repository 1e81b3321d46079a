#pragma once

#include <memory>
#include <string>

#include "platform/input/InputEventSink.h"
#include "platform/input/VirtualControls.h"

namespace platform {

class Input;
class Log;

// The desktop window and its event pump. Every event it polls becomes input (mouse, touches,
// keyboard and gamepad fingers laid out by the game's VirtualControls, tilt), a foreground
// change or a quit request for the sink; the input's screen size follows the window's drawable
// size. A renderer draws into it (createWindowRenderer). Game thread only.
class Window {
public:
    struct Settings {
        int width = 1280;  // points
        int height = 720;
        std::string title = "Skyrotor";
        VirtualControls controls;
    };

    virtual ~Window() = default;

    // Polls the window's events and hands them on; returns false once the window is closed.
    // Call once per frame before the engine's frame.
    virtual bool pumpEvents() = 0;
    // The drawable's size in pixels (larger than the window's points on a high-density screen).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
};

// Opens a window feeding `input` (both must outlive the window) and `sink`. Null, with a
// warning saying why, when no window can be opened (no display); the caller then runs without
// one. Names in the controls that are not known are logged as warnings.
std::unique_ptr<Window> openWindow(const Window::Settings& settings, Input& input,
                                   InputEventSink sink, Log& log);

}  // namespace platform
