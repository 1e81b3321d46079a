#pragma once

#include "platform/scene/ComponentType.h"

namespace host {

// The Showcase scene's own behaviour, on its animated star (the object of its Animator): the
// scene's button calls "Press", which logs "Showcase: button pressed (N)" and fires the
// animator's "Burst" trigger; the burst's animation event calls "OnBurst", which logs
// "Showcase: burst (N)" and plays the object's SoundSource, if it has one. The star also bursts by
// itself every `burstInterval` seconds of scaled time (0: only when pressed), so the event shows
// without a press.
class ShowcaseDemo : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ShowcaseDemo>& t);

    float burstInterval = 4.0f;

    void press();
    void burstEvent();
    int presses() const { return presses_; }
    int bursts() const { return bursts_; }

private:
    void onFrame() override;
    void startBurst();

    float sinceBurst_ = 0.0f;
    int presses_ = 0;
    int bursts_ = 0;
};

}  // namespace host
