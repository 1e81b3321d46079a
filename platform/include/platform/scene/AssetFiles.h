#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// How messages name a file of the game's data: "Assets/Scenes/Stage_1.json" for a file under the
// assets folder wherever that folder sits, the path itself for any other file.
std::string assetLabel(const std::filesystem::path& assets, const std::filesystem::path& file);

// The most a file of the game's data (a scene, template, controller, picture) may hold.
constexpr std::size_t maxAssetFileBytes = std::size_t(8) << 20;

// The whole file as text; false, with the reason in `error` ("not a regular file", "larger than
// 8 MiB", "No such file or directory"), when it is not a regular file, is too large or cannot be
// read.
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

// True for a name of a scene or an asset, which names a file in its own folder: not empty, no
// "/" or "\\", no "..".
bool isPlainName(std::string_view name);
// The message for a name isPlainName refuses, e.g. `scene name "../x" is not a name ...`.
std::string notPlainNameMessage(std::string_view what, std::string_view name);

}  // namespace platform
