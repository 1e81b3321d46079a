#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform {
class ComponentRegistry;
struct ProjectSettings;
}  // namespace platform

namespace fuzz {

// The source tree's Assets folder.
std::filesystem::path assetsPath();
// Every component class a shipped file may name, registered once for the whole run.
const platform::ComponentRegistry& registry();
// The shipped Assets/ProjectSettings.json, read once; a mistake in it stops the run.
const platform::ProjectSettings& shippedSettings();

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
