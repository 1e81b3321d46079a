// Game code reaches the platform's interface headers, and through them what it may use.
#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/render/Renderer.h"
#include "platform/services/LocalServices.h"

float probe(platform::Body& body) {
    return body.velocity().x;
}
