#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/sdl/Sdl.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/input/Input.h"
#include "platform/input/InputEventSink.h"
#include "platform/input/VirtualControls.h"

namespace platform {

class Log;

// The one place where SDL's events become abstract input, foreground changes and quit requests
// (handed to the sink). The window backend hands it every event it polls; tests hand it
// SDL_Event structs they build themselves, which needs no display.
//
// Fingers, all in output pixels with the origin at the bottom-left corner:
// - the left mouse button is finger 0 (mouse events SDL makes up from touches are dropped, so
//   a touch never arrives twice);
// - each touch is a finger from 1 up, the lowest number not held by another touch;
// - the keyboard and gamepads hold the virtual fingers of the game's VirtualControls (the stick
//   and the lift), so a desktop plays like a phone, and press the back action.
// Keys are read by their position (scan codes, named as on a US layout); auto-repeats are
// ignored.
//
// Tilt: the accelerometer when the device has one, turned from SDL's reading (m/s², pointing
// away from the earth, in the device's natural axes) into gravity in g in the screen's axes.
// Without one, the layout's roll controls roll the device (held upright, facing the player) by
// up to its rollDegrees to the left or right, so gravity swings to that side; nothing held
// reads as lying flat, (0, 0, -1), which steers nowhere either.
//
// Focus: the game is in the foreground while its window has focus, is not minimised and the
// system has not sent it to the background; each change of that calls the sink's
// foregroundChanged once. Losing it cancels every finger and forgets held keys, as a
// phone cancels touches when the game leaves the screen.
//
// Game thread only. No call here needs SDL to be initialised except openDevices().
class SdlInputTranslator {
public:
    static constexpr int mouseFinger = 0;
    static constexpr int firstTouchFinger = 1;
    // In a browser the page's device orientation arrives as readings of this sensor
    // (input/web/PageSensors.cpp); its first reading makes it the accelerometer.
    static constexpr SDL_SensorID pageSensor = 0x7fff0001;

    SdlInputTranslator(Input& input, InputEventSink sink);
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

    // Takes the keyboard and gamepad layout; returns the names in it that SDL does not know
    // (those controls do nothing). Fingers held by the old layout are lifted first.
    std::vector<std::string> setControls(const VirtualControls& controls);

    void handle(const SDL_Event& event);

    bool inForeground() const { return focused_ && !minimised_ && !background_; }

private:
    struct Controls {
        bool left = false, right = false, lift = false, rollLeft = false, rollRight = false;
    };
    enum class Action : unsigned char {
        None,
        StickLeft,
        StickRight,
        Lift,
        RollLeft,
        RollRight,
        Back
    };

    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleTouch(const SDL_TouchFingerEvent& event);
    void handleController(const SDL_Event& event);
    void handleSensor(const SDL_SensorEvent& event);
    // Sets a held control; false for Back and None, which hold nothing.
    static bool hold(Controls& controls, Action action, bool down);
    void setForegroundFlags(bool focused, bool minimised, bool background);
    void cancelEverything();
    // Presses, moves or lifts the virtual fingers and sets the keyed tilt after a change.
    void updateVirtual();

    Vec2 mousePoint(int x, int y) const;
    Vec2 touchPoint(float x, float y) const;
    int touchFinger(SDL_TouchID touch, SDL_FingerID finger, bool make);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID instance);

    Input& input_;
    InputEventSink sink_;
    VirtualControls controls_;
    std::array<Action, SDL_NUM_SCANCODES> keyActions_{};
    std::array<Action, SDL_CONTROLLER_BUTTON_MAX> buttonActions_{};
    SDL_GameControllerAxis stickAxisId_ = SDL_CONTROLLER_AXIS_INVALID;
    SDL_GameControllerAxis rollAxisId_ = SDL_CONTROLLER_AXIS_INVALID;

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
