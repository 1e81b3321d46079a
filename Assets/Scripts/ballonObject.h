#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class Camera;
class DistanceJoint;
class LineRenderer;
class PolygonCollider;
class SceneObject;
class SoundSource;
struct Contact;
}  // namespace platform

class CameraMoving;
class GameManager;
class LionMove;
class ballon_deathZone_Normal;

// A balloon that floats on its buoyancy, tied down by a joint with a lion hanging from it. The
// propeller, a spike, a dragon's horn, a hard hit or a lasting wedge pops it: the burst plays, its
// colliders and shield go, the joint breaks and the lion falls free. A propeller pop also shoves
// the character away and shakes the camera. It never kills.
class ballonObject : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ballonObject>& t);

    bool boomed = false;
    platform::Ref<platform::SceneObject> bodyposition;
    float power = 0.0f;
    platform::Ref<platform::PolygonCollider> polyCol;
    platform::Ref<platform::PolygonCollider> polyColShieldUp;
    platform::Ref<platform::PolygonCollider> polyColShieldDown;
    platform::Ref<platform::Animator> animatorHere;
    platform::Ref<platform::Animator> ShieldAnimatorHere;
    platform::Ref<platform::SceneObject> originalPosition;
    platform::Ref<platform::Body> rb;
    platform::Ref<platform::Body> rb2;
    platform::Ref<platform::Body> MainBodyRB;
    platform::Ref<CameraMoving> CameraMoveScriptHere;
    float force = 0.0f;
    platform::Ref<platform::Animator> ScaredAniHere;
    platform::Ref<platform::DistanceJoint> distanceJoint;
    platform::Ref<platform::SceneObject> connectionPosition;
    platform::Ref<platform::SceneObject> targetPosition;
    platform::Ref<platform::LineRenderer> linerender;
    platform::Ref<LionMove> LionMoveHere;
    platform::Ref<platform::SoundSource> soundeffect;

private:
    float originalBreakForce = 0.0f;

public:
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<ballon_deathZone_Normal> deathZoneScript_normal;
    platform::Ref<platform::PolygonCollider> deathZoneCol;

private:
    bool LionRemovedChecker = false;

public:
    float impactThreshold = 18.0f;

    void BreakJoint();
    void ResetJoint();
    void Ballon_boom();
    void lionRemoved();
    void ResetPosition();

    // Whether the lion has taken itself off the balloon since the last reset.
    bool lionIsRemoved() const { return LionRemovedChecker; }

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const platform::Contact& collision) override;

    bool IsObjectVisible() const;
    float CalculateImpactForce(const platform::Contact& collision) const;
};
