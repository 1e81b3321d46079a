#pragma once

namespace platform {

class ComponentRegistry;

// Registers the drawing components under the names scene files use: "Camera", "Sprite",
// "LineRenderer", "ParticleEffect", "Light2D".
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace platform
