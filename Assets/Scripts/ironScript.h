#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
class SceneObject;
class SoundSource;
struct Contact;
}  // namespace platform

class CameraMoving;
class GameManager;

// An iron block: a heavy body that throws sparks, shakes the camera hard and clangs when it hits
// a wall hard enough, at most once per cooldown. The stage reset puts it back on its marker,
// stopped (its turn is left as it is).
class ironScript : public platform::Component {
public:
    ironScript();
    static void describe(platform::ComponentTypeBuilder<ironScript>& t);

    float impactThreshold = 3.0f;
    float cooldownTime = 0.5f;
    platform::Ref<platform::SceneObject> OriginalPosition;
    platform::Ref<platform::SceneObject> BodyPosition;
    platform::Ref<platform::Body> rb;
    platform::Ref<CameraMoving> cameraScript;
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<GameManager> gameManagerScriptHere;
    std::string col_Effect_1;
    std::string col_Effect_2;

private:
    bool canTriggerEffect = true;

public:
    void ResetPosition();

    // False while the block cools down after an effect.
    bool ready() const { return canTriggerEffect; }

private:
    void onCreate() override;
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;

    float CalculateImpactForce(const platform::Contact& collision) const;
    void SpawnParticleAtContactPoint(platform::Vec2 contactPoint);
    void TriggerEffect();
    platform::Routine StartCooldown();
};
