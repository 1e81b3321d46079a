#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
class Camera;
class Light2D;
class SoundSource;
struct Overlap;
}  // namespace platform

class GameManager;

// A speed boost pad. The character entering it is turned into the pad's direction, pushed hard
// for boostDuration with a speed cap, then eased toward a cruising speed; lions, balloons and
// iron passing through light it up and get a gentle push while they overlap it.
class speedUp : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<speedUp>& t);

    float boostForce = 40.0f;
    float boostDuration = 0.1f;
    float maxBoostSpeed = 30.0f;
    float returnDuration = 0.3f;
    bool boostUp = false;
    bool boostDown = false;
    bool boostLeft = false;
    bool boostRight = false;
    float boostForce2 = 5.0f;
    platform::Ref<platform::Body> PlayerBody;
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<platform::Light2D> light2D;
    float fadeInDuration = 0.15f;
    float fadeOutDuration = 0.8f;
    platform::RoutineHandle lightEffectHandle;

    void TriggerLightEffect();
    void StopBoost();

    // The sum of the unit vectors of the set flags, not normalised: two perpendicular flags give
    // a push √2 as strong, opposite flags cancel.
    platform::Vec2 direction() const;

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;
    void onOverlapContinue(const platform::Overlap& overlap) override;

    platform::Routine ApplyBoost(platform::Ref<platform::Body> rb);
    platform::Routine LightEffectRoutine();
    void ApplyBoost2(platform::Body& rb);
    bool IsObjectVisible() const;
};
