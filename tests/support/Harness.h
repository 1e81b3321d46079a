#pragma once

#include <string>

#include "support/PlatformHarness.h"

namespace support {

// A headless engine for the game's tests: PlatformHarness with every component class a scene
// file may name (the platform's, the game's and the host's demonstrations) registered, and the
// persistent owners (DataManager, adManager) added to each scene it loads, as the application's
// start adds them.
class Harness : public PlatformHarness {
public:
    Harness();
    explicit Harness(Options options);

    // The run report's state hash of the current scene (empty without a scene).
    std::string stateHash() const;
};

}  // namespace support
