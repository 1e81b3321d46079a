/*
 * Turns SDL events into calls on Input, so that mouse, touch, keys, gamepads and tilt sensors
 * arrive there as fingers, tilt and presses. handle passes events to the helpers. Mouse and touch
 * become fingers directly; keys and gamepads first change the held state in keys_, pad_ and the
 * axis values, and updateVirtual turns that state into two made-up fingers, stick and lift, and a
 * made-up tilt. Losing the foreground or changing the controls cancels whatever is held. Positions
 * are scaled by the sizes from setSizes, so those must be current before events are handled.
 */
#include "input/sdl/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Angles.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Sticks rest a little off centre; a quarter of the travel is ignored, the rest rescaled.
float stickValue(Sint16 raw) {
    constexpr float deadZone = 0.25f;
    float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    float magnitude = std::abs(v);
    if (magnitude <= deadZone) return 0.0f;
    // Rescaling makes the value start from 0 at the edge of the dead zone instead of jumping to
    // 0.25: half travel gives (0.5 - 0.25) / 0.75, about 0.33, and full travel still gives 1.
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), v);
}

}  // namespace

SdlInputTranslator::SdlInputTranslator(Input& input, InputEventSink sink)
    : input_(input), sink_(std::move(sink)) {}

// Returns the names SDL does not know; the other names still take effect. A key or button listed
// under two actions keeps the one assigned last, so Back wins over the others.
std::vector<std::string> SdlInputTranslator::setControls(const VirtualControls& controls) {
    // Has to run before controls_ is replaced, since the old stick and lift ids are needed to
    // cancel their fingers.
    cancelEverything();
    controls_ = controls;
    keyActions_.fill(Action::None);
    buttonActions_.fill(Action::None);
    std::vector<std::string> unknown;
    auto keys = [&](const std::vector<std::string>& names, Action action) {
        for (const std::string& name : names) {
            SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            if (code == SDL_SCANCODE_UNKNOWN)
                unknown.push_back("key " + inQuotes(name));
            else
                keyActions_[code] = action;
        }
    };
    auto buttons = [&](const std::vector<std::string>& names, Action action) {
        for (const std::string& name : names) {
            SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
            if (button == SDL_CONTROLLER_BUTTON_INVALID)
                unknown.push_back("gamepad button " + inQuotes(name));
            else
                buttonActions_[button] = action;
        }
    };
    auto axis = [&](const std::string& name) {
        // No name means no axis is wanted, which is not a mistake. No axis event carries the
        // invalid id, so it never matches.
        if (name.empty()) return SDL_CONTROLLER_AXIS_INVALID;
        SDL_GameControllerAxis found = SDL_GameControllerGetAxisFromString(name.c_str());
        if (found == SDL_CONTROLLER_AXIS_INVALID)
            unknown.push_back("gamepad axis " + inQuotes(name));
        return found;
    };
    keys(controls.stickLeftKeys, Action::StickLeft);
    keys(controls.stickRightKeys, Action::StickRight);
    keys(controls.liftKeys, Action::Lift);
    keys(controls.rollLeftKeys, Action::RollLeft);
    keys(controls.rollRightKeys, Action::RollRight);
    keys(controls.backKeys, Action::Back);
    buttons(controls.stickLeftButtons, Action::StickLeft);
    buttons(controls.stickRightButtons, Action::StickRight);
    buttons(controls.liftButtons, Action::Lift);
    buttons(controls.rollLeftButtons, Action::RollLeft);
    buttons(controls.rollRightButtons, Action::RollRight);
    buttons(controls.backButtons, Action::Back);
    stickAxisId_ = axis(controls.stickAxis);
    rollAxisId_ = axis(controls.rollAxis);
    return unknown;
}

// Returns whether the action is a held one, so that updateVirtual must run. Back is a single
// press, handled by the callers.
bool SdlInputTranslator::hold(Controls& controls, Action action, bool down) {
    switch (action) {
        case Action::StickLeft:
            controls.left = down;
            return true;
        case Action::StickRight:
            controls.right = down;
            return true;
        case Action::Lift:
            controls.lift = down;
            return true;
        case Action::RollLeft:
            controls.rollLeft = down;
            return true;
        case Action::RollRight:
            controls.rollRight = down;
            return true;
        case Action::Back:
        case Action::None:
            break;
    }
    return false;
}

SdlInputTranslator::~SdlInputTranslator() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (sensor_) SDL_SensorClose(sensor_);
    // devicesOpen_ is set only after a successful start, so the quit matches an init. The devices
    // are closed first, while their subsystem still runs.
    if (devicesOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInputTranslator::openDevices(Log& log) {
    if (devicesOpen_) return;
    // Failure is only logged: mouse, touch and keys do not need these subsystems, and a later call
    // tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        log.info(std::string("no gamepads or sensors: ") + SDL_GetError());
        return;
    }
    devicesOpen_ = true;
    // Gamepads already plugged in are announced as added devices with the first events.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            useAccelerometer(SDL_SensorGetInstanceID(sensor_));
            log.info(std::string("tilt from the accelerometer ") + SDL_SensorGetName(sensor_));
        }
        break;
    }
    // A display that cannot tell (a browser's) leaves what the page said it is.
    if (SDL_GetNumVideoDisplays() > 0) {
        const SDL_DisplayOrientation now = SDL_GetDisplayOrientation(0);
        if (now != SDL_ORIENTATION_UNKNOWN) orientation_ = now;
    }
}

void SdlInputTranslator::setSizes(int outputWidth, int outputHeight, int windowWidth,
                                  int windowHeight) {
    // At least 1, because mousePoint divides by the window size.
    outputWidth_ = std::max(outputWidth, 1);
    outputHeight_ = std::max(outputHeight, 1);
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
}

void SdlInputTranslator::useAccelerometer(SDL_SensorID sensor) {
    accelerometer_ = sensor;
}

// Mouse events count window units from the top; Input gets output pixels from the bottom. With an
// 800 x 600 window and a 1600 x 1200 output, (100, 50) becomes (200, 1100).
Vec2 SdlInputTranslator::mousePoint(int x, int y) const {
    float sx = float(outputWidth_) / float(windowWidth_);
    float sy = float(outputHeight_) / float(windowHeight_);
    return {float(x) * sx, float(windowHeight_ - y) * sy};
}

// SDL gives touches as fractions of the window with y downwards: (0.25, 0.25) on a 1600 x 1200
// output becomes (400, 900).
Vec2 SdlInputTranslator::touchPoint(float x, float y) const {
    return {x * float(outputWidth_), (1.0f - y) * float(outputHeight_)};
}

// Gives each SDL finger a small id of our own, the lowest free one from firstTouchFinger up, and
// keeps it until the finger lifts or is cancelled. Without make an unknown finger gives -1.
int SdlInputTranslator::touchFinger(SDL_TouchID touch, SDL_FingerID finger, bool make) {
    for (const auto& [key, ours] : touches_)
        if (key.first == touch && key.second == finger) return ours;
    if (!make) return -1;
    int next = firstTouchFinger;
    while (std::any_of(touches_.begin(), touches_.end(),
                       [&](const auto& t) { return t.second == next; }))
        ++next;
    touches_.push_back({{touch, finger}, next});
    return next;
}

void SdlInputTranslator::handle(const SDL_Event& event) {
    Input& input = input_;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (sink_.quitRequested) sink_.quitRequested();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        // Either event of the pair will do: the second changes no flag, so setForegroundFlags
        // returns early.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setForegroundFlags(focused_, minimised_, true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            setForegroundFlags(focused_, minimised_, false);
            break;
        case SDL_DISPLAYEVENT:
            if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION)
                orientation_ = SDL_DisplayOrientation(event.display.data1);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send a touch as mouse events marked SDL_TOUCH_MOUSEID; letting them in
            // would press a second finger for one touch.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                input.setGamepadInUse(false);
                mouseDown_ = true;
                input.fingerDown(mouseFinger, mousePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                input.fingerMove(mouseFinger, mousePoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // After cancelEverything mouseDown_ is false, so the late release of a cancelled press
            // is ignored.
            if (mouseDown_ && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                input.fingerUp(mouseFinger, mousePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleTouch(event.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleController(event);
            break;
        case SDL_SENSORUPDATE:
            handleSensor(event.sensor);
            break;
        default:
            break;
    }
}

void SdlInputTranslator::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setForegroundFlags(true, minimised_, background_);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setForegroundFlags(false, minimised_, background_);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setForegroundFlags(focused_, true, background_);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            setForegroundFlags(focused_, false, background_);
            break;
        default:
            break;
    }
}

void SdlInputTranslator::setForegroundFlags(bool focused, bool minimised, bool background) {
    bool before = inForeground();
    focused_ = focused;
    minimised_ = minimised;
    background_ = background;
    bool now = inForeground();
    if (now == before) return;
    // The fingers are cancelled in Input before the sink hears of the change.
    if (!now) cancelEverything();
    if (sink_.foregroundChanged) sink_.foregroundChanged(now);
}

void SdlInputTranslator::cancelEverything() {
    Input& input = input_;
    if (mouseDown_) input.fingerCancel(mouseFinger);
    mouseDown_ = false;
    for (const auto& t : touches_) input.fingerCancel(t.second);
    touches_.clear();
    if (stickDown_) input.fingerCancel(controls_.stick.id);
    if (liftDown_) input.fingerCancel(controls_.lift.id);
    // Cleared before updateVirtual, which would otherwise send a lift for each finger just
    // cancelled. That call is still needed to return a keyed tilt to rest. A key that stays down
    // does nothing until pressed afresh, as repeats are ignored.
    stickDown_ = liftDown_ = false;
    keys_ = {};
    pad_ = {};
    stickAxis_ = rollAxis_ = 0.0f;
    updateVirtual();
}

void SdlInputTranslator::handleTouch(const SDL_TouchFingerEvent& event) {
    Input& input = input_;
    input.setGamepadInUse(false);
    Vec2 at = touchPoint(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) {
        input.fingerDown(touchFinger(event.touchId, event.fingerId, true), at);
        return;
    }
    int id = touchFinger(event.touchId, event.fingerId, false);
    if (id < 0) return;
    if (event.type == SDL_FINGERMOTION) {
        input.fingerMove(id, at);
    } else {
        input.fingerUp(id, at);
        // Forgetting the pair frees the id for the next touch, even within the same frame; Input
        // keeps the two presses apart.
        std::erase_if(touches_, [&](const auto& t) { return t.second == id; });
    }
}

void SdlInputTranslator::handleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat) return;
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Scancode code = event.keysym.scancode;
    input_.setGamepadInUse(false);
    // A key with a name is reported whether or not it has an action; SDL returns an empty name,
    // not null, for one without.
    if (down && *SDL_GetScancodeName(code)) input_.pressControl({false, SDL_GetScancodeName(code)});
    const Action action = code >= 0 && code < SDL_NUM_SCANCODES ? keyActions_[code] : Action::None;
    if (action == Action::Back) {
        if (down) input_.pressBack();
        return;
    }
    if (hold(keys_, action, down)) updateVirtual();
}

void SdlInputTranslator::handleController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            // The gamepads share pad_ and the axis values, so removing one clears them for all.
            // updateVirtual below then lifts the stick and lift fingers unless a key still holds
            // them.
            pad_ = {};
            stickAxis_ = rollAxis_ = 0.0f;
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Drift inside the dead zone does not count as using the gamepad; a push on an axis
            // with no action does.
            if (stickValue(event.caxis.value) != 0.0f) input_.setGamepadInUse(true);
            if (event.caxis.axis == stickAxisId_)
                stickAxis_ = stickValue(event.caxis.value);
            else if (event.caxis.axis == rollAxisId_)
                rollAxis_ = stickValue(event.caxis.value);
            else
                return;
            break;
        default: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const int button = event.cbutton.button;
            const Action action = button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX
                                      ? buttonActions_[button]
                                      : Action::None;
            input_.setGamepadInUse(true);
            const char* name =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
            if (down && name) input_.pressControl({true, name});
            if (action == Action::Back) {
                if (down) input_.pressBack();
                return;
            }
            if (!hold(pad_, action, down)) return;
            break;
        }
    }
    updateVirtual();
}

void SdlInputTranslator::handleSensor(const SDL_SensorEvent& event) {
    // A negative id means no accelerometer yet. The page's sensor is taken up at its first event,
    // but only if no other was chosen.
    if (accelerometer_ < 0 && event.which == pageSensor) useAccelerometer(pageSensor);
    if (accelerometer_ < 0 || event.which != accelerometer_) return;
    // SDL reads the push that holds the device up; the game wants the pull of gravity.
    Vec3 d(-event.data[0] / SDL_STANDARD_GRAVITY, -event.data[1] / SDL_STANDARD_GRAVITY,
           -event.data[2] / SDL_STANDARD_GRAVITY);
    Vec3 g = d;
    // Sensor axes stay fixed to the device, so they are turned to match the screen. Held upright
    // in landscape, d is (-1, 0, 0) and g becomes (0, -1, 0), down on the screen. Portrait and an
    // unknown orientation are left as they are.
    switch (orientation_) {
        case SDL_ORIENTATION_LANDSCAPE:
            g = {-d.y, d.x, d.z};
            break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            g = {d.y, -d.x, d.z};
            break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            g = {-d.x, -d.y, d.z};
            break;
        default:
            break;
    }
    input_.setAcceleration(g);
}

void SdlInputTranslator::updateVirtual() {
    Input& input = input_;
    bool left = keys_.left || pad_.left;
    bool right = keys_.right || pad_.right;
    // Left and right together cancel out to a push of 0, yet the finger stays down. A key and the
    // stick together are limited to full push: 1 + 0.5 gives 1.
    float push = std::clamp(float(right) - float(left) + stickAxis_, -1.0f, 1.0f);
    if (left || right || stickAxis_ != 0.0f) {
        if (!stickDown_) {
            stickDown_ = true;
            // Kept for the whole press, so a resize does not shift the centre the push is measured
            // from. The press point is a fraction of the output: 0.25 of 1600 is 400.
            stickPress_ = {controls_.stick.press.x * float(outputWidth_),
                           controls_.stick.press.y * float(outputHeight_)};
            input.fingerDown(controls_.stick.id, stickPress_);
        }
        // A fresh press also moves at once; Input still reports Began at the press point first and
        // Moved in the next frame. With a stickReach of 80, a push of 0.5 is 40 pixels to the
        // right.
        input.fingerMove(controls_.stick.id,
                         {stickPress_.x + push * controls_.stickReach, stickPress_.y});
    } else if (stickDown_) {
        stickDown_ = false;
        input.fingerUp(controls_.stick.id, stickPress_);
    }

    bool lift = keys_.lift || pad_.lift;
    if (lift && !liftDown_) {
        liftDown_ = true;
        liftPress_ = {controls_.lift.press.x * float(outputWidth_),
                      controls_.lift.press.y * float(outputHeight_)};
        input.fingerDown(controls_.lift.id, liftPress_);
    } else if (!lift && liftDown_) {
        liftDown_ = false;
        input.fingerUp(controls_.lift.id, liftPress_);
    }

    // With a real accelerometer the roll controls are ignored, or the two would overwrite each
    // other's tilt.
    if (hasAccelerometer()) return;
    float roll = std::clamp(float(keys_.rollRight || pad_.rollRight) -
                                float(keys_.rollLeft || pad_.rollLeft) + rollAxis_,
                            -1.0f, 1.0f);
    // keyedTilt_ lets one last call through when the roll returns to 0, to set the tilt back to
    // (0, 0, -1). After that the acceleration is left alone.
    if (roll == 0.0f && !keyedTilt_) return;
    keyedTilt_ = roll != 0.0f;
    // A device held upright facing the player, turned by the roll: gravity swings to the
    // side the character should go.
    float radians = degreesToRadians(roll * controls_.rollDegrees);
    // Full roll to the right with rollDegrees at 30 gives about (0.5, -0.87, 0).
    input.setAcceleration(keyedTilt_ ? Vec3(std::sin(radians), -std::cos(radians), 0.0f)
                                     : Vec3(0.0f, 0.0f, -1.0f));
}

// Added events carry a device index, removed events an instance id. An index can change as devices
// come and go, so open gamepads are compared by instance id, and one announced twice is opened
// once.
void SdlInputTranslator::openController(int deviceIndex) {
    if (!devicesOpen_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
}

void SdlInputTranslator::closeController(SDL_JoystickID instance) {
    // The predicate closes the gamepad and drops its pointer in one step, so no closed handle
    // stays in controllers_ for the destructor to close again.
    std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instance) return false;
        SDL_GameControllerClose(c);
        return true;
    });
}

}  // namespace platform
