#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/sdl/SdlInputTranslator.h"
#include "platform/app/Engine.h"

namespace {

using platform::SdlInputTranslator;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

// SDL gives x and y as fractions of the window, 0 to 1 from its top left corner. `touch` is the
// device, 1 unless a test needs a second one.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    // SDL_Event is a union; zeroing it first gives the fields a test does not set a known value of
    // 0.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The position is in window points, counted from the top left. `which` is 0 for an ordinary mouse
// and SDL_TOUCH_MOUSEID for mouse events that SDL makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A scancode names a key by its place on the keyboard, not by the letter printed on it. `repeat`
// marks the further presses sent while a key is held down.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

SDL_Event plainEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// SDL axis values run from -32768 to 32767, so the negative side is one step longer.
SDL_Event axisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = Uint8(button);
    return e;
}

// `which` is the sensor's id, matched against the one given to useAccelerometer(). The values are
// in m/s², as SDL reports them.
SDL_Event sensorEvent(SDL_SensorID which, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = which;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

// An output of 200 × 100 pixels in a window of 100 × 50 points (a high-density screen), so
// touches (fractions of the window) and the mouse (points) both have to be converted.
class SdlInputTranslatorTest : public ::testing::Test {
protected:
    SdlInputTranslatorTest() {
        engine_.log().setEchoToStderr(false);
        translator_.setSizes(200, 100, 100, 50);
        EXPECT_TRUE(translator_.setControls(controls()).empty());
    }

    // A layout like the game's, with its own numbers, so nothing here leans on the game's.
    static platform::VirtualControls controls() {
        platform::VirtualControls c;
        c.stick = {stickFinger, {0.25f, 0.3f}};
        c.stickReach = reach;
        c.stickLeftKeys = {"Left", "A"};
        c.stickRightKeys = {"Right", "D"};
        c.stickLeftButtons = {"dpleft"};
        c.stickRightButtons = {"dpright"};
        c.stickAxis = "leftx";
        c.lift = {liftFinger, {0.75f, 0.3f}};
        c.liftKeys = {"Space", "Up", "W"};
        c.liftButtons = {"a"};
        c.rollDegrees = 45.0f;
        c.rollLeftKeys = {"Q"};
        c.rollRightKeys = {"E"};
        c.rollLeftButtons = {"leftshoulder"};
        c.rollRightButtons = {"rightshoulder"};
        c.rollAxis = "rightx";
        c.backKeys = {"Escape", "AC Back"};
        c.backButtons = {"back", "b"};
        return c;
    }
    static constexpr int stickFinger = 100;
    static constexpr int liftFinger = 101;
    static constexpr float reach = 160.0f;

    void send(const SDL_Event& e) { translator_.handle(e); }
    // Ends the events of a frame; the touches as the game reads them in it.
    const std::vector<Touch>& frame() {
        engine_.input().beginFrame();
        return engine_.input().touches();
    }
    static const Touch* find(const std::vector<Touch>& touches, int finger) {
        for (const Touch& t : touches)
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
    Vec3 tilt() { return engine_.input().acceleration(); }

    platform::Engine engine_{{{}, {}}};
    std::vector<bool> focusChanges_;
    int quits_ = 0;
    SdlInputTranslator translator_{
        engine_.input(),
        {[this] { ++quits_; }, [this](bool focus) { focusChanges_.push_back(focus); }}};
};

void expectTouch(const Touch* t, TouchPhase phase, Vec2 at) {
    // Leaves just this helper when the touch is missing, which keeps the lines below from reading
    // through null; the calling test goes on.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, phase) << platform::touchPhaseName(t->phase);
    EXPECT_FLOAT_EQ(t->position.x, at.x);
    EXPECT_FLOAT_EQ(t->position.y, at.y);
}

void expectTilt(Vec3 got, Vec3 want) {
    // The wanted values come from sines, cosines and a division by gravity, so a small rounding
    // difference has to be allowed.
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(SdlInputTranslatorTest, TouchesBecomeSmallFingersThroughTheirPhases) {
    // SDL's ids are replaced by small numbers from 1 in the order of pressing, while 0 belongs to
    // the mouse. The position (0.25, 0.75) becomes x = 0.25 * 200 = 50 and y = (1 - 0.75) * 100 =
    // 25.
    send(fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    send(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f, 2));  // another touch device
    auto touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    expectTouch(find(touches, 1), TouchPhase::Began, {50.0f, 25.0f});
    expectTouch(find(touches, 2), TouchPhase::Began, {100.0f, 50.0f});

    send(fingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 1.0f));
    send(fingerEvent(SDL_FINGERUP, 77, 0.6f, 0.5f, 2));
    send(fingerEvent(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // never went down
    touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    expectTouch(find(touches, 1), TouchPhase::Moved, {100.0f, 0.0f});
    expectTouch(find(touches, 2), TouchPhase::Ended, {120.0f, 50.0f});

    // The freed number goes to the next touch; losing focus cancels what is still down.
    send(fingerEvent(SDL_FINGERDOWN, 5, 0.0f, 0.0f, 2));
    touches = frame();
    expectTouch(find(touches, 2), TouchPhase::Began, {0.0f, 100.0f});
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The lift arrives after the focus loss has already ended the finger, so the touch must stay
    // Canceled and not turn into Ended.
    send(fingerEvent(SDL_FINGERUP, 5, 0.0f, 0.0f, 2));
    touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(find(touches, 1)->phase, TouchPhase::Canceled);
    EXPECT_EQ(find(touches, 2)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(frame().empty());
}

TEST_F(SdlInputTranslatorTest, TheMouseIsOneFingerAndMiceMadeFromTouchesAreDropped) {
    send(mouseMotion(5, 5));  // no button: no finger
    // Only the left button presses the mouse finger, so the right one leaves the frame empty.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 40, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(frame().empty());

    // A touch arrives once, whatever mouse events SDL makes of it.
    send(fingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // If this event were taken, the mouse finger would begin at (100, 50), on top of the touch,
    // instead of at (20, 20), where the real mouse presses next.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 25, SDL_TOUCH_MOUSEID));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 40));
    auto touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    expectTouch(find(touches, 0), TouchPhase::Began, {20.0f, 20.0f});
    expectTouch(find(touches, 1), TouchPhase::Began, {100.0f, 50.0f});

    // These two would move and then lift finger 0 if they counted; it has to read Stationary
    // instead.
    send(mouseMotion(60, 30, SDL_TOUCH_MOUSEID));
    send(mouseButton(SDL_MOUSEBUTTONUP, 60, 30, SDL_TOUCH_MOUSEID));
    touches = frame();
    EXPECT_EQ(find(touches, 0)->phase, TouchPhase::Stationary);

    send(mouseMotion(20, 10));
    touches = frame();
    expectTouch(find(touches, 0), TouchPhase::Moved, {40.0f, 80.0f});
    send(mouseButton(SDL_MOUSEBUTTONUP, 30, 0));
    touches = frame();
    expectTouch(find(touches, 0), TouchPhase::Ended, {60.0f, 100.0f});
    // With the button up, motion moves no finger, and the one that ended in the frame before is
    // gone.
    send(mouseMotion(40, 20));
    EXPECT_EQ(find(frame(), 0), nullptr);
}

TEST_F(SdlInputTranslatorTest, KeysHoldAStickFingerLeftAndALiftFingerRight) {
    const Vec2 stick{0.25f * 200.0f, 0.3f * 100.0f};
    const Vec2 lift{0.75f * 200.0f, 0.3f * 100.0f};

    // The stick begins at its press point, so the game sees the whole travel as a move.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    auto touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    expectTouch(find(touches, stickFinger), TouchPhase::Began, stick);
    expectTouch(find(touches, liftFinger), TouchPhase::Began, lift);
    touches = frame();
    expectTouch(find(touches, stickFinger), TouchPhase::Moved, {stick.x - reach, stick.y});

    // Both directions cancel out; an auto-repeat changes nothing; D is Right by position.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
    touches = frame();
    expectTouch(find(touches, stickFinger), TouchPhase::Moved, stick);
    EXPECT_EQ(find(touches, liftFinger)->phase, TouchPhase::Stationary);

    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));  // W lifts too: a new press at once
    touches = frame();
    expectTouch(find(touches, stickFinger), TouchPhase::Moved, {stick.x + reach, stick.y});
    std::vector<TouchPhase> liftPhases;
    for (const Touch& t : touches)
        if (t.fingerId == liftFinger) liftPhases.push_back(t.phase);
    EXPECT_EQ(liftPhases, (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Began}));

    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_D));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN));  // not a control
    touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(find(touches, stickFinger)->phase, TouchPhase::Ended);
    EXPECT_EQ(find(touches, liftFinger)->phase, TouchPhase::Ended);
    EXPECT_TRUE(frame().empty());
}

TEST_F(SdlInputTranslatorTest, AGamepadDrivesTheSameFingers) {
    const Vec2 stick{0.25f * 200.0f, 0.3f * 100.0f};

    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 6000));   // inside the dead zone
    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, 32767));  // not a control
    EXPECT_TRUE(frame().empty());

    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    auto touches = frame();
    expectTouch(find(touches, stickFinger), TouchPhase::Began, stick);
    ASSERT_NE(find(touches, liftFinger), nullptr);
    touches = frame();
    expectTouch(find(touches, stickFinger), TouchPhase::Moved, {stick.x - reach, stick.y});

    // Half way past the dead zone is half the reach.
    const float half = 0.25f + 0.75f * 0.5f;
    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, Sint16(std::lround(half * 32767.0f))));
    touches = frame();
    EXPECT_NEAR(find(touches, stickFinger)->position.x, stick.x + 0.5f * reach, 0.01f);

    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
    send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    touches = frame();
    EXPECT_EQ(find(touches, stickFinger)->phase, TouchPhase::Ended);
    EXPECT_EQ(find(touches, liftFinger)->phase, TouchPhase::Ended);
}

TEST_F(SdlInputTranslatorTest, TiltComesFromKeysOrTheAccelerometer) {
    const float s = std::sin(45.0f * 3.14159265f / 180.0f);
    const float c = std::cos(45.0f * 3.14159265f / 180.0f);
    expectTilt(tilt(), {0.0f, 0.0f, -1.0f});
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_E));
    expectTilt(tilt(), {s, -c, 0.0f});
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));  // both: no roll, lying flat again
    expectTilt(tilt(), {0.0f, 0.0f, -1.0f});
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_E));
    expectTilt(tilt(), {-s, -c, 0.0f});
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_Q));
    expectTilt(tilt(), {0.0f, 0.0f, -1.0f});
    send(axisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    expectTilt(tilt(), {s, -c, 0.0f});
    send(axisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0));

    // With a real accelerometer the keys leave tilt alone; SDL's push against gravity in m/s²
    // becomes gravity in g, turned into the screen's axes when the display is turned.
    translator_.useAccelerometer(4);
    send(sensorEvent(5, 1.0f, 2.0f, 3.0f));  // another sensor
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_E));
    expectTilt(tilt(), {0.0f, 0.0f, -1.0f});
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        SDL_DisplayOrientation orientation;
        Vec3 want;
    };
    const Case cases[] = {
        {SDL_ORIENTATION_PORTRAIT, {-0.5f, -1.0f, 0.25f}},
        {SDL_ORIENTATION_LANDSCAPE, {1.0f, -0.5f, 0.25f}},
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-1.0f, 0.5f, 0.25f}},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {0.5f, 1.0f, 0.25f}},
    };
    for (const Case& k : cases) {
        translator_.setOrientation(k.orientation);
        send(sensorEvent(4, 0.5f * g, g, -0.25f * g));
        SCOPED_TRACE(int(k.orientation));
        expectTilt(tilt(), k.want);
    }
}

// In a browser the page's device orientation comes as readings of its own sensor: until the
// first one the keys tilt (a desktop browser), from then on the reading does and the keys not.
TEST_F(SdlInputTranslatorTest, ThePagesOrientationIsTheAccelerometerFromItsFirstReading) {
    const float g = SDL_STANDARD_GRAVITY;
    EXPECT_FALSE(translator_.hasAccelerometer());
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_E));
    EXPECT_FALSE(tilt() == Vec3(0.0f, 0.0f, -1.0f));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_E));
    send(sensorEvent(SdlInputTranslator::pageSensor, 0.0f, g, 0.0f));
    EXPECT_TRUE(translator_.hasAccelerometer());
    expectTilt(tilt(), {0.0f, -1.0f, 0.0f});
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_E));
    expectTilt(tilt(), {0.0f, -1.0f, 0.0f});
}

TEST_F(SdlInputTranslatorTest, EscapeTheBackKeyAndTheGamepadsBackPressBack) {
    const platform::Input& input = engine_.input();
    struct Case {
        const char* what;
        SDL_Event event;
        bool back;
    };
    // Only a fresh press counts as back, not a repeat or a release. Pad A has to stay last: it
    // presses the lift finger and nothing lets it go, so a back row after it would fail the check
    // for no touches.
    const Case cases[] = {
        {"Escape", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), true},
        {"AC Back", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), true},
        {"Escape repeat", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true), false},
        {"Escape up", keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), false},
        {"pad Back", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), true},
        {"pad B", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), true},
        {"pad B up", padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), false},
        {"pad A", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), false},
    };
    for (const Case& c : cases) {
        send(c.event);
        auto touches = frame();
        EXPECT_EQ(input.backPressed(), c.back) << c.what;
        if (c.back) {
            EXPECT_TRUE(touches.empty()) << c.what << ": no finger for the back action";
        }
        // A second frame without events shows that the back press lasts for one frame only.
        frame();
        EXPECT_FALSE(input.backPressed()) << c.what;
    }
}

TEST_F(SdlInputTranslatorTest, FocusIsNotifiedOncePerChangeAndCancelsHeldControls) {
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // already in front
    EXPECT_TRUE(focusChanges_.empty());

    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    send(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(focusChanges_, std::vector<bool>{false});
    auto touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(find(touches, stickFinger)->phase, TouchPhase::Canceled);
    EXPECT_EQ(find(touches, SdlInputTranslator::mouseFinger)->phase, TouchPhase::Canceled);

    // Back in front only once both the focus and the window are back.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focusChanges_.size(), 1u);
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(focusChanges_, (std::vector<bool>{false, true}));

    // A phone's background pair is one change each way.
    send(plainEvent(SDL_APP_WILLENTERBACKGROUND));
    send(plainEvent(SDL_APP_DIDENTERBACKGROUND));
    send(plainEvent(SDL_APP_WILLENTERFOREGROUND));
    send(plainEvent(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_EQ(focusChanges_, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(translator_.inForeground());

    EXPECT_EQ(quits_, 0);
    send(plainEvent(SDL_QUIT));
    EXPECT_EQ(quits_, 1);
}

// The layout is the game's data: other keys hold the fingers it names, keys it leaves out do
// nothing, and names SDL does not know are reported rather than guessed.
TEST_F(SdlInputTranslatorTest, TheLayoutDecidesWhichKeysHoldWhichFinger) {
    platform::VirtualControls c;
    c.lift = {7, {0.5f, 0.5f}};
    c.liftKeys = {"K"};
    c.backKeys = {"Backspace"};
    c.stickLeftKeys = {"NoSuchKey"};
    c.liftButtons = {"nosuchbutton"};
    EXPECT_EQ(translator_.setControls(c),
              (std::vector<std::string>{"key \"NoSuchKey\"", "gamepad button \"nosuchbutton\""}));

    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(frame().empty());
    EXPECT_FALSE(engine_.input().backPressed());

    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_K));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    const std::vector<Touch>& touches = frame();
    ASSERT_EQ(touches.size(), 1u);
    expectTouch(&touches[0], TouchPhase::Began, {100.0f, 50.0f});
    EXPECT_TRUE(engine_.input().backPressed());
}

}  // namespace

// A settings page that assigns controls hears every key and button pressed, in the layout or
// not; a gamepad in use is told apart from the keys, the mouse and touches, which end it.
TEST_F(SdlInputTranslatorTest, PressesAreNamedAndAGamepadInUseIsTold) {
    platform::Input& input = engine_.input();
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J, true));  // a repeat is no press
    frame();
    EXPECT_EQ(input.controlPressed(), (platform::ControlPress{false, "J"}));
    EXPECT_FALSE(input.gamepadInUse());
    frame();
    EXPECT_FALSE(input.controlPressed());

    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 6000));  // inside the dead zone: not in use yet
    EXPECT_FALSE(input.gamepadInUse());
    send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    frame();
    EXPECT_EQ(input.controlPressed(), (platform::ControlPress{true, "x"}));
    EXPECT_TRUE(input.gamepadInUse());
    send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X));
    EXPECT_TRUE(input.gamepadInUse());
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_J));
    EXPECT_FALSE(input.gamepadInUse());
    send(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_TRUE(input.gamepadInUse());
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_FALSE(input.gamepadInUse());
}
