/*
 * Drives the iron balloon through the same BalloonRules steps as the normal one, but with no lion
 * to release or remember. Contacts and Ballon_boom both go through popVisuals, then the sound, the
 * stopping of the bodies and the breaking of the joint. boomed blocks a second pop until
 * ResetPosition has made the balloon whole, re-enabled its stuck zone and restored the joint.
 */
#include "ballonObject_Iron.h"

#include "BalloonRules.h"
#include "GameManager.h"
#include "ballon_deathZone_iron.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"

void ballonObject_Iron::describe(platform::ComponentTypeBuilder<ballonObject_Iron>& t) {
    t.field("boomed", &ballonObject_Iron::boomed)
        .field("bodyposition", &ballonObject_Iron::bodyposition)
        .field("power", &ballonObject_Iron::power)
        .field("polyCol", &ballonObject_Iron::polyCol)
        .field("polyColShieldUp", &ballonObject_Iron::polyColShieldUp)
        .field("polyColShieldDown", &ballonObject_Iron::polyColShieldDown)
        .field("animatorHere", &ballonObject_Iron::animatorHere)
        .field("ShieldAnimatorHere", &ballonObject_Iron::ShieldAnimatorHere)
        .field("originalPosition", &ballonObject_Iron::originalPosition)
        .field("rb", &ballonObject_Iron::rb)
        .field("rb2", &ballonObject_Iron::rb2)
        .field("MainBodyRB", &ballonObject_Iron::MainBodyRB)
        .field("CameraMoveScriptHere", &ballonObject_Iron::CameraMoveScriptHere)
        .field("force", &ballonObject_Iron::force)
        .field("ScaredAniHere", &ballonObject_Iron::ScaredAniHere)
        .field("distanceJoint", &ballonObject_Iron::distanceJoint)
        .field("connectionPosition", &ballonObject_Iron::connectionPosition)
        .field("targetPosition", &ballonObject_Iron::targetPosition)
        .field("linerender", &ballonObject_Iron::linerender)
        .field("soundeffect", &ballonObject_Iron::soundeffect)
        .field("mainCamera", &ballonObject_Iron::mainCamera)
        .field("impactThreshold", &ballonObject_Iron::impactThreshold)
        .field("gameManagerScriptHere", &ballonObject_Iron::gameManagerScriptHere)
        .field("deathZoneScript_iron", &ballonObject_Iron::deathZoneScript_iron)
        .field("deathZoneCol", &ballonObject_Iron::deathZoneCol);
    t.operation("BreakJoint", &ballonObject_Iron::BreakJoint)
        .operation("ResetJoint", &ballonObject_Iron::ResetJoint)
        .operation("Ballon_boom", &ballonObject_Iron::Ballon_boom)
        .operation("ResetPosition", &ballonObject_Iron::ResetPosition);
}

void ballonObject_Iron::onStart() {
    // originalBreakForce is handed over here first and again in ResetJoint, so onStart has to run
    // before any reset.
    BalloonRules::Start(*this, originalBreakForce);
}

void ballonObject_Iron::onFrame() {
    // The string is redrawn only while the balloon is whole; after a pop it stays as popVisuals
    // left it.
    if (!boomed) BalloonRules::DrawString(*this);
}

void ballonObject_Iron::onPhysicsStep() {
    BalloonRules::Buoy(*this);
}

void ballonObject_Iron::popVisuals() {
    BalloonRules::PopVisuals(*this);
    // Part of the pop look here because nothing can have cut the string earlier. Every pop path
    // gets it by calling popVisuals and needs no step of its own.
    BalloonRules::SetString(*this, false);
}

void ballonObject_Iron::onContactBegin(const platform::Contact& collision) {
    // The shield's colliders ride on the balloon's body, so what touches the shield touches the
    // balloon; the shield's own part is the push it gives a train.
    if (boomed || !collision.other) return;
    // The tag decides how much happens: the propeller pops, pushes and scares, while a spike or
    // horn just pops. For these the force of the hit is not looked at.
    if (collision.other->compareTag("propeller")) {
        popVisuals();
        BalloonRules::PushPlayer(*this);
        BalloonRules::Scare(*this);
    } else if (collision.other->compareTag("spike") || collision.other->compareTag("dragonHorn")) {
        popVisuals();
    } else {
        // A report without points gives NaN, which is never at or above the threshold.
        if (!(CalculateImpactForce(collision) >= impactThreshold)) return;
        // Reached by a hit of at least impactThreshold: with the default 18, a force of 18 pops
        // and 17 does not.
        popVisuals();
    }
    BalloonRules::PopSound(*this, IsObjectVisible());
    BalloonRules::StopBodies(*this);
    BreakJoint();
}

void ballonObject_Iron::Ballon_boom() {
    if (boomed) return;
    // The zone's collider goes off with the balloon, and ResetPosition turns it on again. Both
    // sides test the reference, so a balloon without a zone works too.
    if (deathZoneCol) deathZoneCol->setEnabled(false);
    popVisuals();
    BalloonRules::PopSound(*this, IsObjectVisible());
    BalloonRules::StopBodies(*this);
    // Breaking the joint is all it takes to let the load drop; no other object is told of the pop.
    BreakJoint();
}

void ballonObject_Iron::BreakJoint() {
    BalloonRules::BreakJoint(*this);
}

void ballonObject_Iron::ResetJoint() {
    BalloonRules::ResetJoint(*this, originalBreakForce);
}

void ballonObject_Iron::ResetPosition() {
    BalloonRules::ResetBalloon(*this);
    // With the zone's default threshold of 0.08 s, a leftover 0.07 s could pop the fresh balloon
    // after only 0.01 s of wedging. Clearing it before the collider is enabled starts the count
    // from zero.
    if (deathZoneScript_iron) deathZoneScript_iron->stuckTimer = 0.0f;
    if (deathZoneCol) deathZoneCol->setEnabled(true);
    // Restored after ResetBalloon, with the break force kept since the start, so the joint can
    // break again in the next attempt.
    ResetJoint();
}

bool ballonObject_Iron::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}

float ballonObject_Iron::CalculateImpactForce(const platform::Contact& collision) const {
    return StageObject::ImpactForce(collision);
}
