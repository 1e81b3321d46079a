#include "LocalPreferences.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"
#include "platform/scene/JsonText.h"

namespace {

// A handful of flags; anything near these limits is not ours.
constexpr platform::JsonLimits kLimits{64 * 1024, 4};

}  // namespace

LocalPreferences LocalPreferences::Read(const std::filesystem::path& file, std::string& error) {
    error.clear();
    LocalPreferences read;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return read;
    std::string text;
    std::string why;
    if (!platform::readRegularFile(file, kLimits.maxBytes, text, why)) {
        error = file.string() + ": " + why + "; the defaults are used";
        return read;
    }
    return FromJson(text, file.string(), error);
}

LocalPreferences LocalPreferences::FromJson(std::string_view text, const std::string& source,
                                            std::string& error) {
    error.clear();
    LocalPreferences read;
    std::string why;
    nlohmann::json json;
    if (!platform::parseJson(text, kLimits, json, why)) {
        error = source + ": " + why + "; the defaults are used";
        return read;
    }
    if (!json.is_object()) {
        error = source + ": not a JSON object; the defaults are used";
        return read;
    }
    if (const auto found = json.find("offlineProgress"); found != json.end()) {
        if (found->is_boolean())
            read.offlineProgress = found->get<bool>();
        else
            error = source + ": field \"offlineProgress\" is " + platform::previewJson(*found) +
                    ", not true or false; false is used";
    }
    return read;
}

bool LocalPreferences::Write(const std::filesystem::path& file, std::string& error) const {
    const nlohmann::json json{{"offlineProgress", offlineProgress}};
    return platform::writeFileAtomically(file, json.dump() + "\n", error);
}
