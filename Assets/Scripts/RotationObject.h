#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class CircleCollider;
class ParticleEffect;
class PolygonCollider;
class SoundSource;
struct Overlap;
}  // namespace platform

class RotationStopZone;

// A rotating monster whose spin is all in its animation: idle on its round shape until a lion
// walks in, then spinning on its spiky shape. A self-starting one spins from the stage's start
// and keeps its round shape until a lion touches it.
class RotationObject : public platform::Component {
public:
    RotationObject();
    static void describe(platform::ComponentTypeBuilder<RotationObject>& t);

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::CircleCollider> circleCollider;
    platform::Ref<platform::PolygonCollider> polygonCollider;
    platform::Ref<platform::ParticleEffect> particle;
    platform::Ref<platform::SoundSource> audioSource;
    float RotationSpeed = 0.0f;
    platform::Ref<RotationStopZone> stopCounter;
    bool StartRotation = false;
    float offset = 0.0f;

    void innerAnimation();
    void ResetPosition();

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;
};
