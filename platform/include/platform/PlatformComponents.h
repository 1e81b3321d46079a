#pragma once

namespace platform {

class ComponentRegistry;

// Registers every component class the platform itself offers (physics, sound, animation,
// drawing, UI) under the names scene files use. Call it once per engine, before the first scene
// load; the game registers its own classes after it.
void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace platform
