#pragma once

namespace platform {
class Engine;
}

namespace host {

// Makes sure the persistent owners (DataManager and adManager) exist whatever scene the program
// started in: when the current scene has no DataManager instance yet, adds a top-level object
// "PersistentOwners" carrying both, which keeps itself across loads. Call it after loading the
// first scene; calling it again changes nothing.
void ensurePersistentOwners(platform::Engine& engine);

}  // namespace host
