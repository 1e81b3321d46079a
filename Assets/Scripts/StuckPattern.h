#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class Collider;
struct Overlap;
}  // namespace platform

// The stuck detection that the character's zone and the balloons' zones share: obstacles of the
// listed tags are kept in a list while they overlap, and the zone counts the time for as long as
// the list is not empty. The zones own the fields; these operate on them.
namespace StuckPattern {

using ObstacleList = std::vector<platform::Ref<platform::Collider>>;

// Whether the other side of the overlap carries one of the tags (tried in order).
bool Counts(const std::vector<std::string>& obstacleTags, const platform::Overlap& overlap);

// A continuing overlap: lists a counted obstacle once and marks the zone stuck.
void OverlapContinues(const std::vector<std::string>& obstacleTags,
                      const platform::Overlap& overlap, ObstacleList& collidingObstacles,
                      bool& isStuck);

// An ended overlap: drops the obstacle; the last one gone frees the zone and clears its timer.
void OverlapEnds(const std::vector<std::string>& obstacleTags, const platform::Overlap& overlap,
                 ObstacleList& collidingObstacles, bool& isStuck, float& stuckTimer);

// The frame's count while stuck (scaled frame time); true when the zone's action is due.
bool CountFrame(bool isStuck, float& stuckTimer, float stuckTimeThreshold, float frameSeconds);

}  // namespace StuckPattern
