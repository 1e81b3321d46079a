#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
class Camera;
class SoundSource;
struct Contact;
}  // namespace platform

class GameManager;
class ballonObject;
class ballonObject_Iron;

// A balloon's shield against trains: while its balloon floats, a train running into the shield
// shoves a body away from the point hit, with a thump and a burst there.
class ShieldTrainEffect : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ShieldTrainEffect>& t);

    platform::Ref<ballonObject> ballonObjectScriptHere;
    platform::Ref<ballonObject_Iron> ballonIronObectScriptHere;
    platform::Ref<platform::Body> rb;
    float force = 0.0f;
    std::string particle_Effect;  // template name
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;

    bool balloonFloats() const;
    bool IsObjectVisible() const;
    void SpawnParticleAtContactPoint(platform::Vec2 contactPoint) const;
};
