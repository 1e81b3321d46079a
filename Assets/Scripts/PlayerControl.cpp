/*
 * Turns held fingers or the device's roll into forces, lean and facing for a physics body, and
 * runs the character's death. Frames note ended touches, probe for ground on a timer, upright the
 * body and cap its speed. Physics steps settle the fingers first, because the touch handlers set
 * the moveOn, realDistance and rightTouchChecker that the forces then read. isGrounded, as the
 * last probe left it, chooses between walking and air steering. Dead cuts movement through
 * MovePossible and starts the routine that resets the game.
 */
#include "PlayerControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "PlayerControlShared.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Angles.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace {

// The defaults stand in when no DataManager is live, so callers need no null test. A changed
// setting shows at the next call.
const DataSetting& record() {
    static const DataSetting defaults;
    DataManager* data = DataManager::Instance();
    return data ? data->dataSetting : defaults;
}

// The normalised linear blend of two rotations about the view axis, as half-angle rotors taking
// the shorter way round.
float blendRotation(float fromDegrees, float toDegrees, float t) {
    float a = platform::degreesToRadians(fromDegrees) * 0.5f;
    float b = platform::degreesToRadians(toDegrees) * 0.5f;
    float aw = std::cos(a), az = std::sin(a);
    float bw = std::cos(b), bz = std::sin(b);
    // A rotor and its negative are the same rotation; a negative dot product means the blend would
    // go the long way. From 350 to 0 degrees at 0.5 the flip gives 355, where without it the
    // result would be 175.
    if (aw * bw + az * bz < 0.0f) {
        bw = -bw;
        bz = -bz;
    }
    float w = aw + (bw - aw) * t;
    float z = az + (bz - az) * t;
    return platform::radiansToDegrees(2.0f * std::atan2(z, w));
}

}  // namespace

using PlayerControlShared::show;

void PlayerControl::describe(platform::ComponentTypeBuilder<PlayerControl>& t) {
    t.field("Deg_Range_Setting", &PlayerControl::Deg_Range_Setting)
        .field("upwardForce", &PlayerControl::upwardForce)
        .field("moveSpeed", &PlayerControl::moveSpeed)
        .field("airSpeed", &PlayerControl::airSpeed)
        .field("maxSpeed", &PlayerControl::maxSpeed)
        .field("maxTiltAngle", &PlayerControl::maxTiltAngle)
        .field("rotationSpeed", &PlayerControl::rotationSpeed)
        .field("airRotationSpeed", &PlayerControl::airRotationSpeed)
        .field("isRightHanded", &PlayerControl::isRightHanded)
        .field("MainBody", &PlayerControl::MainBody)
        .field("Eye", &PlayerControl::Eye)
        .field("Logo", &PlayerControl::Logo)
        .field("Linear", &PlayerControl::Linear)
        .field("Light", &PlayerControl::Light)
        .field("Text", &PlayerControl::Text)
        .field("groundLayer", &PlayerControl::groundLayer)
        .field("raycastDistance", &PlayerControl::raycastDistance)
        .field("leftStickPanel", &PlayerControl::leftStickPanel)
        .field("leftStickPole", &PlayerControl::leftStickPole)
        .field("rightStickPanel", &PlayerControl::rightStickPanel)
        .field("deadZone", &PlayerControl::deadZone)
        .field("joystickLimit", &PlayerControl::joystickLimit)
        .field("ClearScripthere", &PlayerControl::ClearScripthere)
        .field("GameOverParticle_1", &PlayerControl::GameOverParticle_1)
        .field("GameOverParticle_2", &PlayerControl::GameOverParticle_2)
        .field("ElectricParticle", &PlayerControl::ElectricParticle)
        .field("StartLineScripthere", &PlayerControl::StartLineScripthere)
        .field("GameManagerScriptHere", &PlayerControl::GameManagerScriptHere)
        .field("GameOverZoneScriptHere", &PlayerControl::GameOverZoneScriptHere)
        .field("pauseImage_3", &PlayerControl::pauseImage_3)
        .field("CharacterAnimation", &PlayerControl::CharacterAnimation)
        .field("GameOverAnimation", &PlayerControl::GameOverAnimation)
        .field("PropellerCollider", &PlayerControl::PropellerCollider)
        .field("BodyCollider", &PlayerControl::BodyCollider)
        .field("particlePosition", &PlayerControl::particlePosition)
        .field("audioSource", &PlayerControl::audioSource);
    t.operation("Dead", &PlayerControl::Dead)
        .operation("GameOverParticleSystem", &PlayerControl::GameOverParticleSystem);
}

void PlayerControl::onEnable() {
    mainCamera = platform::Camera::findMain(scene());
    rb = object().getComponent<platform::Body>();
    moveOn = 0;
    if (leftStickPole) leftOriginalPosition = leftStickPole->offset();
    if (rightStickPanel) rightOriginalPosition = rightStickPanel->offset();

    static constexpr float tiltGain[] = {3.6f, 4.5f, 6.0f, 9.0f, 18.0f};
    sensitivity = record().sensitive;
    // Each gain is 18 / (6 - sensitivity), and steerByTilt limits the roll to 60 - 10 *
    // sensitivity degrees. Their product is 180 at all five settings (6.0 * 30 at sensitivity 3),
    // so the edge of the range gives full steering; change both together. Outside 1 to 5 the
    // earlier gain stays, 0 at first.
    if (sensitivity >= 1 && sensitivity <= 5) Calcu_cache = tiltGain[sensitivity - 1];
    Deg_Range_Setting = 80 - 10 * sensitivity;

    applyControlOptions();

    rightTouchChecker = false;
    resumeFirstTryBeat();
    show(leftStickPanel, false);
    show(leftStickPole, false);
    show(rightStickPanel, false);
    // Dead does nothing while this handle is set, so one left from before the switch-off would
    // swallow the next death.
    deathHandle = {};
    if (rb) {
        rb->setVelocity({0.0f, 0.0f});
        rb->setAngularVelocity(0.0f);
    }
}

void PlayerControl::onCreate() {
    createdFrame_ = engine().time().frameCount();
}

// The controller first comes on after the camera's intro, and its ground probe beats from then;
// after a reset it comes on at once. For a retry to be the first try again, frame for frame from
// the stage's start, the probe takes up the beat it had then (and the state the character
// started with: on the ground, no steering carried over).
void PlayerControl::resumeFirstTryBeat() {
    const std::int64_t now = engine().time().frameCount();
    if (framesBeforeControl_ < 0) {
        framesBeforeControl_ = now - createdFrame_;
        return;
    }
    isGrounded = true;
    currentAirSpeed = 0.0f;
    currentTiltX = 0.0f;
    raycastTimer = 0.0f;
    // The probe's period in frames of this length, and the frames left of it when the stage
    // started, summed as the frame step sums them so the beat matches to the bit.
    const float frame = engine().time().unscaledDeltaTime();
    if (!(frame > 0.0f) || framesBeforeControl_ <= 0) return;
    // With 0.03 s frames the sums 0.03, 0.06 and 0.09 stay below 0.1, so the period is 4 frames.
    // After a first wait of 10 frames, 10 % 4 = 2 and ahead is 2: the timer starts at 0.06 and the
    // probe fires on the second frame. The cap of 1000 bounds the loop for tiny frames.
    std::int64_t period = 1;
    for (float t = frame; t < raycastInterval && period < 1000; t += frame) ++period;
    const std::int64_t ahead = (period - framesBeforeControl_ % period) % period;
    for (std::int64_t i = 0; i < ahead; ++i) raycastTimer += frame;
}

void PlayerControl::onStart() {
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void PlayerControl::applyControlOptions() {
    const LocalPreferences options = DataManager::Preferences();
    leftHanded_ = options.leftHanded;
    tiltLevel_ = options.tiltLevel;
    auto image = [](const platform::Ref<platform::UiRect>& rect) {
        return rect ? rect->object().getComponent<platform::UiImage>() : nullptr;
    };
    auto size = [](const platform::Ref<platform::UiRect>& rect) {
        return rect ? rect->sizeOffset() : platform::Vec2{};
    };
    auto alpha = [&](const platform::Ref<platform::UiRect>& rect) {
        platform::UiImage* i = image(rect);
        return i ? i->color().a : 1.0f;
    };
    // The scene's own values are read once, because scaled ones are written over them below. Read
    // again at the next enable, a size of 100 at scale 1.5 would grow from 150 to 225.
    if (!designTaken_) {
        designTaken_ = true;
        baseSize_ = size(leftStickPanel);
        knobSize_ = size(leftStickPole);
        markerSize_ = size(rightStickPanel);
        baseAlpha_ = alpha(leftStickPanel);
        knobAlpha_ = alpha(leftStickPole);
        markerAlpha_ = alpha(rightStickPanel);
        designedLimit_ = joystickLimit;
    }
    const float scale = options.controlScale();
    const float opacity =
        float(options.controlOpacity) / float(LocalPreferences::maxControlOpacity);
    auto apply = [&](const platform::Ref<platform::UiRect>& rect, platform::Vec2 designed,
                     float designedAlpha) {
        if (!rect) return;
        rect->setSizeOffset(designed * scale);
        if (platform::UiImage* i = image(rect)) {
            platform::Color c = i->color();
            c.a = designedAlpha * opacity;
            i->setColor(c);
        }
    };
    apply(leftStickPanel, baseSize_, baseAlpha_);
    apply(leftStickPole, knobSize_, knobAlpha_);
    apply(rightStickPanel, markerSize_, markerAlpha_);
    // The knob keeps to its base at every size.
    joystickLimit = designedLimit_ * scale;
}

// The screen's middle belongs to the right thumb, whichever it holds.
bool PlayerControl::onStickSide(platform::Vec2 screen) const {
    return leftHanded_ ? screen.x >= screenMiddle : screen.x < screenMiddle;
}

bool PlayerControl::overlayShown() const {
    return !engine().input().gamepadInUse();
}

bool PlayerControl::stickMode() const {
    return record().RotationMode;
}

// A factor on the lift, walking and air forces. Dead sets it to 0 through Clear, so input is still
// handled but pushes nothing.
int PlayerControl::movePossible() const {
    return ClearScripthere ? ClearScripthere->MovePossible : 1;
}

void PlayerControl::onFrame() {
    noteUnseenEnds();
    raycastTimer += engine().time().deltaTime();
    // The timer restarts from 0 and drops the excess, so the probe runs on whole frames, every 4th
    // at 0.03 s a frame. resumeFirstTryBeat counts its period on that basis.
    if (raycastTimer >= raycastInterval) {
        raycastTimer = 0.0f;
        CheckGrounded();
    }
    // Clearing the eased values makes the next take-off start without sideways push. The lean
    // halves each frame, 20 degrees to 10 to 5.
    if (isGrounded) {
        currentTiltX = 0.0f;
        currentAirSpeed = 0.0f;
        blendUpright(0.5f);
    }
    if (stickMode() && !isLeftDragging && leftTouchId == -1 && !isGrounded) blendUpright(0.2f);

    // Slows the body without turning it: a velocity of (6, 8) with a maximum of 5 becomes (3, 4).
    if (rb && rb->speed() > maxSpeed) {
        platform::Vec2 v = rb->velocity();
        float length = v.length();
        rb->setVelocity(length > 0.00001f ? v * (maxSpeed / length) : platform::Vec2{});
    }
}

void PlayerControl::blendUpright(float factor) {
    object().setRotation(blendRotation(object().rotation(), 0.0f, factor));
}

void PlayerControl::CheckGrounded() {
    platform::Vec3 p = object().position();
    isGrounded =
        platform::PhysicsWorld::of(scene())
            .raycast({p.x, p.y}, {0.0f, -1.0f}, raycastDistance, std::uint32_t(groundLayer))
            .has_value();
}

void PlayerControl::onPhysicsStep() {
    // Must precede HandleTouches: HandleTouchBegan takes a finger only when the matching id is -1,
    // so a hold whose end went unseen would make it ignore a new touch in this step.
    releaseLostFingers();
    HandleTouches();
    bool stick = stickMode();
    if (!stick) {
        if (leftTouchChecker && !isGrounded && isLeftDragging) releaseLeftStick();
        // In tilt mode the stick works only on the ground. Once released in the air it is taken
        // again only by a new touch, so the finger must be put down again after landing to walk.
        if (!isGrounded) {
            steerByTilt();
            if (isLeftDragging) releaseLeftStick();
        }
    }
    if (rightTouchChecker && rb) rb->addForce({0.0f, upwardForce * float(movePossible())});
    if (moveOn == 1 || moveOn == -1) {
        if (isGrounded) {
            if (rb) rb->addForce({float(moveOn) * moveSpeed * float(movePossible()), 0.0f});
        } else if (stick) {
            steerByStick();
        }
    }
}

void PlayerControl::faceRight(bool right) {
    bool flip = !right;
    if (MainBody) MainBody->setFlipX(flip);
    if (Eye) Eye->setFlipX(flip);
    if (Logo) Logo->setLocalScale({right ? 1.0f : -1.0f, 1.0f, 1.0f});
    if (Linear) Linear->setFlipX(flip);
    if (Light) Light->setFlipX(flip);
    if (Text) Text->setFlipX(flip);
}

float PlayerControl::GetTiltAngle() const {
    platform::Vec3 a = engine().input().acceleration();
    return platform::radiansToDegrees(std::atan2(a.x, a.y));
}

float PlayerControl::DeviceRoll(platform::Vec3 acceleration) {
    return AdjustTiltAngle(platform::radiansToDegrees(std::atan2(acceleration.x, acceleration.y)));
}

// Makes an upright device, with gravity at (0, -1), read 0 instead of 180. Gravity (0.5, -0.87)
// gives about 150 and becomes -30, so a roll toward positive x is negative. An exact 0, as from a
// zero reading, stays 0.
float PlayerControl::AdjustTiltAngle(float angle) {
    if (angle < 0.0f) return angle + 180.0f;
    if (angle > 0.0f) return angle - 180.0f;
    return angle;
}

// Covers a share of the remaining way on each physics step: at airRotationSpeed 0.1 toward 1, the
// speed goes 0.1, 0.19, 0.271. The shares are clamped because one above 1 would overshoot the
// target.
void PlayerControl::steerInAir(float targetFactor, float targetAngle) {
    currentAirSpeed += (targetFactor - currentAirSpeed) * std::clamp(airRotationSpeed, 0.0f, 1.0f);
    if (rb) rb->addForce({currentAirSpeed * airSpeed * float(movePossible()), 0.0f});
    const float tiltLimit =
        std::abs(maxTiltAngle);  // a negative limit from a scene is no limit below 0
    float target = std::clamp(targetAngle, -tiltLimit, tiltLimit);
    currentTiltX += (target - currentTiltX) * std::clamp(rotationSpeed, 0.0f, 1.0f);
    object().setRotation(currentTiltX);
}

void PlayerControl::steerByTilt() {
    float a = AdjustTiltAngle(GetTiltAngle());
    if (tiltLevel_ != 0.0f) {
        // Measured from the player's level, the shorter way round.
        a -= tiltLevel_;
        if (a > 180.0f) a -= 360.0f;
        if (a < -180.0f) a += 360.0f;
    }
    // A sensitivity past 5 (only a damaged record holds one) leaves no tilt range: no steering.
    float limit = std::max(60.0f - 10.0f * float(sensitivity), 0.0f);
    float e = std::clamp(a, -limit, limit);
    // At sensitivity 3 a roll of 15 gives f = 6 * 15 / 180 = 0.5 and, with maxTiltAngle 25, a lean
    // of 12.5. A positive roll faces left, so f is negated below to push toward negative x.
    float f = Calcu_cache * e / 180.0f;
    if (f < 0.0f) {
        faceRight(true);
        f = std::max(f, -1.0f);
    } else if (f > 0.0f) {
        faceRight(false);
        f = std::min(f, 1.0f);
    }
    steerInAir(-f, e * Calcu_cache * maxTiltAngle / 180.0f);
}

void PlayerControl::steerByStick() {
    // A record with sensitivity 0 leaves the knob still; it must not turn into a NaN force.
    float b = sensitivity != 0 ? realDistance.x * 3.6f / float(sensitivity) : 0.0f;
    float c;
    if (moveOn == 1) {
        faceRight(true);
        c = std::min(b / 180.0f, 1.0f);
    } else {
        faceRight(false);
        c = std::max(b / 180.0f, -1.0f);
    }
    steerInAir(c, maxTiltAngle * b / -180.0f);
}

void PlayerControl::Dead() {
    // The handle stays set until WaitforDead ends, so repeated hits in that time neither count nor
    // restart the sequence.
    if (deathHandle) return;
    ++deathCount_;
    GameManager::PlayEffect(GameManagerScriptHere.get(), audioSource.get());
    if (pauseImage_3) pauseImage_3->setEnabled(false);
    if (PropellerCollider) PropellerCollider->setEnabled(false);
    if (BodyCollider) BodyCollider->setEnabled(false);
    if (ClearScripthere) ClearScripthere->MovePossible = 0;
    if (rb) {
        rb->setVelocity({0.0f, 0.0f});
        rb->setKinematic(true);
    }
    if (ElectricParticle) ElectricParticle->stop();
    if (GameManagerScriptHere) GameManagerScriptHere->MenuChecker = true;
    // The stuck timer and obstacle set restart empty, so nothing gathered before this death counts
    // after it.
    if (GameOverZoneScriptHere) {
        GameOverZoneScriptHere->stuckTimer = 0.0f;
        GameOverZoneScriptHere->isStuck = false;
        GameOverZoneScriptHere->collidingObstacles.clear();
    }
    if (GameOverAnimation) GameOverAnimation->play("GameOverTextAnimation", 0);
    // Propeller compares the state on layer 1 with this exact name before starting its scare on a
    // first contact; rename both together.
    if (CharacterAnimation) CharacterAnimation->play("GameOverCharacterAnimation", 1);
    deathHandle = startRoutine(WaitforDead());
}

platform::Routine PlayerControl::WaitforDead() {
    co_await platform::seconds(2.8);
    if (StartLineScripthere) StartLineScripthere->ResetGame();
    // Re-arms Dead, even when there is no StartLine to reset.
    deathHandle = {};
}

void PlayerControl::GameOverParticleSystem() {
    // Set before the effects play, so whatever is attached to it starts at the character's place.
    if (particlePosition) particlePosition->setPosition(object().position());
    if (GameOverParticle_1) GameOverParticle_1->play();
    if (GameOverParticle_2) GameOverParticle_2->play();
    if (StartLineScripthere && StartLineScripthere->GameStart && ElectricParticle)
        ElectricParticle->stop();
}
