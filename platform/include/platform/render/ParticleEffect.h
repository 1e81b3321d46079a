#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/render/Drawable.h"

namespace platform {

// A burst or stream of small pieces of art that fly out of their object, fall with gravity,
// change colour and size over their life and vanish. Particles live in world space: they stay
// where they are when the object moves. Random numbers come from engine.random(), so a run with
// the same seed is the same. Simulated in onFrame on scaled time (a paused game freezes them).
//
// Scene fields: "sprite" (art; default "ParticleDot"), "playOnStart" (bool, default true),
// "looping" (bool), "duration" (seconds of emission; default 1), "rate" (particles per second),
// "burst" (particles at once when play starts), "lifetime" (seconds), "speed" (m/s),
// "speedVariation" (0..1: a particle's speed is speed × (1 − variation × a random 0..1)),
// "direction" (degrees, counter-clockwise from the object's x axis; default 90, up), "spread"
// (degrees of the cone around it; default 360), "gravity" (multiplies (0, −9.81) m/s²),
// "startColor", "endColor" (Color at birth and at death), "startSize", "endSize" (metres),
// "maxParticles" (int; default 100), "destroyWhenDone" (bool: once played and over, the effect
// destroys its object — for template copies placed where something happened), "sortingLayer",
// "orderInLayer" (see Drawable).
//
// Operations: "play", "stop".
class ParticleEffect : public Drawable {
public:
    static void describe(ComponentTypeBuilder<ParticleEffect>& t);

    // Starts emitting from the beginning (the burst, then the rate); particles still alive stay.
    void play();
    // Stops emitting; the particles alive live out their lifetime.
    void stop();
    // Stops emitting and removes every particle at once.
    void clear();
    // From play() until emission has ended and the last particle is gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }

    bool looping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    float rate() const { return rate_; }
    void setRate(float perSecond) { rate_ = perSecond; }
    int burst() const { return burst_; }
    void setBurst(int count) { burst_ = count; }
    float lifetime() const { return lifetime_; }
    void setLifetime(float seconds) { lifetime_ = seconds; }
    bool destroyWhenDone() const { return destroyWhenDone_; }
    void setDestroyWhenDone(bool destroy) { destroyWhenDone_ = destroy; }

    struct Particle {
        Vec2 position;  // metres, world
        Vec2 velocity;  // m/s
        float age = 0.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;

private:
    void onStart() override;
    void onFrame() override;
    void emit(int count);

    std::string sprite_ = "ParticleDot";
    bool playOnStart_ = true;
    bool looping_ = false;
    float duration_ = 1.0f;
    float rate_ = 10.0f;
    int burst_ = 0;
    float lifetime_ = 1.0f;
    float speed_ = 2.0f;
    float speedVariation_ = 0.5f;
    float direction_ = 90.0f;
    float spread_ = 360.0f;
    float gravity_ = 0.0f;
    Color startColor_;
    Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize_ = 0.2f;
    float endSize_ = 0.05f;
    int maxParticles_ = 100;
    bool destroyWhenDone_ = false;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float emitTime_ = 0.0f;    // seconds since play
    float emitCredit_ = 0.0f;  // fractional particles owed by the rate
};

}  // namespace platform
