#include "support/Harness.h"

#include "host/GameComponents.h"
#include "host/PersistentOwners.h"
#include "host/StateHash.h"

namespace support {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : Harness(options, platform::LocalServicesSettings{}) {}

Harness::Harness(Options options, platform::LocalServicesSettings services)
    : PlatformHarness(options,
                      Extension{host::registerGameComponents, host::ensurePersistentOwners}) {
    services.dataPath = dataDir();
    ServicesHolder::services = std::make_unique<platform::LocalServices>(services);
    ServicesHolder::services->attach(engine());
}

std::string Harness::stateHash() const {
    return scene() ? host::StateHash::ofScene(*scene()).hex() : std::string();
}

}  // namespace support
