#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/input/VirtualControls.h"

namespace platform {

class InputRecorder;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* touchPhaseName(TouchPhase phase);

// A key or a gamepad button pressed, by its name as VirtualControls names it: what a settings
// page that assigns controls listens for.
struct ControlPress {
    bool gamepad = false;
    std::string name;
    bool operator==(const ControlPress&) const = default;
};

// One finger as the game reads it in a frame. Position in screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

// The screen's edges that a notch or rounded corners take, in pixels from each side: the part
// of the screen where buttons and texts can be seen and reached is what lies inside them.
struct ScreenInsets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

// The abstract input state. Every source (the window's events, scripted input, tests) feeds
// finger and tilt events through the calls below; the frame loop then turns them into this
// frame's touch list, each finger with exactly one phase per frame. A finger pressed and lifted
// within one frame reads Began in that frame and Ended in the next, so neither is lost.
class Input {
public:
    // The widest and tallest screen the game takes, in pixels: beyond it textures and a
    // headless image of 4 bytes a pixel stop being sensible.
    static constexpr int maxScreenSide = 16384;

    // Feeding side; takes effect at the next beginFrame().
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    void fingerCancel(int fingerId);
    // Gravity as the device measures it, in g (flat on its back: (0, 0, -1)).
    void setAcceleration(Vec3 acceleration);
    void setScreenSize(int width, int height);
    // The screen's safe area, as the platform reports it (or --safe-area); canvases lay out
    // their widgets inside it. Negative insets count as 0.
    void setSafeArea(ScreenInsets insets);
    // The system's back action (a phone's back key, Escape, a gamepad's Back button). Presses
    // fed between two beginFrame() calls read as one press in the frame that follows.
    void pressBack();

    // The keyboard and gamepad layout the game asks for. The window takes it up at its next
    // event pump (lifting the fingers the old layout held); controlsVersion() counts the calls.
    void setControls(VirtualControls controls);
    const VirtualControls& controls() const { return controls_; }
    int controlsVersion() const { return controlsVersion_; }
    // A gamepad holds the virtual fingers: set by the window at a gamepad's button or stick,
    // cleared at a touch, the mouse or a key, so the game can hide its on-screen controls.
    void setGamepadInUse(bool inUse) { gamepadInUse_ = inUse; }
    bool gamepadInUse() const { return gamepadInUse_; }

    // A key or button went down. The last one fed between two beginFrame() calls reads in the
    // frame that follows, whether or not it is in the layout.
    void pressControl(ControlPress press);

    // Tells `recorder` (null: none; it must outlive its attachment) of every feeding call from
    // now on that changes this input.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // Frame loop side.
    void beginFrame();

    // Overlay side, between beginFrame() and the game's reading: an overlay drawn over the game
    // (an ad) took this finger. It leaves the game's list at once, reading Canceled in this frame
    // when the game saw it in an earlier one, and stays out of it until it is lifted.
    void takeFinger(int fingerId);
    // The same for several fingers at once, at the cost of one pass over the fingers on the
    // screen however many are taken.
    void takeFingers(const std::vector<int>& fingerIds);
    // The same for every finger on the screen, while something covers the whole game.
    void takeAllFingers();
    // Every finger on the screen this frame, taken or not: what overlays read.
    const std::vector<Touch>& screenTouches() const { return screenTouches_; }

    // Reading side: the game's fingers this frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    Vec3 acceleration() const { return acceleration_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    ScreenInsets safeArea() const { return safeArea_; }
    bool isFingerDown(int fingerId) const;
    // True in the one frame after a pressBack(), false in every other.
    bool backPressed() const { return backPressed_; }
    // The control pressed for this frame (pressControl), none in every other.
    const std::optional<ControlPress>& controlPressed() const { return controlPressed_; }

private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 pressPosition;
        Vec2 reportedPosition;
        bool isNew = true;
        bool lifted = false;
        bool canceled = false;
        bool reportedEnd = false;
        bool taken = false;
    };
    Finger* finger(int id);
    void forgetReportedEnds();

    // In press order, which is the order of the touch lists. A finger lifted and pressed again
    // before a frame reads it is two entries: the old one ending, the new one beginning.
    std::vector<Finger> fingers_;
    // By id, so a script or a window with thousands of fingers costs no walk per event: the
    // index in fingers_ of the finger not lifted, and how many entries of an id are still down
    // as the game reads them (not yet reported ended).
    std::unordered_map<int, std::size_t> held_;
    std::unordered_map<int, int> downCount_;
    std::vector<Touch> touches_;
    std::vector<Touch> screenTouches_;
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    ScreenInsets safeArea_;
    bool backPending_ = false;
    bool backPressed_ = false;
    std::optional<ControlPress> controlPending_;
    std::optional<ControlPress> controlPressed_;
    InputRecorder* recorder_ = nullptr;
    VirtualControls controls_;
    int controlsVersion_ = 0;
    bool gamepadInUse_ = false;
};

}  // namespace platform
