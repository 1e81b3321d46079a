/*
 * Drives a walker whose frame updates, contacts, overlaps and routines share the body's velocity
 * and a few state flags. onFrame sets the walking velocity unless isStucked or isBoosting holds it
 * back. A side contact turns the direction at once, a pad pushing against it after a short delay.
 * A "rotationBody" overlap sets isStucked and starts a fade that ends with a kinematic body and
 * transparent parts. ResetPosition undoes that state and stops the routines, so none of them goes
 * on writing afterwards.
 */
#include "LionMove.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "ballonObject.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "speedUp.h"

void LionMove::describe(platform::ComponentTypeBuilder<LionMove>& t) {
    t.field("moveSpeed", &LionMove::moveSpeed)
        .field("rb", &LionMove::rb)
        .field("animator", &LionMove::animator)
        .field("raycastDistance", &LionMove::raycastDistance)
        .field("groundLayer", &LionMove::groundLayer)
        .field("OriginalPosition", &LionMove::OriginalPosition)
        .field("AnimationStartTime", &LionMove::AnimationStartTime)
        .field("Chained", &LionMove::Chained)
        .field("Released", &LionMove::Released)
        .field("circleCollider", &LionMove::circleCollider)
        .field("isStucked", &LionMove::isStucked)
        .field("eye", &LionMove::eye)
        .field("mouth", &LionMove::mouth)
        .field("nose", &LionMove::nose)
        .field("innerbody", &LionMove::innerbody)
        .field("frame", &LionMove::frame)
        .field("audiosource", &LionMove::audiosource)
        .field("boostCooldown", &LionMove::boostCooldown)
        .field("mainCamera", &LionMove::mainCamera)
        .field("gameManagerScriptHere", &LionMove::gameManagerScriptHere)
        .field("boom_Effect", &LionMove::boom_Effect)
        .field("ballonObjectScriptHere", &LionMove::ballonObjectScriptHere)
        .field("impactThreshold", &LionMove::impactThreshold);
    t.operation("ResetPosition", &LionMove::ResetPosition)
        .operation("StuckInside", &LionMove::StuckInside);
}

void LionMove::SetGameManager(GameManager* gm) {
    gameManagerScriptHere = gm;
}

void LionMove::onStart() {
    if (animator) animator->play("Lion_Face_Animation", 1, AnimationStartTime);
    // Kept because StuckInside sets the scale to zero and ResetPosition has to bring the original
    // back.
    if (rb) gravityScaleDefault = rb->gravityScale();
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audiosource.get());
}

void LionMove::CheckGrounded() {
    const platform::Vec3 p = object().position();
    // The ray runs straight down from the object's position, so raycastDistance must reach past
    // the lion's lower edge; layers outside the groundLayer mask do not count as ground.
    isGrounded =
        platform::PhysicsWorld::of(scene())
            .raycast({p.x, p.y}, {0.0f, -1.0f}, raycastDistance, std::uint32_t(groundLayer))
            .has_value();
}

// Replaces the horizontal speed and keeps the vertical one, so falling goes on undisturbed.
// Callers must have checked rb first.
void LionMove::walk() {
    rb->setVelocity({moveSpeed * moveDirection.x, rb->velocity().y});
}

void LionMove::onFrame() {
    // A stuck lion's velocity belongs to FadeOutAndSlowDown; walking here would undo its slowdown.
    if (isStucked || !rb) return;
    if (Chained && !Released) {
        CheckGrounded();
        if (isBoosting || !isGrounded) return;
        walk();
        return;
    }
    if (Chained) rb->setKinematic(false);
    wasGrounded = isGrounded;
    // Checked before the boost test, so grounded() stays current while a pad carries the lion.
    CheckGrounded();
    if (isBoosting) return;
    if (isGrounded) {
        walk();
        return;
    }
    // An airborne lion that has almost stopped creeps on at a tenth of its walk.
    const platform::Vec2 v = rb->velocity();
    // With moveSpeed 2, a speed below about 0.22 gets a sideways velocity of 0.2; the vertical
    // part is kept.
    if (v.length() < moveSpeed / 9.0f) rb->setVelocity({moveSpeed * moveDirection.x / 10.0f, v.y});
}

void LionMove::onContactBegin(const platform::Contact& collision) {
    if (collision.points.empty()) return;
    const platform::Vec2 p = collision.points.front().point;
    // Sound and particles depend on the force alone, so this comes before the tag test: a hard hit
    // on an object that does not turn the lion still gets them.
    if (CalculateImpactForce(collision) >= impactThreshold) {
        StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                      audiosource.get());
        SpawnParticleAtContactPoint(p);
    }
    if (!collision.other) return;
    const platform::SceneObject& o = *collision.other;
    if (!(o.compareTag("wall") || o.compareTag("lion") || o.compareTag("rock") ||
          o.compareTag("wood") || o.compareTag("iron") || o.compareTag("spike") ||
          o.compareTag("wall2")))
        return;
    for (const platform::ContactPoint& point : collision.points) {
        // Floors, ceilings and a lion landed on from above do not turn it; a side hit does.
        if (std::fabs(point.normal.x) > std::fabs(point.normal.y)) {
            // One turn per contact: two side points handled in turn would flip the lion twice and
            // leave it heading into the obstacle.
            FlipDirection();
            return;
        }
    }
}

void LionMove::FlipDirection() {
    moveDirection = -moveDirection;
    if (rb) walk();
    if (animator) {
        const float t = animator->currentState(0).normalizedTime;
        // fmod drops the finished loops and keeps the phase: a normalized time of 3.4 restarts the
        // clip at 0.4.
        animator->play("Lion_Rotation_Animation", 0, std::fmod(t, 1.0f));
        // Read before isReversed is toggled below: the first turn after a reset finds it false and
        // sets -1, the next one sets 1.
        animator->setFloat("direction", isReversed ? 1.0f : -1.0f);
    }
    isReversed = !isReversed;
}

// Takes the lion out of play until ResetPosition. Released is set so that a chained lion counts as
// let go, and a fade already running is stopped first, so two routines never write the same
// velocity and colours.
void LionMove::StuckInside() {
    isStucked = true;
    Released = true;
    if (circleCollider) circleCollider->setEnabled(false);
    if (rb) rb->setGravityScale(0.0f);
    if (fadeHandle) stopRoutine(fadeHandle);
    fadeHandle = startRoutine(FadeOutAndSlowDown());
}

int LionMove::padPush(const speedUp& pad) {
    int h = 0;
    if (pad.boostRight) h += 1;
    if (pad.boostLeft) h -= 1;
    return h;
}

void LionMove::onOverlapBegin(const platform::Overlap& overlap) {
    if (!overlap.other) return;
    const platform::SceneObject& c = *overlap.other;
    if (c.compareTag("rotationBody") && !isStucked) {
        if (ballonObjectScriptHere) ballonObjectScriptHere->lionRemoved();
        StuckInside();
        return;
    }
    if (!c.compareTag("boost")) return;
    speedUp* pad = c.getComponent<speedUp>();
    if (!pad) return;
    const int h = padPush(*pad);
    if (h == 0) return;
    // A pad pushing right gives 1, which equals -moveDirection.x for a lion walking left (-1), so
    // that lion turns. The exact comparison works because the direction is only ever 1 or -1.
    if (float(h) == -moveDirection.x) {
        if (flipwaiting) stopRoutine(flipwaiting);
        flipwaiting = startRoutine(waitingTime());
    }
    // A second pad restarts the full boostCooldown; the earlier routine left running would clear
    // isBoosting too soon.
    if (boostwaiting) stopRoutine(boostwaiting);
    boostwaiting = startRoutine(HandleBoostEffect(rb.get(), pad));
}

// Returns the lion to its starting state from any point of a walk, boost or fade. The direction,
// isReversed and the animator's "direction" are reset together, since FlipDirection relies on them
// agreeing.
void LionMove::ResetPosition() {
    if (OriginalPosition) object().setPosition(OriginalPosition->position());
    if (rb) rb->setVelocity({0.0f, 0.0f});
    // Cleared here because a boost routine stopped below never reaches its own clearing of the
    // flag, and onFrame would then not walk.
    isBoosting = false;
    isReversed = false;
    moveDirection = {1.0f, 0.0f};
    if (animator) {
        animator->setFloat("direction", 1.0f);
        animator->play("Lion_Rotation_Animation", 0, 0.0f);
    }
    if (Chained) Released = false;
    if (rb) rb->setKinematic(false);
    // The fade must stop before gravity and alpha are restored, or its next frame would overwrite
    // them.
    if (fadeHandle) stopRoutine(fadeHandle);
    fadeHandle = {};
    if (flipwaiting) stopRoutine(flipwaiting);
    if (boostwaiting) stopRoutine(boostwaiting);
    isStucked = false;
    if (circleCollider) circleCollider->setEnabled(true);
    if (rb) rb->setGravityScale(gravityScaleDefault);
    for (platform::Sprite* part :
         {eye.get(), mouth.get(), nose.get(), innerbody.get(), frame.get()}) {
        if (!part) continue;
        platform::Color c = part->color();
        c.a = 1.0f;
        part->setColor(c);
    }
}

float LionMove::CalculateImpactForce(const platform::Contact& collision) const {
    return StageObject::ImpactForce(collision);
}

void LionMove::SpawnParticleAtContactPoint(platform::Vec2 contactPoint) {
    StageObject::SpawnParticle(*this, boom_Effect, contactPoint);
}

bool LionMove::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}

// Only holds isBoosting for boostCooldown seconds, during which onFrame leaves the velocity alone;
// it applies no push itself.
platform::Routine LionMove::HandleBoostEffect(platform::Body*, platform::Component*) {
    isBoosting = true;
    co_await platform::seconds(boostCooldown);
    isBoosting = false;
    boostwaiting = {};
}

platform::Routine LionMove::waitingTime() {
    co_await platform::seconds(0.06);
    flipwaiting = {};
    FlipDirection();
}

// Fades and brakes in step, from the velocity and eye colour read at the start. With fadeDuration
// 0.08, an elapsed time of 0.06 gives t = 0.75, so a quarter of the speed and alpha remains.
platform::Routine LionMove::FadeOutAndSlowDown() {
    float elapsedTime = 0.0f;
    const platform::Vec2 initialVelocity = rb ? rb->velocity() : platform::Vec2{};
    const platform::Color initialEyeColor = eye ? eye->color() : platform::Color{1, 1, 1, 1};
    platform::Sprite* const parts[] = {eye.get(), mouth.get(), nose.get(), innerbody.get(),
                                       frame.get()};
    while (elapsedTime < fadeDuration) {
        const float t = std::clamp(elapsedTime / fadeDuration, 0.0f, 1.0f);
        if (rb) rb->setVelocity(initialVelocity * (1.0f - t));
        for (platform::Sprite* part : parts)
            if (part)
                part->setColor({initialEyeColor.r, initialEyeColor.g, initialEyeColor.b, 1.0f - t});
        elapsedTime += engine().time().deltaTime();
        co_await platform::nextFrame();
    }
    // The loop ends before t reaches 1, so the last step to zero is made here. The kinematic body
    // then stays put until ResetPosition makes it dynamic again.
    if (rb) {
        rb->setVelocity({0.0f, 0.0f});
        rb->setKinematic(true);
    }
    if (animator) animator->setFloat("direction", 0.0f);
    const platform::Color faded{initialEyeColor.r, initialEyeColor.g, initialEyeColor.b, 0.0f};
    // The eye comes first because the other parts copy its colour below.
    if (eye) eye->setColor(faded);
    for (platform::Sprite* part : {mouth.get(), nose.get(), innerbody.get(), frame.get()})
        if (part) part->setColor(eye ? eye->color() : faded);
    fadeHandle = {};
}
