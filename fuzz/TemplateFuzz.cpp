// A template file: the same reader as scenes, with a template's root rules.
#include "FuzzAssets.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::SceneFileReader reader(fuzz::registry(), fuzz::shippedSettings());
    try {
        reader.readTemplate(fuzz::asText(data, size), "Fuzz", "Assets/Templates/Fuzz.json");
    } catch (const platform::SceneFileError&) {
    }
    return 0;
}
