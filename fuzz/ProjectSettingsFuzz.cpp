// The project settings. The reader's one documented failure is a SceneFileError.
#include "FuzzAssets.h"
#include "platform/scene/ProjectSettingsReader.h"
#include "platform/scene/SceneFileError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::ProjectSettingsReader::read(fuzz::asText(data, size),
                                              "Assets/ProjectSettings.json");
    } catch (const platform::SceneFileError&) {
    }
    return 0;
}
