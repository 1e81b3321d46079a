/*
 * Adds the physics component types to a registry, each under a text name.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void registerPhysicsComponents(ComponentRegistry& registry) {
    // The name is given by hand beside the type, so renaming a class does not change it.
    registry.add<Body>("Body");
    registry.add<CircleCollider>("CircleCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<PolygonCollider>("PolygonCollider");
    registry.add<DistanceJoint>("DistanceJoint");
}

}  // namespace platform
