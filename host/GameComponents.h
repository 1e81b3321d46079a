#pragma once

namespace platform {
class ComponentRegistry;
}

namespace host {

// Registers every component class a scene file may name, in one place: the platform's own
// classes first, then the game's. Call it once per engine, before the first scene load.
void registerAllComponents(platform::ComponentRegistry& registry);
// The game's classes and the host's demonstrations alone, for an engine whose platform classes
// are registered already.
void registerGameComponents(platform::ComponentRegistry& registry);

}  // namespace host
