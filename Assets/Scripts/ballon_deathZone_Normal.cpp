/*
 * Pops its balloon when obstacles have held it wedged for too long. Overlap events update
 * collidingObstacles and isStuck through StuckPattern, and onFrame then turns isStuck into time on
 * stuckTimer. Once the threshold is met, CheckStuck calls Ballon_boom. The balloon's reset writes
 * stuckTimer from outside.
 */
#include "ballon_deathZone_Normal.h"

#include "StuckPattern.h"
#include "ballonObject.h"
#include "platform/app/Engine.h"
#include "platform/physics/PolygonCollider.h"

// Only objects with these tags are meant to wedge the balloon; the list is handed to both overlap
// handlers, which must agree on it.
ballon_deathZone_Normal::ballon_deathZone_Normal()
    : obstacleTags{"wall", "dragon", "iron", "train", "wall2"} {}

void ballon_deathZone_Normal::describe(platform::ComponentTypeBuilder<ballon_deathZone_Normal>& t) {
    t.field("ballon", &ballon_deathZone_Normal::ballon)
        .field("stuckTimeThreshold", &ballon_deathZone_Normal::stuckTimeThreshold)
        .field("obstacleTags", &ballon_deathZone_Normal::obstacleTags)
        .field("isStuck", &ballon_deathZone_Normal::isStuck)
        .field("stuckTimer", &ballon_deathZone_Normal::stuckTimer)
        .field("deadzone", &ballon_deathZone_Normal::deadzone);
}

void ballon_deathZone_Normal::onOverlapContinue(const platform::Overlap& overlap) {
    StuckPattern::OverlapContinues(obstacleTags, overlap, collidingObstacles, isStuck);
}

void ballon_deathZone_Normal::onOverlapEnd(const platform::Overlap& overlap) {
    StuckPattern::OverlapEnds(obstacleTags, overlap, collidingObstacles, isStuck, stuckTimer);
}

void ballon_deathZone_Normal::onFrame() {
    CheckStuck();
}

// The zone goes on counting after the pop; the popped balloon ignores the later calls.
void ballon_deathZone_Normal::CheckStuck() {
    // CountFrame stands first in the condition so that the time is counted even when no balloon is
    // set.
    if (StuckPattern::CountFrame(isStuck, stuckTimer, stuckTimeThreshold,
                                 engine().time().deltaTime()) &&
        ballon)
        ballon->Ballon_boom();
}
