#pragma once

namespace platform {
class ComponentRegistry;
}

namespace host {

// Registers every component class a scene file may name, in one place: the platform's own
// classes first, then the game's. Call it once per engine, before the first scene load.
void registerAllComponents(platform::ComponentRegistry& registry);

}  // namespace host
