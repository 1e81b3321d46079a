#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class Engine;

// Turns the window's SDL events into the engine's abstract input: the left mouse button as
// finger 0, each touch as a finger numbered from 1, positions in output pixels from the
// bottom-left corner; focus changes; a close request.
class SdlWindowInput {
public:
    struct Result {
        bool open = true;
        bool resized = false;
    };

    // `outputWidth` × `outputHeight` is the renderer's size in pixels (it may differ from the
    // window's size in points on a high-density screen).
    Result pump(SDL_Window* window, Engine& engine, int outputWidth, int outputHeight);

private:
    int fingerFor(SDL_FingerID id, bool make);
    void forget(SDL_FingerID id);

    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    bool mouseDown_ = false;
};

}  // namespace platform
