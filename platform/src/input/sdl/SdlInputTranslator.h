#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace platform {

class Engine;
class Log;

// The one place where SDL's events become the engine's abstract input (engine.input()), its
// focus notifications and its quit request. The window backend hands it every event it polls;
// tests hand it SDL_Event structs they build themselves, which needs no display.
//
// Fingers, all in output pixels with the origin at the bottom-left corner:
// - the left mouse button is finger 0 (mouse events SDL makes up from touches are dropped, so
//   a touch never arrives twice);
// - each touch is a finger from 1 up, the lowest number not held by another touch;
// - the keyboard and gamepads hold two virtual fingers, so a desktop plays like a phone:
//   stickFinger on the left half is pressed while Left/Right, A/D, the d-pad or the left stick
//   is held, and sits stickReach pixels left or right of its press point (the left stick
//   scaled by how far it is pushed); liftFinger on the right half is held while Space, Up, W or
//   the gamepad's south button is.
// Escape, the system's back key (AC Back) and a gamepad's Back or east (B) button press the
// back action (Input::pressBack) once per press.
// Keys are read by their position (scan codes, named as on a US layout); auto-repeats are
// ignored.
//
// Tilt: the accelerometer when the device has one, turned from SDL's reading (m/s², pointing
// away from the earth, in the device's natural axes) into gravity in g in the screen's axes.
// Without one, Q/E, the shoulder buttons or the right stick roll the device (held upright,
// facing the player) by up to keyRollDegrees to the left or right, so gravity swings to that
// side; nothing held reads as lying flat, (0, 0, -1), which steers nowhere either.
//
// Focus: the game is in the foreground while its window has focus, is not minimised and the
// system has not sent it to the background; each change of that calls
// engine.notifyFocusChanged once. Losing it cancels every finger and forgets held keys, as a
// phone cancels touches when the game leaves the screen.
//
// Game thread only. No call here needs SDL to be initialised except openDevices().
class SdlInputTranslator {
public:
    static constexpr int mouseFinger = 0;
    static constexpr int firstTouchFinger = 1;
    static constexpr int stickFinger = 100;
    static constexpr int liftFinger = 101;
    // How far the stick finger travels at full deflection: past the 150 pixels at which the
    // character steers at full strength.
    static constexpr float stickReach = 160.0f;
    static constexpr float keyRollDegrees = 45.0f;
    // Press points, as fractions of the output size from the bottom-left.
    static constexpr float stickPressX = 0.25f;
    static constexpr float liftPressX = 0.75f;
    static constexpr float pressY = 0.3f;

    SdlInputTranslator() = default;
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    // Starts SDL's game-controller and sensor subsystems and opens the first accelerometer, if
    // there is one; gamepads are opened as SDL announces them (those present at start too).
    // Failures are logged as info: the game plays on without them.
    void openDevices(Log& log);

    // The output's size in pixels (the renderer's drawable) and the window's in points (mouse
    // coordinates); they differ on a high-density screen. Defaults: 1920 × 1080 for both.
    void setSizes(int outputWidth, int outputHeight, int windowWidth, int windowHeight);
    // Which sensor instance is the accelerometer (openDevices finds it); tilt keys and the
    // right stick are ignored while there is one.
    void useAccelerometer(SDL_SensorID sensor);
    bool hasAccelerometer() const { return accelerometer_ >= 0; }
    // How the display is turned against the device's natural orientation; accelerometer
    // readings are turned with it.
    void setOrientation(SDL_DisplayOrientation orientation) { orientation_ = orientation; }

    void handle(const SDL_Event& event, Engine& engine);

    bool inForeground() const { return focused_ && !minimised_ && !background_; }

private:
    struct Controls {
        bool left = false, right = false, lift = false, rollLeft = false, rollRight = false;
    };

    void handleWindow(const SDL_WindowEvent& event, Engine& engine);
    void handleKey(const SDL_KeyboardEvent& event, Engine& engine);
    void handleTouch(const SDL_TouchFingerEvent& event, Engine& engine);
    void handleController(const SDL_Event& event, Engine& engine);
    void handleSensor(const SDL_SensorEvent& event, Engine& engine);
    void setForegroundFlags(bool focused, bool minimised, bool background, Engine& engine);
    void cancelEverything(Engine& engine);
    // Presses, moves or lifts the virtual fingers and sets the keyed tilt after a change.
    void updateVirtual(Engine& engine);

    Vec2 mousePoint(int x, int y) const;
    Vec2 touchPoint(float x, float y) const;
    int touchFinger(SDL_TouchID touch, SDL_FingerID finger, bool make);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID instance);

    int outputWidth_ = 1920, outputHeight_ = 1080;
    int windowWidth_ = 1920, windowHeight_ = 1080;
    bool mouseDown_ = false;
    std::vector<std::pair<std::pair<SDL_TouchID, SDL_FingerID>, int>> touches_;

    Controls keys_;
    Controls pad_;
    float stickAxis_ = 0.0f;  // left stick x, -1..1 after its dead zone
    float rollAxis_ = 0.0f;   // right stick x
    bool stickDown_ = false;
    Vec2 stickPress_;
    bool liftDown_ = false;
    Vec2 liftPress_;
    bool keyedTilt_ = false;

    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;

    bool devicesOpen_ = false;
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* sensor_ = nullptr;
    SDL_SensorID accelerometer_ = -1;
    SDL_DisplayOrientation orientation_ = SDL_ORIENTATION_UNKNOWN;
};

}  // namespace platform
