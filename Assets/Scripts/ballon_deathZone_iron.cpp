/*
 * Watches for the iron balloon being wedged and pops it. Overlaps with tagged obstacles keep
 * collidingObstacles and isStuck up to date, each frame adds its time through StuckPattern, and
 * reaching stuckTimeThreshold leads to Ballon_boom. ballonObject_Iron zeroes stuckTimer on its
 * reset.
 */
#include "ballon_deathZone_iron.h"

#include "StuckPattern.h"
#include "ballonObject_Iron.h"
#include "platform/app/Engine.h"
#include "platform/physics/PolygonCollider.h"

// The starting set of tags; being a registered field, it is shared by the continue and end
// handlers, so an obstacle is judged alike on both.
ballon_deathZone_iron::ballon_deathZone_iron()
    : obstacleTags{"wall", "dragon", "iron", "train", "wall2"} {}

void ballon_deathZone_iron::describe(platform::ComponentTypeBuilder<ballon_deathZone_iron>& t) {
    t.field("ballon_iron", &ballon_deathZone_iron::ballon_iron)
        .field("stuckTimeThreshold", &ballon_deathZone_iron::stuckTimeThreshold)
        .field("obstacleTags", &ballon_deathZone_iron::obstacleTags)
        .field("isStuck", &ballon_deathZone_iron::isStuck)
        .field("stuckTimer", &ballon_deathZone_iron::stuckTimer)
        .field("deadzone", &ballon_deathZone_iron::deadzone);
}

void ballon_deathZone_iron::onOverlapContinue(const platform::Overlap& overlap) {
    StuckPattern::OverlapContinues(obstacleTags, overlap, collidingObstacles, isStuck);
}

void ballon_deathZone_iron::onOverlapEnd(const platform::Overlap& overlap) {
    StuckPattern::OverlapEnds(obstacleTags, overlap, collidingObstacles, isStuck, stuckTimer);
}

void ballon_deathZone_iron::onFrame() {
    CheckStuck();
}

// The zone goes on counting after the pop; the popped balloon ignores the later calls.
void ballon_deathZone_iron::CheckStuck() {
    // The balloon is tested last: swapping the operands would stop the clock whenever ballon_iron
    // is unset.
    if (StuckPattern::CountFrame(isStuck, stuckTimer, stuckTimeThreshold,
                                 engine().time().deltaTime()) &&
        ballon_iron)
        ballon_iron->Ballon_boom();
}
