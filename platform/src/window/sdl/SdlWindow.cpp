#include "window/sdl/SdlWindow.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace platform {

SdlWindow::SdlWindow(Input& input, InputEventSink sink, Log& log)
    : input_(input), log_(log), translator_(input, std::move(sink)) {}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Settings& settings, Input& input,
                                           InputEventSink sink, Log& log) {
    std::unique_ptr<SdlWindow> w(new SdlWindow(input, std::move(sink), log));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.warning(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    w->videoStarted_ = true;
    // Touches stay touches and the mouse stays the mouse; each reaches the game once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The software renderer draws into the window's own surface; by default SDL would back
    // that surface with an OpenGL renderer, which takes about 100 ms to start and gains
    // nothing here. Accelerated renderers do not use the surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        log.warning(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    w->takeControls(settings.controls);
    w->updateSizes();
    return w;
}

void SdlWindow::updateSizes() {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    width_ = pointsWide;
    height_ = pointsHigh;
    // With a renderer drawing into the window, its output is the drawable.
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_))
        SDL_GetRendererOutputSize(renderer, &width_, &height_);
    translator_.setSizes(width_, height_, pointsWide, pointsHigh);
}

void SdlWindow::takeControls(const VirtualControls& controls) {
    for (const std::string& unknown : translator_.setControls(controls))
        log_.warning("controls: no " + unknown + "; it does nothing");
    controlsVersion_ = input_.controlsVersion();
}

bool SdlWindow::pumpEvents() {
    if (closed_) return false;
    if (input_.controlsVersion() != controlsVersion_) takeControls(input_.controls());
    if (++pumps_ == 2) translator_.openDevices(log_);
    updateSizes();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSizes();
        if (event.type == SDL_QUIT) closed_ = true;
        translator_.handle(event);
    }
    input_.setScreenSize(width_, height_);
    return !closed_;
}

int SdlWindow::drawableWidth() const {
    return width_;
}

int SdlWindow::drawableHeight() const {
    return height_;
}

}  // namespace platform
