// The browser page's device orientation and screen turn, which SDL does not read on the web:
// the page (web/page.js) hands them here and they reach SdlInputTranslator as the accelerometer
// and display events it reads on a phone.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include "input/sdl/SdlInputTranslator.h"

// The pull of gravity in g, in the device's own axes (x to its right, y to its top, z out of
// its screen), as the page works it out from the orientation's angles.
extern "C" EMSCRIPTEN_KEEPALIVE void skyrotor_page_gravity(float x, float y, float z) {
    SDL_Event event{};
    event.type = SDL_SENSORUPDATE;
    event.sensor.timestamp = SDL_GetTicks();
    event.sensor.which = platform::SdlInputTranslator::pageSensor;
    // An accelerometer reads the push that holds the device up.
    event.sensor.data[0] = -x * SDL_STANDARD_GRAVITY;
    event.sensor.data[1] = -y * SDL_STANDARD_GRAVITY;
    event.sensor.data[2] = -z * SDL_STANDARD_GRAVITY;
    SDL_PushEvent(&event);
}

// How far the screen is turned from the device's natural orientation, in degrees
// counter-clockwise (screen.orientation.angle): 90 is landscape with the device's right side up.
extern "C" EMSCRIPTEN_KEEPALIVE void skyrotor_page_turn(int degrees) {
    SDL_DisplayOrientation orientation = SDL_ORIENTATION_PORTRAIT;
    switch (((degrees % 360) + 360) % 360) {
        case 90:
            orientation = SDL_ORIENTATION_LANDSCAPE;
            break;
        case 180:
            orientation = SDL_ORIENTATION_PORTRAIT_FLIPPED;
            break;
        case 270:
            orientation = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
            break;
        default:
            break;
    }
    SDL_Event event{};
    event.type = SDL_DISPLAYEVENT;
    event.display.timestamp = SDL_GetTicks();
    event.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    event.display.data1 = orientation;
    SDL_PushEvent(&event);
}

#endif
