#include "platform/scene/AssetFiles.h"

#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"

namespace platform {

std::string assetLabel(const std::filesystem::path& assets, const std::filesystem::path& file) {
    std::filesystem::path relative =
        file.lexically_normal().lexically_relative(assets.lexically_normal());
    // A name of the data can be any text, a megabyte long: the label shows it as a message does.
    if (relative.empty() || *relative.begin() == "..")
        return shownInput(file.generic_string(), 160);
    return shownInput("Assets/" + relative.generic_string(), 160);
}

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    return readRegularFile(file, maxAssetFileBytes, text, error);
}

bool isPlainName(std::string_view name) {
    // ".." is refused anywhere in the name, so "a..b" fails too.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string notPlainNameMessage(std::string_view what, std::string_view name) {
    return std::string(what) + " " + inQuotes(name) +
           " is not a name: it must be non-empty, without \"/\", \"\\\" or \"..\"";
}

}  // namespace platform
