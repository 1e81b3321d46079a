/*
 * Turns the player's settings into JSON text and back, falling back to defaults wherever the input
 * cannot be used. Read loads the file and hands its text to FromJson, which starts from a default
 * object and lets a FieldReader overwrite one field at a time. A text that cannot be parsed loses
 * everything, a bad field only itself. Either way the caller gets a usable object, and a non-empty
 * error says what was wrong.
 */
#include "LocalPreferences.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"
#include "platform/scene/JsonText.h"

namespace {

// A handful of settings; anything near these limits is not ours.
constexpr platform::JsonLimits kLimits{64 * 1024, 4};
// More names than there are actions is not a layout.
constexpr std::size_t kMaxAssigned = 32;
// Counted in bytes, for the action and for the name assigned to it.
constexpr std::size_t kMaxNameLength = 64;

// Copies accepted values into fields that already hold their defaults. An absent field is no fault
// and is passed over in silence. The reader keeps references only, so the JSON, the source name
// and the error text must outlive it.
class FieldReader {
public:
    FieldReader(const nlohmann::json& json, const std::string& source, std::string& error)
        : json_(json), source_(source), error_(error) {}

    void flag(const char* name, bool& field) {
        const nlohmann::json* value = find(name);
        if (!value) return;
        if (value->is_boolean())
            field = value->get<bool>();
        else
            refuse(name, *value, "not true or false", field ? "true" : "false");
    }

    void whole(const char* name, int& field, int low, int high) {
        const nlohmann::json* value = find(name);
        if (!value) return;
        // A number written as 2.0 is refused, since it is not stored as an integer. The range is
        // tested before narrowing to int; otherwise 4294967297 would turn into 1 and could pass.
        if (value->is_number_integer() && value->get<long long>() >= low &&
            value->get<long long>() <= high)
            field = int(value->get<long long>());
        else
            refuse(name, *value,
                   "not a whole number from " + std::to_string(low) + " to " + std::to_string(high),
                   std::to_string(field));
    }

    void angle(const char* name, float& field, float limit) {
        const nlohmann::json* value = find(name);
        if (!value) return;
        // Whole and fractional numbers both count, and the limit itself is allowed on either side.
        if (value->is_number() && std::abs(value->get<double>()) <= double(limit))
            field = value->get<float>();
        else
            refuse(name, *value,
                   "not a number from " + std::to_string(int(-limit)) + " to " +
                       std::to_string(int(limit)),
                   "0");
    }

    void names(const char* name, std::map<std::string, std::string>& field) {
        const nlohmann::json* value = find(name);
        if (!value) return;
        bool usable = value->is_object() && value->size() <= kMaxAssigned;
        // Every entry is checked before one is copied, so a single bad entry leaves the whole map
        // at its defaults. The string test must come before get_ref, which throws for another
        // type.
        if (usable)
            for (const auto& [action, assigned] : value->items())
                usable = usable && assigned.is_string() && action.size() <= kMaxNameLength &&
                         assigned.get_ref<const std::string&>().size() <= kMaxNameLength;
        if (!usable) {
            refuse(name, *value, "not an object of names", "the defaults");
            return;
        }
        // Merges into the defaults: an action the file does not mention keeps its assignment, and
        // an empty object changes nothing.
        for (const auto& [action, assigned] : value->items())
            field[action] = assigned.get<std::string>();
    }

private:
    const nlohmann::json* find(const char* name) const {
        const auto found = json_.find(name);
        return found == json_.end() ? nullptr : &*found;
    }
    void refuse(const char* name, const nlohmann::json& value, const std::string& why,
                const std::string& used) {
        // The first fault is the one said; the others fall back the same way.
        if (!error_.empty()) return;
        error_ = source_ + ": field " + platform::inQuotes(name) + " is " +
                 platform::previewJson(value) + ", " + why + "; " + used + " is used";
    }

    const nlohmann::json& json_;
    const std::string& source_;
    std::string& error_;
};

}  // namespace

float LocalPreferences::controlScale() const {
    static constexpr float scales[] = {0.75f, 1.0f, 1.25f};
    // The clamp keeps an out-of-range size inside the table, and subtracting the minimum makes the
    // smallest size index 0. The table needs one entry for each size from minimum to maximum.
    return scales[std::clamp(controlSize, minControlSize, maxControlSize) - minControlSize];
}

LocalPreferences LocalPreferences::Read(const std::filesystem::path& file, std::string& error) {
    error.clear();
    LocalPreferences read;
    std::error_code ec;
    // A missing file is normal and gives the defaults without an error. The link itself is
    // examined, not its target, so a link that leads nowhere goes on to the read below instead of
    // passing for a missing file.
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
    // FieldReader reports a fault only while this is empty, so text left from an earlier call
    // would hide new ones.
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
    // Names in the file that are not asked for below are ignored.
    FieldReader fields(json, source, error);
    fields.flag("offlineProgress", read.offlineProgress);
    fields.flag("leftHanded", read.leftHanded);
    fields.whole("controlSize", read.controlSize, minControlSize, maxControlSize);
    fields.whole("controlOpacity", read.controlOpacity, minControlOpacity, maxControlOpacity);
    fields.whole("musicVolume", read.musicVolume, 0, maxVolume);
    fields.whole("effectsVolume", read.effectsVolume, 0, maxVolume);
    fields.angle("tiltLevel", read.tiltLevel, maxTiltLevel);
    fields.names("keys", read.keys);
    fields.names("buttons", read.buttons);
    return read;
}

// The names must match those FromJson asks for, or a saved setting silently returns to its
// default. The list becomes a JSON object because each entry is a pair that begins with a string.
std::string LocalPreferences::ToJson() const {
    const nlohmann::json json{{"offlineProgress", offlineProgress},
                              {"leftHanded", leftHanded},
                              {"controlSize", controlSize},
                              {"controlOpacity", controlOpacity},
                              {"musicVolume", musicVolume},
                              {"effectsVolume", effectsVolume},
                              {"tiltLevel", tiltLevel},
                              {"keys", keys},
                              {"buttons", buttons}};
    return json.dump() + "\n";
}

// Result and error text come straight from the file helper.
bool LocalPreferences::Write(const std::filesystem::path& file, std::string& error) const {
    return platform::writeFileAtomically(file, ToJson(), error);
}
