#pragma once

#include <string_view>

#include "platform/scene/ProjectSettings.h"

namespace platform {

// Reads the text of Assets/ProjectSettings.json (format: docs/scene-files.md):
//     {"tags": [...], "layers": [...up to 32 names, "" for an unused number],
//      "nonCollidingLayers": [["UI", "Default"], ...]}
// Throws SceneFileError naming the file and the key at the first mistake. "Untagged",
// "MainCamera" and "Player" are always known tags, listed or not.
class ProjectSettingsReader {
public:
    static ProjectSettings read(std::string_view text, std::string_view label);
};

}  // namespace platform
