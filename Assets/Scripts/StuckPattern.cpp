/*
 * Keeps a zone's obstacle list, stuck flag and timer in step with one another. OverlapContinues
 * fills the list and raises the flag, OverlapEnds prunes the list and lowers the flag once it is
 * empty, and CountFrame adds time only while the flag is up. All state comes in by reference, so
 * nothing is remembered here between calls.
 */
#include "StuckPattern.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

namespace StuckPattern {

bool Counts(const std::vector<std::string>& obstacleTags, const platform::Overlap& overlap) {
    if (!overlap.other || !overlap.otherCollider) return false;
    return std::any_of(obstacleTags.begin(), obstacleTags.end(),
                       [&](const std::string& tag) { return overlap.other->compareTag(tag); });
}

void OverlapContinues(const std::vector<std::string>& obstacleTags,
                      const platform::Overlap& overlap, ObstacleList& collidingObstacles,
                      bool& isStuck) {
    if (!Counts(obstacleTags, overlap)) return;
    const bool known = std::any_of(collidingObstacles.begin(), collidingObstacles.end(),
                                   [&](const auto& c) { return c.get() == overlap.otherCollider; });
    // A collider stays one entry however often its overlap is reported; repeats would only make
    // the list grow.
    if (!known) collidingObstacles.emplace_back(overlap.otherCollider);
    if (!collidingObstacles.empty() && !isStuck) isStuck = true;
}

void OverlapEnds(const std::vector<std::string>& obstacleTags, const platform::Overlap& overlap,
                 ObstacleList& collidingObstacles, bool& isStuck, float& stuckTimer) {
    if (!Counts(obstacleTags, overlap)) return;
    // Entries whose collider is gone are dropped as well, so a destroyed obstacle cannot keep the
    // zone stuck.
    std::erase_if(collidingObstacles,
                  [&](const auto& c) { return !c || c.get() == overlap.otherCollider; });
    // With two obstacles listed, the first to leave changes neither value; the second resets both.
    if (collidingObstacles.empty()) {
        stuckTimer = 0.0f;
        isStuck = false;
    }
}

bool CountFrame(bool isStuck, float& stuckTimer, float stuckTimeThreshold, float frameSeconds) {
    if (!isStuck) return false;
    // With a threshold of 2.0 and frames of 0.5, the fourth call returns true, and so do later
    // ones until the timer is cleared.
    stuckTimer += frameSeconds;
    return stuckTimer >= stuckTimeThreshold;
}

}  // namespace StuckPattern
