// A scene file as a level designer might save it. The reader's one documented failure is a
// SceneFileError; anything else escaping ends the run as a finding.
#include "FuzzAssets.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::SceneFileReader reader(fuzz::registry(), fuzz::shippedSettings());
    try {
        reader.readScene(fuzz::asText(data, size), "Assets/Scenes/Fuzz.json");
    } catch (const platform::SceneFileError&) {
    }
    return 0;
}
