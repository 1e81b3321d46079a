#pragma once

#include <filesystem>
#include <string>

namespace platform {

// How messages name a file of the game's data: "Assets/Scenes/Stage_1.json" for a file under the
// assets folder wherever that folder sits, the path itself for any other file.
std::string assetLabel(const std::filesystem::path& assets, const std::filesystem::path& file);

// The whole file as text; false when it cannot be opened or read.
bool readTextFile(const std::filesystem::path& file, std::string& text);

}  // namespace platform
