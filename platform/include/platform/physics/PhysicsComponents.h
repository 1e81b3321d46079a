#pragma once

namespace platform {

class ComponentRegistry;

// Registers the physics components under the names scene files use: "Body", "CircleCollider",
// "BoxCollider", "PolygonCollider", "DistanceJoint".
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
