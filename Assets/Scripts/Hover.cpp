/*
 * Pushes a body along this object's up direction while obstacles with listed tags overlap the
 * zone. Begin and end events keep a count, and each continuing overlap adds its own share of the
 * force by that count.
 */
#include "Hover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/scene/SceneObject.h"

namespace {

bool lifts(const platform::Overlap& overlap) {
    static constexpr std::array<std::string_view, 8> tags = {"wall", "rock",   "wood",  "iron",
                                                             "lion", "dragon", "train", "shield"};
    if (!overlap.other) return false;
    return std::find(tags.begin(), tags.end(), overlap.other->tag()) != tags.end();
}

}  // namespace

void Hover::describe(platform::ComponentTypeBuilder<Hover>& t) {
    t.field("up", &Hover::up).field("mainbody", &Hover::mainbody);
}

void Hover::onOverlapBegin(const platform::Overlap& overlap) {
    if (lifts(overlap)) ++overlappingObjects;
}

void Hover::onOverlapEnd(const platform::Overlap& overlap) {
    if (lifts(overlap)) overlappingObjects = std::max(overlappingObjects - 1, 0);
}

void Hover::onOverlapContinue(const platform::Overlap& overlap) {
    if (!lifts(overlap)) return;
    // At least one obstacle is overlapping here, and a count of zero would make the division below
    // fail.
    overlappingObjects = std::max(overlappingObjects, 1);
    if (!mainbody) return;
    // The sine of the step is what the lift was tuned with; it is not a time integral.
    float share = 1.0f / float(overlappingObjects);
    // With up at 100 and a 0.02 second step the full lift is about 2; two obstacles add about 1
    // each.
    mainbody->addForce(object().up() * (share * std::sin(engine().time().deltaTime()) * up));
}
