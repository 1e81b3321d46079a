#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

class speedUp;

namespace platform {
class Animator;
class Body;
class Camera;
class CircleCollider;
class SceneObject;
class SoundSource;
class Sprite;
struct Contact;
struct Overlap;
}  // namespace platform

class GameManager;
class ballonObject;

// A lion walks left or right at moveSpeed while it stands on ground and turns back when it runs
// into a wall, a rock, wood, iron, a spike or another lion from the side. A speed pad carries it
// for a while (and turns it to the pad's way); a rotating object's body catches it, and it fades
// out there. A chained lion hangs from its balloon and walks only while its feet find ground.
class LionMove : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LionMove>& t);

    float moveSpeed = 2.0f;
    platform::Ref<platform::Body> rb;

private:
    platform::Vec2 moveDirection{1.0f, 0.0f};

public:
    platform::Ref<platform::Animator> animator;

private:
    bool isReversed = false;

public:
    float raycastDistance = 0.0f;

private:
    bool isGrounded = false;

public:
    int groundLayer = 0;  // layer bit mask
    platform::Ref<platform::SceneObject> OriginalPosition;
    float AnimationStartTime = 0.0f;
    bool Chained = false;
    bool Released = false;
    platform::Ref<platform::CircleCollider> circleCollider;
    bool isStucked = false;
    platform::Ref<platform::Sprite> eye;
    platform::Ref<platform::Sprite> mouth;
    platform::Ref<platform::Sprite> nose;
    platform::Ref<platform::Sprite> innerbody;
    platform::Ref<platform::Sprite> frame;
    platform::Ref<platform::SoundSource> audiosource;

private:
    float fadeDuration = 0.08f;
    float gravityScaleDefault = 0.0f;
    platform::RoutineHandle fadeHandle;
    bool wasGrounded = false;
    bool isBoosting = false;

public:
    float boostCooldown = 0.8f;
    platform::Ref<platform::Camera> mainCamera;

private:
    platform::RoutineHandle boostwaiting;
    platform::RoutineHandle flipwaiting;

public:
    platform::Ref<GameManager> gameManagerScriptHere;
    std::string boom_Effect;  // particle template name
    platform::Ref<ballonObject> ballonObjectScriptHere;
    float impactThreshold = 5.0f;

    void SetGameManager(GameManager* gm);
    void ResetPosition();
    void StuckInside();

    // The walking direction's x: 1 walking right, -1 walking left.
    float walkDirection() const { return moveDirection.x; }
    // A pad's effect lasts: the lion leaves its velocity to the pad.
    bool boosting() const { return isBoosting; }
    bool grounded() const { return isGrounded; }

private:
    void onStart() override;
    void onFrame() override;
    void onContactBegin(const platform::Contact& collision) override;
    void onOverlapBegin(const platform::Overlap& overlap) override;

    void CheckGrounded();
    void FlipDirection();
    float CalculateImpactForce(const platform::Contact& collision) const;
    void SpawnParticleAtContactPoint(platform::Vec2 contactPoint);
    bool IsObjectVisible() const;
    void walk();
    // The pad's left or right push: +1, -1, or 0 for none or both.
    static int padPush(const speedUp& pad);

    platform::Routine HandleBoostEffect(platform::Body* rb, platform::Component* boost);
    platform::Routine waitingTime();
    platform::Routine FadeOutAndSlowDown();
};
