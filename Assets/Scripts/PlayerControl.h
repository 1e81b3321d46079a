#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class Camera;
class CircleCollider;
class ParticleEffect;
class PolygonCollider;
class SceneObject;
class SoundSource;
class Sprite;
class UiImage;
class UiRect;
}  // namespace platform

class Clear;
class GameManager;
class GameOverZone;
class StartLine;

// The flying character's controller: fingers (or, in tilt mode, the phone's roll) become forces,
// lean and facing; it also owns the character's death. The stage holds it switched off until the
// camera's opening has shown the goal.
class PlayerControl : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<PlayerControl>& t);

    int Deg_Range_Setting = 0;
    // Applied in each physics step while the lift finger is down.
    float upwardForce = 0.0f;
    float moveSpeed = 0.0f;
    // Multiplied by a smoothed factor from -1 to 1, while moveSpeed is applied in full at once.
    float airSpeed = 0.0f;
    float maxSpeed = 0.0f;
    // Degrees; steerInAir uses the absolute value as the bound on both sides.
    float maxTiltAngle = 25.0f;
    // Share of the remaining lean closed per physics step, clamped to 0 to 1; airRotationSpeed
    // does the same for the air speed factor, not for a rotation.
    float rotationSpeed = 1.0f;
    float airRotationSpeed = 1.0f;
    bool isRightHanded = true;
    platform::Ref<platform::Sprite> MainBody;
    platform::Ref<platform::Sprite> Eye;
    platform::Ref<platform::SceneObject> Logo;
    platform::Ref<platform::Sprite> Linear;
    platform::Ref<platform::Sprite> Light;
    platform::Ref<platform::Sprite> Text;
    int groundLayer = 0;  // layer bit mask
    // Must reach from the object's position past the character's underside, or the ground is not
    // found.
    float raycastDistance = 0.0f;
    platform::Ref<platform::UiRect> leftStickPanel;
    platform::Ref<platform::UiRect> leftStickPole;
    platform::Ref<platform::UiRect> rightStickPanel;
    float deadZone = 0.0f;       // screen pixels
    float joystickLimit = 0.0f;  // canvas units of the stick's base
    platform::Ref<Clear> ClearScripthere;
    platform::Ref<platform::ParticleEffect> GameOverParticle_1;
    platform::Ref<platform::ParticleEffect> GameOverParticle_2;
    platform::Ref<platform::ParticleEffect> ElectricParticle;
    platform::Ref<StartLine> StartLineScripthere;
    platform::Ref<GameManager> GameManagerScriptHere;
    platform::Ref<GameOverZone> GameOverZoneScriptHere;
    platform::Ref<platform::UiImage> pauseImage_3;
    platform::Ref<platform::Animator> CharacterAnimation;
    platform::Ref<platform::Animator> GameOverAnimation;
    platform::Ref<platform::PolygonCollider> PropellerCollider;
    platform::Ref<platform::CircleCollider> BodyCollider;
    platform::Ref<platform::SceneObject> particlePosition;
    platform::Ref<platform::SoundSource> audioSource;

    void Dead();
    // Started by Dead, which keeps the handle; started elsewhere, it would reset the game without
    // the death steps.
    platform::Routine WaitforDead();
    void GameOverParticleSystem();

    // The device's roll from upright, in degrees, as tilt mode reads it from the accelerometer
    // (before the player's calibration is taken off).
    static float DeviceRoll(platform::Vec3 acceleration);

    // Deaths that took effect since the scene loaded (a run figure, not save data).
    int deaths() const { return deathCount_; }
    // As the last ground probe found it.
    bool grounded() const { return isGrounded; }
    // The fingers holding the stick and the lift; -1 for none.
    int stickFinger() const { return leftTouchId; }
    int liftFinger() const { return rightTouchId; }
    // Whether the stick is on the right half, as the player's preference set it when enabled.
    bool stickOnRight() const { return leftHanded_; }

private:
    void onCreate() override;
    void onEnable() override;
    void resumeFirstTryBeat();
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void HandleTouches();
    void HandleTouchBegan(const platform::Touch& touch);
    void HandleTouchMoved(const platform::Touch& touch);
    void HandleTouchEnded(const platform::Touch& touch);
    void noteUnseenEnds();
    void releaseLostFingers();
    void CheckGrounded();
    float GetTiltAngle() const;
    static float AdjustTiltAngle(float angle);

    bool stickMode() const;
    // The player's choices for the on-screen controls: which half holds the stick, their size
    // (and with it the knob's travel) and their opacity, against the scene's own values.
    void applyControlOptions();
    bool onStickSide(platform::Vec2 screen) const;
    // The stick and the marker are left off the screen while a gamepad holds them.
    bool overlayShown() const;
    void releaseLeftStick();
    void releaseLift();
    void steerInAir(float targetFactor, float targetAngle);
    void steerByTilt();
    void steerByStick();
    void faceRight(bool right);
    void blendUpright(float factor);
    int movePossible() const;

    int leftTouchId = -1;
    int rightTouchId = -1;
    bool leftEndUnseen = false;
    bool rightEndUnseen = false;
    platform::Ref<platform::Camera> mainCamera;
    bool isGrounded = true;
    platform::Ref<platform::Body> rb;
    float screenMiddle = 0.0f;
    float currentAirSpeed = 0.0f;
    float currentTiltX = 0.0f;
    platform::Vec2 leftOriginalPosition;
    platform::Vec2 leftTouchStartPosition;
    bool isLeftDragging = false;
    platform::Vec2 rightOriginalPosition;
    platform::Vec2 rightTouchStartPosition;
    bool isRightDragging = false;
    bool rightTouchChecker = false;
    bool leftTouchChecker = false;
    int moveOn = 0;
    int sensitivity = 0;
    platform::Vec2 direction;
    platform::Vec2 realDistance;
    float Calcu_cache = 0.0f;
    float raycastTimer = 0.0f;
    float raycastInterval = 0.1f;
    platform::RoutineHandle deathHandle;
    int deathCount_ = 0;
    bool leftHanded_ = false;
    float tiltLevel_ = 0.0f;  // the roll the player calibrated as level
    bool designTaken_ = false;
    platform::Vec2 baseSize_, knobSize_, markerSize_;
    float baseAlpha_ = 1.0f, knobAlpha_ = 1.0f, markerAlpha_ = 1.0f;
    float designedLimit_ = 0.0f;
    std::int64_t createdFrame_ = 0;
    // Frames from the scene's start to the controller's first set-up; -1 before it.
    std::int64_t framesBeforeControl_ = -1;
};
