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
class ballon_deathZone_iron;

// The iron balloon: pops like the normal one, but what hangs from it (an iron block, say) is tied
// only by the joint, so a pop lets it drop and knows nothing else of it.
class ballonObject_Iron : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ballonObject_Iron>& t);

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
    platform::Ref<platform::SoundSource> soundeffect;

private:
    float originalBreakForce = 0.0f;

public:
    platform::Ref<platform::Camera> mainCamera;
    float impactThreshold = 18.0f;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<ballon_deathZone_iron> deathZoneScript_iron;
    platform::Ref<platform::PolygonCollider> deathZoneCol;

    void BreakJoint();
    void ResetJoint();
    void Ballon_boom();
    void ResetPosition();

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const platform::Contact& collision) override;

    // The normal balloon's pop look, with the string gone as well.
    void popVisuals();
    bool IsObjectVisible() const;
    float CalculateImpactForce(const platform::Contact& collision) const;
};
