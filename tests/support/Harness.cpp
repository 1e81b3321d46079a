/*
 * Builds the game's test engine by handing the host's two hooks to PlatformHarness and then
 * attaching local services to the engine. The shorter constructors delegate to the last one, so
 * the set-up order lives in one place.
 */
#include "support/Harness.h"

#include <optional>

#include "host/GameComponents.h"
#include "host/PersistentOwners.h"
#include "host/StateHash.h"

namespace support {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : Harness(options, platform::LocalServicesSettings{}) {}

Harness::Harness(Options options, platform::LocalServicesSettings services)
    : PlatformHarness(options,
                      Extension{host::registerGameComponents, host::ensurePersistentOwners}) {
    // Replaces any path the caller set; dataDir() is ready because the PlatformHarness base is
    // built first.
    services.dataPath = dataDir();
    ServicesHolder::services = std::make_unique<platform::LocalServices>(services);
    ServicesHolder::services->attach(engine());
}

bool Harness::storeSavedGame(const std::string& name, const std::string& text) {
    platform::GameServices& games = services().games();
    // Empty means "not answered yet", unlike false for a failed commit; the loop ends on either
    // answer, and silence for ten frames counts as failure.
    std::optional<bool> done;
    services().core().initialise([](platform::ServiceStatus) {});
    games.signIn([&](platform::ServiceStatus) {
        games.openSavedGame(name, platform::SavedGameConflict::LastKnownGood,
                            [&](platform::ServiceStatus, platform::SavedGame g) {
                                games.commit(g, {text.begin(), text.end()},
                                             [&](platform::ServiceStatus s) { done = s.ok(); });
                            });
    });
    for (int i = 0; i < 10 && !done; ++i) step();
    return done.value_or(false);
}

std::string Harness::stateHash() const {
    return scene() ? host::StateHash::ofScene(*scene()).hex() : std::string();
}

}  // namespace support
