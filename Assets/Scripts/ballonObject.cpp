/*
 * Connects the balloon's engine events to the shared steps in BalloonRules and adds what concerns
 * its lion. A pop starts from a contact in onContactBegin or from a call to Ballon_boom; both do
 * nothing once boomed is set. lionRemoved is a third way to lose the string and joint, without a
 * pop, and LionRemovedChecker remembers it until ResetPosition puts everything back.
 */
#include "ballonObject.h"

#include "BalloonRules.h"
#include "GameManager.h"
#include "LionMove.h"
#include "ballon_deathZone_Normal.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"

void ballonObject::describe(platform::ComponentTypeBuilder<ballonObject>& t) {
    t.field("boomed", &ballonObject::boomed)
        .field("bodyposition", &ballonObject::bodyposition)
        .field("power", &ballonObject::power)
        .field("polyCol", &ballonObject::polyCol)
        .field("polyColShieldUp", &ballonObject::polyColShieldUp)
        .field("polyColShieldDown", &ballonObject::polyColShieldDown)
        .field("animatorHere", &ballonObject::animatorHere)
        .field("ShieldAnimatorHere", &ballonObject::ShieldAnimatorHere)
        .field("originalPosition", &ballonObject::originalPosition)
        .field("rb", &ballonObject::rb)
        .field("rb2", &ballonObject::rb2)
        .field("MainBodyRB", &ballonObject::MainBodyRB)
        .field("CameraMoveScriptHere", &ballonObject::CameraMoveScriptHere)
        .field("force", &ballonObject::force)
        .field("ScaredAniHere", &ballonObject::ScaredAniHere)
        .field("distanceJoint", &ballonObject::distanceJoint)
        .field("connectionPosition", &ballonObject::connectionPosition)
        .field("targetPosition", &ballonObject::targetPosition)
        .field("linerender", &ballonObject::linerender)
        .field("LionMoveHere", &ballonObject::LionMoveHere)
        .field("soundeffect", &ballonObject::soundeffect)
        .field("mainCamera", &ballonObject::mainCamera)
        .field("gameManagerScriptHere", &ballonObject::gameManagerScriptHere)
        .field("deathZoneScript_normal", &ballonObject::deathZoneScript_normal)
        .field("deathZoneCol", &ballonObject::deathZoneCol)
        .field("impactThreshold", &ballonObject::impactThreshold);
    t.operation("BreakJoint", &ballonObject::BreakJoint)
        .operation("ResetJoint", &ballonObject::ResetJoint)
        .operation("Ballon_boom", &ballonObject::Ballon_boom)
        .operation("lionRemoved", &ballonObject::lionRemoved)
        .operation("ResetPosition", &ballonObject::ResetPosition);
}

void ballonObject::onStart() {
    LionRemovedChecker = false;
    // The first call to receive originalBreakForce, which ResetJoint passes on later; a reset
    // before this one would pass the initial 0.
    BalloonRules::Start(*this, originalBreakForce);
}

void ballonObject::onFrame() {
    if (!boomed) BalloonRules::DrawString(*this);
}

void ballonObject::onPhysicsStep() {
    // Called for a popped balloon as well: the boomed test in onFrame covers only the drawing of
    // the string.
    BalloonRules::Buoy(*this);
}

void ballonObject::onContactBegin(const platform::Contact& collision) {
    // The shield's colliders ride on the balloon's body, so what touches the shield touches the
    // balloon; the shield's own part is the push it gives a train.
    if (boomed || !collision.other) return;
    // Only the propeller also pushes the character and scares it. Spikes and horns pop the balloon
    // however gentle the touch, and anything else must reach impactThreshold.
    if (collision.other->compareTag("propeller")) {
        BalloonRules::PopVisuals(*this);
        BalloonRules::PushPlayer(*this);
        BalloonRules::Scare(*this);
    } else if (collision.other->compareTag("spike") || collision.other->compareTag("dragonHorn")) {
        BalloonRules::PopVisuals(*this);
    } else {
        // A report without points gives NaN, which is never at or above the threshold.
        if (!(CalculateImpactForce(collision) >= impactThreshold)) return;
        // With the default threshold of 18, a force of 17.9 has already returned above, while
        // exactly 18 pops the balloon.
        BalloonRules::PopVisuals(*this);
    }
    BalloonRules::PopSound(*this, IsObjectVisible());
    BalloonRules::SetString(*this, false);
    BalloonRules::StopBodies(*this);
    // The lion is optional; without one the joint still breaks.
    if (LionMoveHere) LionMoveHere->Released = true;
    BreakJoint();
}

void ballonObject::Ballon_boom() {
    if (boomed) return;
    // Switched off so that the stuck zone stops working on a popped balloon; ResetPosition
    // switches it on again. A contact pop leaves it on, and a later call from it ends at the
    // boomed test above.
    if (deathZoneCol) deathZoneCol->setEnabled(false);
    BalloonRules::PopVisuals(*this);
    BalloonRules::PopSound(*this, IsObjectVisible());
    // A lion that took itself off has already cut the string and the joint.
    if (!LionRemovedChecker) {
        BalloonRules::SetString(*this, false);
        if (LionMoveHere) LionMoveHere->Released = true;
        BreakJoint();
    }
    BalloonRules::StopBodies(*this);
}

// The balloon stays whole here, since boomed is not touched, so it can still be popped afterwards.
void ballonObject::lionRemoved() {
    LionRemovedChecker = true;
    BalloonRules::SetString(*this, false);
    BreakJoint();
}

void ballonObject::BreakJoint() {
    BalloonRules::BreakJoint(*this);
}

void ballonObject::ResetJoint() {
    BalloonRules::ResetJoint(*this, originalBreakForce);
}

void ballonObject::ResetPosition() {
    BalloonRules::ResetBalloon(*this);
    if (LionMoveHere) LionMoveHere->Released = false;
    // Wedged time left from the last attempt must not count towards the next pop, so the timer is
    // cleared before the zone's collider comes back on.
    if (deathZoneScript_normal) deathZoneScript_normal->stuckTimer = 0.0f;
    LionRemovedChecker = false;
    if (deathZoneCol) deathZoneCol->setEnabled(true);
    // Last, so that the joint is restored after ResetBalloon has dealt with the balloon itself.
    ResetJoint();
}

bool ballonObject::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}

float ballonObject::CalculateImpactForce(const platform::Contact& collision) const {
    return StageObject::ImpactForce(collision);
}
