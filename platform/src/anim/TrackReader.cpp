/*
 * Turns one JSON track of an animation clip into a TrackSpec, and throws AnimationDataError with
 * the place of the mistake when the input is malformed. The target is resolved first, through the
 * component registry where a component is named, because its kind and channel count decide how key
 * values are parsed. The keys are then read in order, each checked against the clip length and the
 * keys before it. The reader's methods are const and pass their results along in the TrackSpec.
 */
#include "platform/anim/TrackReader.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationDataError.h"
#include "platform/core/InQuotes.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

namespace {

using nlohmann::json;

// The channel letters of a value kind: "xyz" or "rgba"; empty when it has no channels.
std::string_view channelLetters(FieldKind kind) {
    // A letter's position is its channel index, which selectChannel relies on: "g" in "rgba" is
    // channel 1.
    switch (kind) {
        case FieldKind::Vec2:
            return "xy";
        case FieldKind::Vec3:
            return "xyz";
        case FieldKind::Color:
            return "rgba";
        default:
            return {};
    }
}

// Kinds without letters, such as Float, Bool and String, count as a single channel.
int channelCount(FieldKind kind) {
    std::string_view letters = channelLetters(kind);
    return letters.empty() ? 1 : static_cast<int>(letters.size());
}

// "color.a" -> channel 3 of a colour field; false when the suffix is no channel of `kind`.
bool splitChannel(std::string_view name, std::string& base, std::string_view& suffix) {
    // Splits at the last dot, so "a.b.x" gives "a.b" and "x". Whether the suffix names a channel
    // is settled later by selectChannel. The suffix is a view into the caller's name, which must
    // outlive it.
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    base = std::string(name.substr(0, dot));
    suffix = name.substr(dot + 1);
    return true;
}

// Narrows a track to one channel: for a colour, "a" gives firstChannel 3 and channelCount 1.
void selectChannel(TrackSpec& spec, std::string_view suffix, const std::string& where) {
    std::string_view letters = channelLetters(spec.kind);
    std::size_t at = letters.find(suffix);
    // The length test is needed because find would also accept "xy" or an empty suffix at position
    // 0. Kinds without letters reject every suffix, so "rotation.x" ends here.
    if (suffix.size() != 1 || at == std::string_view::npos)
        throw AnimationDataError(where, inQuotes(suffix) + " is not a channel of a " +
                                            fieldKindName(spec.kind) + " (" + std::string(letters) +
                                            ")");
    spec.firstChannel = static_cast<int>(at);
    spec.channelCount = 1;
}

// An empty path is accepted. Otherwise each segment between slashes must be non-empty and neither
// "." nor "..", so "/Body", "Body/" and "Body//Eye" all fail.
bool validPath(const std::string& path) {
    if (path.empty()) return true;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // After a trailing slash start equals the path's size, which substr allows; the segment is
        // then empty and is refused.
        std::string_view segment = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Both ends of the range are accepted, so 0 and 1 are valid channels.
float readChannel(const json& value, const std::string& where) {
    float c = readNumber(value, where);
    if (c < 0.0f || c > 1.0f)
        throw AnimationDataError(where, "colour channel " + preview(value) + " outside 0..1");
    return c;
}

}  // namespace

TrackSpec TrackReader::read(const json& track, float clipLength, const std::string& where) const {
    if (!track.is_object())
        throw AnimationDataError(where, "expected a track object, got " + preview(track));
    // Unknown keys are refused so that a misspelt optional key is reported instead of being
    // silently ignored.
    for (const auto& [key, item] : track.items()) {
        (void)item;
        if (key != "path" && key != "property" && key != "component" && key != "field" &&
            key != "interpolation" && key != "keys")
            throw AnimationDataError(where, "unknown key " + inQuotes(key));
    }
    TrackSpec spec;
    // Must come before the keys: it sets the kind and channel count they are parsed by, and the
    // label used in later error messages.
    readTarget(track, spec, where);
    std::string trackWhere = where + " (" + spec.label + ")";
    if (spec.target == TrackTarget::Active && spec.path.empty())
        throw AnimationDataError(trackWhere, "\"active\" switches a child: give its \"path\"");
    if (track.contains("interpolation")) {
        const json& mode = track["interpolation"];
        // A value that is not a string equals neither word, so it reaches the error below as well.
        if (mode == "step") {
            spec.stepped = true;
        } else if (mode != "linear") {
            throw AnimationDataError(
                trackWhere, "interpolation is \"linear\" or \"step\", got " + preview(mode));
        }
    }
    // Flags and strings have no values between their keys.
    if (spec.kind == FieldKind::Bool || spec.kind == FieldKind::String) spec.stepped = true;
    if (!track.contains("keys"))
        throw AnimationDataError(trackWhere, "\"keys\" ([[time, value], ...]) is missing");
    readKeys(track["keys"], clipLength, spec, trackWhere);
    return spec;
}

// Accepts two forms, a built-in "property" or a "component" with its "field", and never a mix.
// Both settle the target, the kind and the label.
void TrackReader::readTarget(const json& track, TrackSpec& spec, const std::string& where) const {
    if (track.contains("path")) {
        const json& path = track["path"];
        if (!path.is_string() || !validPath(path.get<std::string>()))
            throw AnimationDataError(
                where, "path must be a child path like \"Body/Eye\", got " + preview(path));
        spec.path = path.get<std::string>();
    }
    std::string onPath = spec.path.empty() ? "" : " on " + inQuotes(spec.path);
    if (track.contains("property")) {
        if (track.contains("component") || track.contains("field"))
            throw AnimationDataError(where,
                                     "a track animates a \"property\" or a component's "
                                     "\"field\", not both");
        if (!track["property"].is_string())
            throw AnimationDataError(
                where, "property: expected a string, got " + preview(track["property"]));
        std::string name = track["property"].get<std::string>();
        spec.label = shownInput(name) + onPath;
        // Without a dot splitChannel leaves base untouched, so it must start as the whole name.
        std::string base = name;
        std::string_view suffix;
        bool channel = splitChannel(name, base, suffix);
        std::string trackWhere = where + " (" + spec.label + ")";
        if (base == "position" || base == "scale") {
            spec.target = base == "position" ? TrackTarget::Position : TrackTarget::Scale;
            spec.kind = FieldKind::Vec3;
        } else if (base == "rotation") {
            spec.target = TrackTarget::Rotation;
            spec.kind = FieldKind::Float;
        } else if (base == "active") {
            spec.target = TrackTarget::Active;
            spec.kind = FieldKind::Bool;
        } else {
            throw AnimationDataError(trackWhere, "no property " + inQuotes(base) +
                                                     " (position, rotation, scale or active)");
        }
        // The full count is set first and then narrowed; the other way round, the 1 set by
        // selectChannel would be overwritten.
        spec.channelCount = channelCount(spec.kind);
        if (channel) selectChannel(spec, suffix, trackWhere);
        return;
    }
    if (!track.contains("component") || !track.contains("field"))
        throw AnimationDataError(where,
                                 "a track needs a \"property\", or a \"component\" and its "
                                 "\"field\"");
    if (!track["component"].is_string() || !track["field"].is_string())
        throw AnimationDataError(where, "component and field are names");
    std::string typeName = track["component"].get<std::string>();
    std::string fieldName = track["field"].get<std::string>();
    spec.label = shownInput(typeName) + "." + shownInput(fieldName) + onPath;
    std::string trackWhere = where + " (" + spec.label + ")";
    spec.component = registry_.find(typeName);
    if (!spec.component)
        throw AnimationDataError(trackWhere, "no component type " + inQuotes(typeName));
    // Tested before the field lookup, so this name means the component's own switch even if the
    // type has a field called "enabled".
    if (fieldName == "enabled") {
        spec.target = TrackTarget::Enabled;
        spec.kind = FieldKind::Bool;
        return;
    }
    spec.target = TrackTarget::Field;
    // The full name is tried first, so a field whose name contains a dot wins over reading its end
    // as a channel. For "color.a" with no such field, the lookup falls back to "color" with
    // channel "a".
    spec.field = spec.component->findField(fieldName);
    std::string base;
    std::string_view suffix;
    bool channel = false;
    if (!spec.field && splitChannel(fieldName, base, suffix)) {
        spec.field = spec.component->findField(base);
        // The suffix counts as a channel only if the base is a field; otherwise the error below
        // quotes the full name as written.
        channel = spec.field != nullptr;
    }
    if (!spec.field)
        throw AnimationDataError(trackWhere, typeName + " has no field " + inQuotes(fieldName));
    spec.kind = spec.field->kind;
    // References and lists have no value a key could hold, so they are turned away before any key
    // is read.
    switch (spec.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::List:
            throw AnimationDataError(trackWhere, "a " + std::string(fieldKindName(spec.kind)) +
                                                     " field cannot be animated");
        default:
            break;
    }
    spec.channelCount = channelCount(spec.kind);
    if (channel) selectChannel(spec, suffix, trackWhere);
}

// Fills spec.keys from [time, value] pairs. At least one key is required.
void TrackReader::readKeys(const json& keys, float clipLength, TrackSpec& spec,
                           const std::string& where) const {
    if (!keys.is_array() || keys.empty())
        throw AnimationDataError(where, "\"keys\" must be a list of [time, value] pairs");
    // Stays -1 until key 0 has set the number of values that the other keys must match.
    int count = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string keyWhere = where + ", key " + std::to_string(i);
        const json& pair = keys[i];
        if (!pair.is_array() || pair.size() != 2)
            throw AnimationDataError(keyWhere, "expected [time, value], got " + preview(pair));
        Keyframe key;
        key.time = readNumber(pair[0], keyWhere);
        // Both ends are allowed, so a key may sit exactly at 0 or at the clip's length.
        if (key.time < 0.0f || key.time > clipLength)
            throw AnimationDataError(
                keyWhere, "time outside the clip's 0.." + shortNumber(clipLength) + " s");
        // Only going back in time is refused; two keys may share the same time.
        if (!spec.keys.empty() && key.time < spec.keys.back().time)
            throw AnimationDataError(keyWhere, "keys must be in time order");
        int n = readValue(pair[1], spec, key, keyWhere);
        // With position keys [1, 2] and then [1, 2, 3], count is 2 and n is 3, so key 1 is
        // refused.
        if (count >= 0 && n != count)
            throw AnimationDataError(
                keyWhere,
                "has " + std::to_string(n) + " values where key 0 has " + std::to_string(count));
        // The spec's channelCount is adjusted only after the loop, because readValue uses it as
        // the most values a key may give.
        count = n;
        spec.keys.push_back(std::move(key));
    }
    // A vector written as [x, y] leaves z alone; a colour as [r, g, b] leaves alpha alone.
    if (spec.channelCount > 1) spec.channelCount = count;
}

// Stores the value in key and returns how many channels it gave, which readKeys compares between
// keys.
int TrackReader::readValue(const json& value, const TrackSpec& spec, Keyframe& key,
                           const std::string& where) const {
    // Covers single-value kinds and a channel picked by suffix, so "position.x" takes a bare
    // number and not a list.
    if (spec.channelCount == 1) {
        switch (spec.kind) {
            case FieldKind::Bool:
                key.value[0] = readFlag(value, where) ? 1.0f : 0.0f;
                break;
            case FieldKind::String:
                if (!value.is_string())
                    throw AnimationDataError(where, "expected a string, got " + preview(value));
                key.text = value.get<std::string>();
                break;
            // A single colour channel such as "color.a" still has the kind Color, so the 0..1
            // limit applies to it too.
            case FieldKind::Color:
                key.value[0] = readChannel(value, where);
                break;
            default:
                key.value[0] = readNumber(value, where);
                break;
        }
        return 1;
    }
    if (spec.kind == FieldKind::Color && value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw AnimationDataError(
                where, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + preview(value));
        // Seven characters give three passes and nine give four. In "#FF8000", pass 1 reads s[3]
        // and s[4], "80", which is 128 / 255, about 0.502.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0)
                throw AnimationDataError(where, "bad hex digit in " + preview(value));
            key.value[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return static_cast<int>(s.size() - 1) / 2;
    }
    // The bounds are 3 to 4 values for a colour, exactly 2 for a Vec2 and 2 to 3 for a Vec3, since
    // channelCount still holds the full size here.
    std::size_t least = spec.kind == FieldKind::Color ? 3 : 2;
    std::size_t most = static_cast<std::size_t>(spec.channelCount);
    const char* forms = spec.kind == FieldKind::Color  ? "[r, g, b], [r, g, b, a] or \"#RRGGBB\""
                        : spec.kind == FieldKind::Vec2 ? "[x, y]"
                                                       : "[x, y] or [x, y, z]";
    if (!value.is_array() || value.size() < least || value.size() > most)
        throw AnimationDataError(where,
                                 std::string("expected ") + forms + ", got " + preview(value));
    for (std::size_t i = 0; i < value.size(); ++i)
        key.value[i] = spec.kind == FieldKind::Color ? readChannel(value[i], where)
                                                     : readNumber(value[i], where);
    return static_cast<int>(value.size());
}

}  // namespace platform
