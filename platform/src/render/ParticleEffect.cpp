/*
 * Simulates and draws a particle effect that starts with a burst and goes on at a steady rate.
 * play() resets the emission clock and spawns the burst, onFrame() ages and moves the live
 * particles before it emits new ones, and draw() derives size and colour from each particle's age.
 * Two flags carry the state: emitting_ says that new particles still come, playing_ that onFrame()
 * still has work.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/core/Angles.h"
#include "platform/render/Painter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

constexpr float gravityAcceleration = 9.81f;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEffect::describe(ComponentTypeBuilder<ParticleEffect>& t) {
    t.field("sprite", &ParticleEffect::sprite_)
        .field("playOnStart", &ParticleEffect::playOnStart_)
        .field("looping", &ParticleEffect::looping_)
        .field("duration", &ParticleEffect::duration_)
        .field("rate", &ParticleEffect::rate_)
        .field("burst", &ParticleEffect::burst_)
        .field("lifetime", &ParticleEffect::lifetime_)
        .field("speed", &ParticleEffect::speed_)
        .field("speedVariation", &ParticleEffect::speedVariation_)
        .field("direction", &ParticleEffect::direction_)
        .field("spread", &ParticleEffect::spread_)
        .field("gravity", &ParticleEffect::gravity_)
        .field("startColor", &ParticleEffect::startColor_)
        .field("endColor", &ParticleEffect::endColor_)
        .field("startSize", &ParticleEffect::startSize_)
        .field("endSize", &ParticleEffect::endSize_)
        .field("maxParticles", &ParticleEffect::maxParticles_)
        .field("destroyWhenDone", &ParticleEffect::destroyWhenDone_);
    describeDrawOrder(t);
    t.operation("play", &ParticleEffect::play).operation("stop", &ParticleEffect::stop);
}

void ParticleEffect::play() {
    // A negative maximum is raised to 0 first, since the cast to an unsigned size would make it
    // huge. Particles left from an earlier run are not removed and count towards the maximum.
    particles_.reserve(std::size_t(std::max(maxParticles_, 0)));
    playing_ = true;
    emitting_ = true;
    emitTime_ = 0.0f;
    emitCredit_ = 0.0f;
    emit(burst_);
}

void ParticleEffect::stop() {
    emitting_ = false;
    // Live particles finish their lives: playing_ stays set until onFrame() finds none left.
    if (particles_.empty()) playing_ = false;
}

void ParticleEffect::clear() {
    emitting_ = false;
    playing_ = false;
    particles_.clear();
}

void ParticleEffect::onStart() {
    if (playOnStart_) play();
}

void ParticleEffect::emit(int count) {
    Random& random = engine().random();
    // The origin is a world position copied into each particle, so particles already out do not
    // follow the object when it moves.
    Vec2 origin = object().position().xy();
    float base = direction_ + object().rotation();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles_; ++i) {
        // The spread is the full angle of the fan in degrees: base 90 with spread 40 gives angles
        // from 70 to 110.
        float angle = degreesToRadians(base + random.range(-0.5f, 0.5f) * spread_);
        float speed = speed_ * (1.0f - std::clamp(speedVariation_, 0.0f, 1.0f) * random.value());
        particles_.push_back({origin, Vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f});
    }
}

void ParticleEffect::onFrame() {
    if (!playing_) return;
    float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;

    Vec2 fall{0.0f, -gravityAcceleration * gravity_ * dt};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // The last particle moves into the freed slot and has not been aged yet this frame, so the
        // index stays put and the slot is looked at again.
        if (p.age >= lifetime_) {
            // Order does not matter for look-alike particles; swapping keeps it cheap.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // The velocity changes before the position, so this frame's fall already counts in this
        // frame's movement.
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }

    if (emitting_) {
        float from = emitTime_;
        emitTime_ += dt;
        // A one-shot effect earns particles only for the part of the frame inside its duration:
        // going from 0.9 s by 0.2 s with a duration of 1 s counts 0.1 s.
        float emitEnd = looping_ ? emitTime_ : std::min(emitTime_, duration_);
        emitCredit_ += std::max(emitEnd - from, 0.0f) * std::max(rate_, 0.0f);
        // The fraction is carried over so that low rates still emit. At 50 per second and 0.016 s
        // a frame the credit is 0.8, which emits none, then 1.6, which emits one and leaves 0.6.
        int count = int(emitCredit_);
        emitCredit_ -= float(count);
        emit(count);
        if (!looping_ && emitTime_ >= duration_) emitting_ = false;
    }

    // This comes after the emission, so particles born in the last emitting frame still keep the
    // effect playing.
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        if (destroyWhenDone_) scene().destroy(object());
    }
}

void ParticleEffect::prepare(Painter& painter) {
    if (sprite_.empty()) return;
    // A particle grows or shrinks from its start size to its end size; sizes between are drawn
    // stretched from the nearer of the two until they stay long enough to be made.
    ArtQuad quad;
    quad.art = sprite_;
    quad.centre = object().position().xy();
    for (float size : {startSize_, endSize_}) {
        if (size <= 0.0f) continue;
        quad.size = {size, size};
        painter.drawArt(quad);
    }
}

void ParticleEffect::draw(Painter& painter) {
    if (particles_.empty() || sprite_.empty()) return;
    ArtQuad quad;
    quad.art = sprite_;
    // Keeps the division below from being by zero when the lifetime is zero or less.
    float life = std::max(lifetime_, 1e-6f);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / life, 0.0f, 1.0f);
        float size = startSize_ + (endSize_ - startSize_) * t;
        // The whole size serves as the radius, more than the half diagonal of the square (about
        // 0.71 of the size), so no corner is cut off at the screen's edge.
        if (size <= 0.0f || !painter.view().mayShow(p.position, size)) continue;
        quad.centre = p.position;
        quad.size = {size, size};
        quad.color = mix(startColor_, endColor_, t);
        if (quad.color.a <= 0.0f) continue;
        painter.drawArt(quad);
    }
}

}  // namespace platform
