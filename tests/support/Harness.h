#pragma once

#include <memory>
#include <string>

#include "platform/services/LocalServices.h"
#include "support/PlatformHarness.h"

namespace support {

namespace detail {
// Holds the services in a base placed before the engine's, so that the scene's banners and ads
// are destroyed before the services they call back into.
struct ServicesHolder {
    std::unique_ptr<platform::LocalServices> services;
};
}  // namespace detail

// A headless engine for the game's tests: PlatformHarness with every component class a scene
// file may name (the platform's, the game's and the host's demonstrations) registered, the
// persistent owners (DataManager, adManager) added to each scene it loads, and the local
// services on the harness's data path, as the application's start makes them (zero latency
// unless the settings say otherwise).
class Harness : private detail::ServicesHolder, public PlatformHarness {
public:
    Harness();
    explicit Harness(Options options);
    Harness(Options options, platform::LocalServicesSettings services);

    platform::LocalServices& services() { return *ServicesHolder::services; }

    // Writes a saved game straight through the services, as an earlier run or another device
    // would, running frames until the commit is answered; false when it failed.
    bool storeSavedGame(const std::string& name, const std::string& text);

    // The run report's state hash of the current scene (empty without a scene).
    std::string stateHash() const;
};

}  // namespace support
