#pragma once

#include <vector>

#include "platform/anim/ControllerSpec.h"

namespace platform {

// The state machine of one layer of an animator: its current state, the time into it, and the
// transitions out of it. Knows nothing of scene objects; the animator samples its clip and
// calls the events it reports.
//
// Time is kept in seconds from the state's start. A looping state's time runs on over its
// loops (normalised time 2.25 is a quarter into the third loop); a one-shot state's time stays
// within 0 and the clip's length.
class LayerPlayer {
public:
    LayerPlayer(const ControllerSpec& spec, int layer);

    const LayerSpec& layer() const { return *layer_; }
    int stateIndex() const { return state_; }
    const StateSpec& state() const { return layer_->states[state_]; }
    const ClipSpec& clip() const { return spec_->clips[state().clip]; }
    float length() const { return clip().length; }
    float normalizedTime() const { return static_cast<float>(time_ / length()); }
    // Where in the clip the state is, 0 to the length.
    float clipTime() const;

    // Switches to a state at a normalised time (clamped to 0..1 for a one-shot state). Events
    // at exactly that time fire with the next advance.
    void play(int state, float normalizedTime);

    // Moves the state on by `seconds` of animator time (before the state's own speed and its
    // speed parameter), appends the events crossed to `events`, then takes the first
    // transition whose exit time and conditions hold, consuming its triggers. At most one
    // transition per call. `parameters` holds one value per controller parameter (bools and
    // triggers as 0 or 1).
    void advance(float seconds, std::vector<float>& parameters,
                 std::vector<const EventSpec*>& events);

private:
    bool exitTimeReached(const TransitionSpec& transition, double before) const;
    bool conditionsHold(const TransitionSpec& transition,
                        const std::vector<float>& parameters) const;
    void collectEvents(double from, double to, std::vector<const EventSpec*>& events) const;

    const ControllerSpec* spec_;
    const LayerSpec* layer_;
    int state_ = 0;
    double time_ = 0.0;
    // Just entered: the starting time itself has not been passed yet.
    bool fresh_ = true;
};

}  // namespace platform
