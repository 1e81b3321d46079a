/*
 * Drains SDL's event queue on each pump and hands mouse, touch, focus and quit events to the
 * engine, with positions scaled to output pixels and flipped so that y grows upwards. State
 * carried between pumps is whether the mouse finger is down and which number each SDL touch holds,
 * from its down event to its up event. A quit does not end the loop: the events queued behind it
 * are still delivered.
 */
#include "platform/render/sdl/SdlWindowInput.h"

#include <algorithm>

#include "platform/app/Engine.h"

namespace platform {

// Returns the number `id` already holds. A new touch gets the lowest number not in use when `make`
// is set (with 1 and 3 held, it gets 2), else -1.
int SdlWindowInput::fingerFor(SDL_FingerID id, bool make) {
    for (const auto& [sdl, ours] : fingers_)
        if (sdl == id) return ours;
    if (!make) return -1;
    int next = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == next; }))
        ++next;
    fingers_.emplace_back(id, next);
    return next;
}

void SdlWindowInput::forget(SDL_FingerID id) {
    std::erase_if(fingers_, [&](const auto& f) { return f.first == id; });
}

SdlWindowInput::Result SdlWindowInput::pump(SDL_Window* window, Engine& engine, int outputWidth,
                                            int outputHeight) {
    Result result;
    // Starting at 1 and clamping below keep the divisions from meeting a zero size.
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    float sx = float(outputWidth) / float(std::max(windowWidth, 1));
    float sy = float(outputHeight) / float(std::max(windowHeight, 1));
    // SDL gives mouse positions in window points from the top. In a 720-point-high window with a
    // 1440-pixel output, sy is 2 and y = 20 becomes 1400.
    auto mousePoint = [&](int x, int y) {
        return Vec2(float(x) * sx, float(windowHeight - y) * sy);
    };
    // Touch positions arrive as fractions of the window, so they scale by the output size
    // directly: y = 0.25 on 1440 pixels becomes 1080.
    auto touchPoint = [&](float x, float y) {
        return Vec2(x * float(outputWidth), (1.0f - y) * float(outputHeight));
    };
    Input& input = engine.input();

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                result.open = false;
                engine.quit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) result.resized = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.notifyFocusChanged(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.notifyFocusChanged(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id; taking those would count
                // one touch twice, as finger 0 and under its own number.
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    input.fingerDown(0, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                    input.fingerMove(0, mousePoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    input.fingerUp(0, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                input.fingerDown(fingerFor(event.tfinger.fingerId, true),
                                 touchPoint(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // A touch whose down event was not seen here yields -1 and is dropped.
                if (int id = fingerFor(event.tfinger.fingerId, false); id > 0)
                    input.fingerMove(id, touchPoint(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int id = fingerFor(event.tfinger.fingerId, false); id > 0) {
                    // The up event goes out before the number is freed for the next touch.
                    input.fingerUp(id, touchPoint(event.tfinger.x, event.tfinger.y));
                    forget(event.tfinger.fingerId);
                }
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace platform
