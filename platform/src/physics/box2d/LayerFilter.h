#pragma once

#include <box2d/box2d.h>

#include "platform/scene/ProjectSettings.h"

namespace platform {

// Box2D's category bits are 16 wide and we have 32 layers, so each fixture carries its layer
// number in its filter's groupIndex and this filter looks the pair up in the collision matrix.
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const ProjectSettings::CollisionMasks& masks) : masks_(masks) {}

    static int layerOf(const b2Fixture* fixture) { return fixture->GetFilterData().groupIndex; }
    static b2Filter filterFor(int layer) {
        b2Filter filter;
        filter.groupIndex = static_cast<int16>(layer);
        return filter;
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return ProjectSettings::pairCollides(masks_, layerOf(a), layerOf(b));
    }

private:
    const ProjectSettings::CollisionMasks& masks_;
};

}  // namespace platform
