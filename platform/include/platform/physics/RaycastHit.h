#pragma once

#include "platform/core/Vec2.h"

namespace platform {

class Body;
class Collider;
class SceneObject;

// The nearest collider a ray cast met. The pointers stay valid until the collider is destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the object holding the collider
    Body* body = nullptr;           // null for a collider without a Body
    Vec2 point;                     // metres, world
    Vec2 normal;                    // unit surface normal at the point, facing the ray's origin
    float distance = 0;             // metres from the origin
    float fraction = 0;             // distance / the cast's length, 0..1
};

}  // namespace platform
