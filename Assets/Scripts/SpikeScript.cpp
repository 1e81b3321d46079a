/*
 * Filters contacts down to the character's body during a run, hands the kill to DeadlyTouch with
 * this spike's references, and switches polyCol back on for the next try.
 */
#include "SpikeScript.h"

#include "CameraMoving.h"
#include "DeadlyTouch.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/scene/SceneObject.h"

void SpikeScript::describe(platform::ComponentTypeBuilder<SpikeScript>& t) {
    t.field("control", &SpikeScript::control)
        .field("startLineScriptHere", &SpikeScript::startLineScriptHere)
        .field("polyCol", &SpikeScript::polyCol)
        .field("cameraMoveScriptHere", &SpikeScript::cameraMoveScriptHere);
    t.operation("SpikeOver", &SpikeScript::SpikeOver)
        .operation("resetSpike", &SpikeScript::resetSpike);
}

void SpikeScript::onContactBegin(const platform::Contact& collision) {
    // GameStart turns true when the body leaves the start zone, so a spike touched before that, or
    // one without a start line, does not kill.
    if (collision.other && collision.other->compareTag("mainBody") && startLineScriptHere &&
        startLineScriptHere->GameStart)
        SpikeOver();
}

void SpikeScript::SpikeOver() {
    DeadlyTouch::SpikeOver(polyCol.get(), cameraMoveScriptHere.get(), control.get(),
                           startLineScriptHere.get());
}

void SpikeScript::resetSpike() {
    if (polyCol) polyCol->setEnabled(true);
}
