#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Camera;
class SoundSource;
struct Contact;
}  // namespace platform

class GameManager;
class TrainMoving;

// Sits on a train's collider and tells the train what it meets: an iron hit destroys it with the
// destroy animation of the hit's direction (with a burst and a crash), a speed pad speeds it up.
class ColliderEventForwarder : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ColliderEventForwarder>& t);

    platform::Ref<TrainMoving> trainMovingScriptHere;
    std::string particle_Effect;  // template name
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<platform::Camera> mainCamera;

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;
    void onOverlapBegin(const platform::Overlap& overlap) override;

    bool IsObjectVisible() const;
    void SpawnParticleAtContactPoint(platform::Vec2 contactPoint) const;
};
