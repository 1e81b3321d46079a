/*
 * Counts presses and bursts apart: press and the timer in onFrame both lead to startBurst, while
 * burstEvent counts only what the animation reports back.
 */
#include "host/ShowcaseDemo.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace host {

void ShowcaseDemo::describe(platform::ComponentTypeBuilder<ShowcaseDemo>& t) {
    t.field("burstInterval", &ShowcaseDemo::burstInterval);
    t.operation("Press", &ShowcaseDemo::press);
    t.operation("OnBurst", &ShowcaseDemo::burstEvent);
}

void ShowcaseDemo::press() {
    log().info("Showcase: button pressed (" + std::to_string(++presses_) + ")");
    startBurst();
}

void ShowcaseDemo::burstEvent() {
    log().info("Showcase: burst (" + std::to_string(++bursts_) + ")");
    if (auto* sound = object().getComponent<platform::SoundSource>()) sound->play();
}

void ShowcaseDemo::onFrame() {
    if (burstInterval <= 0.0f) return;
    sinceBurst_ += engine().time().deltaTime();
    if (sinceBurst_ >= burstInterval) startBurst();
}

void ShowcaseDemo::startBurst() {
    // A press restarts the wait too: pressed 3 s into a 4 s interval, the star next bursts by
    // itself 4 s after the press, not 1 s.
    sinceBurst_ = 0.0f;
    if (auto* animator = object().getComponent<platform::Animator>())
        animator->fireTrigger("Burst");
}

}  // namespace host
