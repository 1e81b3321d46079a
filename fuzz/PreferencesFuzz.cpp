// The player's preferences file. Its reader never throws: what it cannot use it names and skips.
#include "FuzzAssets.h"
#include "LocalPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    LocalPreferences::FromJson(fuzz::asText(data, size), "preferences.json", error);
    return 0;
}
