#pragma once

#include <functional>

namespace platform {

// Where the window's events that are not input go: the host connects them to the engine (quit,
// focus notification). An empty callback drops the event.
struct InputEventSink {
    // The window was closed or the system is ending the application.
    std::function<void()> quitRequested;
    // The game came to the foreground (true) or left it (false); called once per change.
    std::function<void(bool inForeground)> foregroundChanged;
};

}  // namespace platform
