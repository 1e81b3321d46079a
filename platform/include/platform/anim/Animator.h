#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationTargets.h"
#include "platform/anim/ControllerSpec.h"
#include "platform/anim/LayerPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentType.h"

namespace platform {

class AnimationLibrary;

// Plays a data-driven animation controller (Assets/Animations/<controller>.json, format in
// docs/animation.md) on its object and the object's children: layers of states, each playing a
// clip whose tracks write object properties and component fields and whose events call
// operations on the components of this object.
//
// Scene fields: "controller" (the file's name without ".json"), "speed" (playback speed, 1).
//
// The animator does its work in its late hook (step 8 of the frame, docs/frame-loop.md): it
// moves every layer on by the scaled frame time × speed × the state's speed × its speed
// parameter, takes transitions, writes the mixed values of all layers, then calls the events
// passed. So whatever the game asks in this frame's contacts, frame hooks, routines or delayed
// calls shows in this frame. At time scale 0 (or speed 0) nothing moves, no transition is taken
// and no event fires, but a state played meanwhile is still shown.
//
// The rest pose that position, rotation and scale tracks are relative to is taken when the
// animator starts. The controller is loaded on first use (any call below, or the first
// hook), so other components may play states from their own onCreate or onStart. A faulty
// controller, or a track whose child or component is missing, is logged once as an error and
// the animator then does nothing; the calls below do nothing and answer defaults.
//
// Calls are allowed at any time on the game thread, also during a physics step and in contact
// callbacks; what they change is shown at the next late hook.
class Animator : public Component {
public:
    struct StateInfo {
        std::string name;  // empty when the animator has no working controller
        // Normalised time: 0 at the state's start, 1 at one clip length. A looping state counts
        // on over its loops (2.25: a quarter into the third loop); a one-shot state stays at 1
        // once played through.
        float normalizedTime = 0.0f;
        float length = 0.0f;  // the clip's length, seconds
    };

    static void describe(ComponentTypeBuilder<Animator>& t);

    const std::string& controller() const { return controller_; }
    // Switches to another controller: layers restart in their default states, parameters take
    // their defaults, and the targets are bound again at the next hook.
    void setController(std::string name);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    // True when the controller loaded and (once started) its tracks found their targets.
    bool isReady();
    int layerCount();

    // Switches a layer to a state at a normalised time (0: its start; clamped to 0..1 for a
    // one-shot state), also when it already plays it. Events at that very time fire at the next
    // hook. An unknown state or layer logs a warning and changes nothing.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    StateInfo currentState(int layer = 0);
    bool isInState(std::string_view state, int layer = 0);

    // Parameters by name. An unknown name, or one of another type, logs a warning (once per
    // name) and changes nothing; getters then answer 0 or false.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    // A trigger stays set until a transition that tests it fires (which clears it) or it is
    // cleared.
    void fireTrigger(std::string_view name);
    void clearTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name);

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;

private:
    bool ensureController();
    bool ensureTargets();
    int parameter(std::string_view name, ParameterType type);
    LayerPlayer* layerAt(int layer, const char* call);
    void fireEvents(const std::vector<const EventSpec*>& events);
    void warnOnce(const std::string& key, const std::string& text);
    std::string who() const;

    std::string controller_;
    float speed_ = 1.0f;

    std::string loadedName_;
    bool loadTried_ = false;
    bool begun_ = false;  // onStart has run: targets may be bound
    bool failed_ = false;
    std::shared_ptr<AnimationLibrary> library_;
    std::shared_ptr<const ControllerSpec> spec_;
    std::vector<LayerPlayer> layers_;
    std::vector<float> parameters_;
    AnimationTargets targets_;
    std::vector<const EventSpec*> events_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
