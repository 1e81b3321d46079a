#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec2.h"

namespace platform {

// Splits a simple polygon (either winding, convex or concave) into convex pieces of at most
// maxVertices points, each counter-clockwise, by ear clipping and then merging neighbours while
// they stay convex. False, with a short message and no pieces, when the outline has fewer than
// 3 distinct points, encloses no area or has crossing or touching edges.
bool splitPolygon(const std::vector<Vec2>& outline, int maxVertices,
                  std::vector<std::vector<Vec2>>& pieces, std::string& error);

}  // namespace platform
