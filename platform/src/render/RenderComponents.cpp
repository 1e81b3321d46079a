/*
 * Registers the render component types with the component registry, each under a string equal to
 * its class name. A further render component needs its own line here to be registered along with
 * them.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<Sprite>("Sprite");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<Light2D>("Light2D");
}

}  // namespace platform
