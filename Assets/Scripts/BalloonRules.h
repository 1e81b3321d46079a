#pragma once

#include "CameraMoving.h"
#include "DataManager.h"
#include "StageObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneObject.h"

// What the two balloon kinds share, written once over their like-named fields: the string, the
// buoyancy, the pop's look and sound, the push a propeller pop gives the player, the joint, and
// the reset of the balloon itself.
namespace BalloonRules {

template <class Balloon>
void DrawString(Balloon& b) {
    if (!b.linerender || !b.connectionPosition || !b.targetPosition) return;
    b.linerender->setPoint(0, b.connectionPosition->position());
    b.linerender->setPoint(1, b.targetPosition->position());
}

template <class Balloon>
void SetString(Balloon& b, bool on) {
    if (b.linerender) b.linerender->setEnabled(on);
}

template <class Balloon>
void Start(Balloon& b, float& originalBreakForce) {
    if (b.distanceJoint) originalBreakForce = b.distanceJoint->breakForce();
    if (b.originalPosition && b.bodyposition)
        b.originalPosition->setPosition(b.bodyposition->position());
    SetString(b, true);
    DrawString(b);
    b.mainCamera = platform::Camera::findMain(b.scene());
    DataManager::ApplyVolumeSetting(b.soundeffect.get());
}

template <class Balloon>
void Buoy(Balloon& b) {
    if (!b.boomed && b.rb) b.rb->addForce(platform::Vec2{0.0f, 1.0f} * b.power);
}

template <class Balloon>
void PopVisuals(Balloon& b) {
    b.boomed = true;
    if (b.animatorHere) b.animatorHere->play("Ballon_Boom");
    if (b.ShieldAnimatorHere) b.ShieldAnimatorHere->play("Shield_Disappear");
    if (b.polyCol) b.polyCol->setEnabled(false);
    if (b.polyColShieldUp) {
        b.polyColShieldUp->setEnabled(false);
        if (b.polyColShieldDown) b.polyColShieldDown->setEnabled(false);
    }
}

template <class Balloon>
void PopSound(Balloon& b, bool visible) {
    StageObject::PlayContactSound(visible, b.gameManagerScriptHere.get(), b.soundeffect.get());
}

template <class Balloon>
void StopBodies(Balloon& b) {
    if (b.rb) b.rb->setVelocity({0.0f, 0.0f});
    if (b.rb2) b.rb2->setVelocity({0.0f, 0.0f});
}

// Away from the balloon along the balloon's own axes, 1.6 × force on each.
template <class Balloon>
void PushPlayer(Balloon& b) {
    if (!b.MainBodyRB) return;
    const platform::Vec3 p = b.object().position();
    const platform::Vec3 body = b.MainBodyRB->object().position();
    const platform::Vec2 right = b.object().right();
    const platform::Vec2 up = b.object().up();
    const float push = b.force * 1.6f;
    b.MainBodyRB->addForce(p.x - body.x >= 0.0f ? right * -push : right * push);
    b.MainBodyRB->addForce(p.y - body.y >= 0.0f ? up * -push : up * push);
}

template <class Balloon>
void Scare(Balloon& b) {
    if (b.ScaredAniHere) b.ScaredAniHere->play("Scared_Ani", 1);
    if (b.CameraMoveScriptHere) b.CameraMoveScriptHere->Shake();
}

// A break force of 0 gives way under any load, so the world breaks the joint after its next step
// and switches it off, ready to be tied again.
template <class Balloon>
void BreakJoint(Balloon& b) {
    if (!b.distanceJoint) return;
    b.log().info("Joint Broken!");
    b.distanceJoint->setBreakForce(0.0f);
}

template <class Balloon>
void ResetJoint(Balloon& b, float originalBreakForce) {
    if (!b.distanceJoint || !b.rb) return;
    b.log().info("Joint Restored!");
    b.distanceJoint->setEnabled(true);
    b.distanceJoint->setBreakForce(originalBreakForce);
}

// The reset's steps up to the stuck zone, which each kind clears itself.
template <class Balloon>
void ResetBalloon(Balloon& b) {
    if (b.bodyposition && b.originalPosition)
        b.bodyposition->setPosition(b.originalPosition->position());
    if (b.animatorHere) b.animatorHere->play("Ballon_Idle");
    if (b.ShieldAnimatorHere) b.ShieldAnimatorHere->play("ShieldAnimation");
    b.boomed = false;
    if (b.polyCol) b.polyCol->setEnabled(true);
    if (b.polyColShieldUp) {
        b.polyColShieldUp->setEnabled(true);
        if (b.polyColShieldDown) b.polyColShieldDown->setEnabled(true);
    }
    SetString(b, true);
    DrawString(b);
    StopBodies(b);
}

}  // namespace BalloonRules
