#include "support/Harness.h"

#include "host/GameComponents.h"
#include "host/PersistentOwners.h"
#include "host/StateHash.h"

namespace support {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options)
    : PlatformHarness(options,
                      Extension{host::registerGameComponents, host::ensurePersistentOwners}) {}

std::string Harness::stateHash() const {
    return scene() ? host::StateHash::ofScene(*scene()).hex() : std::string();
}

}  // namespace support
