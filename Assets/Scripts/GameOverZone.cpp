/*
 * Ends the run when obstacles hold the zone overlapped for too long. The overlap callbacks hand
 * their events to StuckPattern together with the shared obstacle list, the stuck flag and the
 * timer; each frame CheckStuck passes the flag and timer back with the frame's duration and acts
 * once StuckPattern reports the threshold reached. Both sides must work on the same fields, or the
 * count would not follow the overlaps.
 */
#include "GameOverZone.h"

#include "PlayerControl.h"
#include "StartLine.h"
#include "StuckPattern.h"
#include "platform/app/Engine.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

GameOverZone::GameOverZone() : obstacleTags{"wall", "dragon", "iron", "train", "shield", "wall2"} {}

void GameOverZone::describe(platform::ComponentTypeBuilder<GameOverZone>& t) {
    t.field("stuckTimeThreshold", &GameOverZone::stuckTimeThreshold);
    t.field("obstacleTags", &GameOverZone::obstacleTags);
    t.field("playerControl", &GameOverZone::playerControl);
    t.field("isStuck", &GameOverZone::isStuck);
    t.field("stuckTimer", &GameOverZone::stuckTimer);
    t.field("deadzone", &GameOverZone::deadzone);
    t.field("startLineScriptHere", &GameOverZone::startLineScriptHere);
}

void GameOverZone::onOverlapContinue(const platform::Overlap& overlap) {
    StuckPattern::OverlapContinues(obstacleTags, overlap, collidingObstacles, isStuck);
}

void GameOverZone::onOverlapEnd(const platform::Overlap& overlap) {
    StuckPattern::OverlapEnds(obstacleTags, overlap, collidingObstacles, isStuck, stuckTimer);
}

void GameOverZone::onFrame() {
    CheckStuck();
}

void GameOverZone::CheckStuck() {
    if (!StuckPattern::CountFrame(isStuck, stuckTimer, stuckTimeThreshold,
                                  engine().time().deltaTime()))
        return;
    StartLine* startLine = startLineScriptHere.get();
    // Without the controller there is no death to run and no reset after it: the run goes on.
    if (!startLine || !playerControl || startLine->overTimerRunning() || !startLine->GameStart)
        return;
    playerControl->Dead();
    // Clearing GameStart makes the test above turn later frames away, so an overlap that lasts
    // past the death does not call Dead again.
    startLine->GameStart = false;
    if (deadzone) deadzone->setEnabled(false);
}
