#include "host/GameControls.h"

#include <string>

#include "ControlLayout.h"
#include "LocalPreferences.h"

namespace host {

platform::VirtualControls gameControls(const std::filesystem::path& dataDir) {
    // A file that cannot be used is said by the game when it reads it; here it is the defaults.
    std::string unused;
    return ControlLayout::Make(
        LocalPreferences::Read(dataDir / LocalPreferences::fileName, unused));
}

}  // namespace host
