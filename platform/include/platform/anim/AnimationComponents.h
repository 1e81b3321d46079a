#pragma once

namespace platform {

class ComponentRegistry;

// Registers the animation components ("Animator") with a registry.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace platform
