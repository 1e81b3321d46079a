#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/physics/Contact.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class SceneObject;
class SoundSource;
}  // namespace platform

class CameraMoving;
class GameManager;

// Makes the propeller's knocks lively: a push away from the point hit, sparks, a crash sound, the
// scared face and a camera shake, scaled by what was hit. Wood and spikes answer once on touch;
// walls and the heavy things answer again every stayCheckInterval while the touch lasts.
class Propeller : public platform::Component {
public:
    static constexpr float stayCheckInterval = 0.06f;

    static void describe(platform::ComponentTypeBuilder<Propeller>& t);

private:
    platform::Ref<platform::Body> rb;

public:
    platform::Ref<platform::SceneObject> MainBody;
    float force = 0.0f;
    std::string particleEffectTemplate;  // template names
    std::string GlowTemplate2;
    std::vector<std::string> Crash_Sound;  // clip names
    platform::Ref<platform::SoundSource> Propeller_Audio_Source;
    platform::Ref<platform::SoundSource> SpinSouce;
    float Volume = 0.0f;
    platform::Ref<platform::Animator> ScaredAniHere;
    platform::Ref<CameraMoving> cameraMoveScriptHere;
    platform::Ref<GameManager> gameManagerScriptHere;

    platform::Routine StayCheckRoutine();

private:
    // What a lasting contact keeps of itself between answers: the contact's own record is only
    // valid during its callback.
    struct ContactRecord {
        platform::Ref<platform::SceneObject> other;
        std::vector<platform::ContactPoint> points;
    };

    void onStart() override;
    void onContactBegin(const platform::Contact& contact) override;
    void onContactContinue(const platform::Contact& contact) override;
    void onContactEnd(const platform::Contact& contact) override;

    void HandleCollision(const ContactRecord& collision);
    void HandleWallCollision(platform::Vec2 collisionPoint, platform::Vec2 normal);
    void HandleLionCollision(platform::Vec2 collisionPoint, platform::Vec2 normal);
    void HandleWall2Collision(platform::Vec2 collisionPoint, platform::Vec2 normal);
    void SpawnParticles(platform::Vec2 collisionPoint, platform::Vec2 normal);
    void PlayCrashSound();

    void pushAway(platform::Vec2 collisionPoint, float k);
    void answerLasting(platform::Vec2 collisionPoint, platform::Vec2 normal, float k,
                       void (CameraMoving::*shake)());

    bool isColliding = false;
    std::optional<ContactRecord> currentCollision;
};
