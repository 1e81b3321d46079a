/*
 * A boost zone that speeds up the character and pushes lions, balloons and iron. When the
 * character enters, ApplyBoost runs over many frames: it turns the body, adds capped impulses,
 * then eases the speed to cruisingSpeed. Pushed things get a force on each overlap step instead,
 * for as long as they stay inside. Both kinds of entry flash the light and ask for the sound.
 */
#include "speedUp.h"

#include <algorithm>

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr float cruisingSpeed = 15.0f;
constexpr float lightPeak = 22.0f;

platform::Vec2 unitOf(platform::Vec2 v) {
    // A vector too short to divide by gives zero instead of huge or invalid numbers; {3, 4} gives
    // {0.6, 0.8}.
    const float length = v.length();
    return length > 1e-5f ? v * (1.0f / length) : platform::Vec2{};
}

bool isPushedThing(const platform::SceneObject& other) {
    return other.compareTag("lion") || other.compareTag("ballon") || other.compareTag("iron");
}

}  // namespace

void speedUp::describe(platform::ComponentTypeBuilder<speedUp>& t) {
    t.field("boostForce", &speedUp::boostForce)
        .field("boostDuration", &speedUp::boostDuration)
        .field("maxBoostSpeed", &speedUp::maxBoostSpeed)
        .field("returnDuration", &speedUp::returnDuration)
        .field("boostUp", &speedUp::boostUp)
        .field("boostDown", &speedUp::boostDown)
        .field("boostLeft", &speedUp::boostLeft)
        .field("boostRight", &speedUp::boostRight)
        .field("boostForce2", &speedUp::boostForce2)
        .field("PlayerBody", &speedUp::PlayerBody)
        .field("audioSource", &speedUp::audioSource)
        .field("mainCamera", &speedUp::mainCamera)
        .field("gameManagerScriptHere", &speedUp::gameManagerScriptHere)
        .field("light2D", &speedUp::light2D)
        .field("fadeInDuration", &speedUp::fadeInDuration)
        .field("fadeOutDuration", &speedUp::fadeOutDuration);
    t.operation("TriggerLightEffect", &speedUp::TriggerLightEffect)
        .operation("StopBoost", &speedUp::StopBoost);
}

// The flags add up, so opposite ones cancel and none gives zero. The result is not scaled to
// length one: up with right gives {1, 1}.
platform::Vec2 speedUp::direction() const {
    platform::Vec2 d;
    if (boostUp) d = d + platform::Vec2{0.0f, 1.0f};
    if (boostDown) d = d + platform::Vec2{0.0f, -1.0f};
    if (boostLeft) d = d + platform::Vec2{-1.0f, 0.0f};
    if (boostRight) d = d + platform::Vec2{1.0f, 0.0f};
    return d;
}

void speedUp::onStart() {
    // The lookup goes by object name, while onOverlapBegin compares the tag, which is spelt
    // differently. Both registered references are overwritten here.
    platform::SceneObject* body = scene().find("MainBody");
    PlayerBody = body ? body->getComponent<platform::Body>() : nullptr;
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void speedUp::onOverlapBegin(const platform::Overlap& overlap) {
    if (!overlap.other) return;
    if (overlap.other->compareTag("mainBody")) {
        if (PlayerBody) startRoutine(ApplyBoost(PlayerBody));
    } else if (isPushedThing(*overlap.other)) {
        TriggerLightEffect();
    } else {
        // Anything else leaves before the sound, so only the character and pushed things are
        // heard.
        return;
    }
    StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                  audioSource.get());
}

void speedUp::onOverlapContinue(const platform::Overlap& overlap) {
    if (overlap.other && overlap.otherBody && isPushedThing(*overlap.other))
        ApplyBoost2(*overlap.otherBody);
}

// The Ref is taken by value so that the routine keeps its own copy across frames. It is tested
// again after each wait because the body may be gone by then.
platform::Routine speedUp::ApplyBoost(platform::Ref<platform::Body> rb) {
    TriggerLightEffect();
    const platform::Vec2 d = direction();
    platform::Vec2 boostDirection = d;
    // With no net direction the boost follows the body's present movement; otherwise the body is
    // first turned to the zone's direction at unchanged speed.
    if (d.x * d.x + d.y * d.y < 9.9999994e-11f) {
        boostDirection = unitOf(rb->velocity());
    } else {
        rb->setVelocity(unitOf(d) * rb->speed());
    }

    float elapsedTime = 0.0f;
    while (elapsedTime < boostDuration) {
        if (!rb) co_return;
        rb->addImpulse(boostDirection * boostForce);
        // Capped after each impulse, keeping the heading, so the body never leaves this step
        // faster than maxBoostSpeed.
        if (rb->speed() > maxBoostSpeed) rb->setVelocity(unitOf(rb->velocity()) * maxBoostSpeed);
        elapsedTime += engine().time().deltaTime();
        co_await platform::nextFrame();
    }

    float returnTime = 0.0f;
    if (!rb) co_return;
    const float initialSpeed = rb->speed();
    while (returnTime < returnDuration) {
        if (!rb) co_return;
        const float t = std::clamp(returnTime / returnDuration, 0.0f, 1.0f);
        // Moves in a straight line from the speed at the boost's end: starting at 25, halfway
        // through gives 20. The heading is read afresh each frame, so a bounce during the return
        // is kept.
        const float speed = initialSpeed + t * (cruisingSpeed - initialSpeed);
        rb->setVelocity(unitOf(rb->velocity()) * speed);
        returnTime += engine().time().deltaTime();
        co_await platform::nextFrame();
    }
}

void speedUp::TriggerLightEffect() {
    // Stops a flash still running, since two routines would otherwise both write the intensity.
    stopRoutine(lightEffectHandle);
    lightEffectHandle = startRoutine(LightEffectRoutine());
}

platform::Routine speedUp::LightEffectRoutine() {
    float elapsedTime = 0.0f;
    while (elapsedTime < fadeInDuration) {
        // Time is added before it is used, so the first frame already shows some light. Halfway
        // through the fade the intensity is 11.
        elapsedTime += engine().time().deltaTime();
        if (light2D)
            light2D->setIntensity(std::clamp(elapsedTime / fadeInDuration, 0.0f, 1.0f) * lightPeak);
        co_await platform::nextFrame();
    }
    // Sets the exact peak, also when fadeInDuration is 0 and the loop never runs.
    if (light2D) light2D->setIntensity(lightPeak);
    elapsedTime = 0.0f;
    while (elapsedTime < fadeOutDuration) {
        elapsedTime += engine().time().deltaTime();
        if (light2D)
            light2D->setIntensity(
                lightPeak - std::clamp(elapsedTime / fadeOutDuration, 0.0f, 1.0f) * lightPeak);
        co_await platform::nextFrame();
    }
    if (light2D) light2D->setIntensity(0.0f);
    // The routine drops its own handle at the end, leaving the next trigger nothing finished to
    // stop.
    lightEffectHandle = {};
}

void speedUp::ApplyBoost2(platform::Body& rb) {
    // With no net direction the force is zero, so pushed things pass through unmoved by the zone.
    rb.addForce(direction() * boostForce2 * engine().time().deltaTime());
}

void speedUp::StopBoost() {
    // The light keeps the intensity it had, and its stale handle stops nothing next time.
    stopAllRoutines();
}

bool speedUp::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}
