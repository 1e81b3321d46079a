#include "platform/scene/AssetFiles.h"

#include <fstream>
#include <sstream>

namespace platform {

std::string assetLabel(const std::filesystem::path& assets, const std::filesystem::path& file) {
    std::filesystem::path relative =
        file.lexically_normal().lexically_relative(assets.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return "Assets/" + relative.generic_string();
}

bool readTextFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(buffer).str();
    return true;
}

}  // namespace platform
