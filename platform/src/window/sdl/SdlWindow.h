#pragma once

#include <memory>

#include "core/sdl/Sdl.h"
#include "input/sdl/SdlInputTranslator.h"
#include "platform/window/Window.h"

namespace platform {

// The window on SDL's video subsystem, which it starts and stops. Gamepads and sensors are
// opened from the second pump on, once the first frame is on the screen: starting them is slow
// on some systems, and nobody presses a button before there is something to see.
class SdlWindow final : public Window {
public:
    // Null, with a warning saying why, when SDL cannot open a window.
    static std::unique_ptr<SdlWindow> open(const Settings& settings, Input& input,
                                           InputEventSink sink, Log& log);
    ~SdlWindow() override;

    bool pumpEvents() override;
    int drawableWidth() const override;
    int drawableHeight() const override;

    SDL_Window* native() const { return window_; }

private:
    SdlWindow(Input& input, InputEventSink sink, Log& log);
    void updateSizes();
    // The layout the game asked for last (Input::setControls), or the one it opened with.
    void takeControls(const VirtualControls& controls);

    Input& input_;
    Log& log_;
    SdlInputTranslator translator_;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool closed_ = false;
    int pumps_ = 0;
    int controlsVersion_ = 0;
    int width_ = 0, height_ = 0;  // drawable pixels
};

}  // namespace platform
