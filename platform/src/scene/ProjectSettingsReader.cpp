/*
 * Reads the project settings from JSON text into tags, layer names and pairs of layers that do not
 * collide. The first problem found is thrown as a SceneFileError, whose place is kept up to date
 * as reading moves from key to key. Layers must be read before the pairs, which name them.
 */
#include "platform/scene/ProjectSettingsReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/InQuotes.h"
#include "platform/scene/FieldValueReader.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"

namespace platform {

namespace {

using nlohmann::json;

// The key must exist, since a const lookup cannot add it; callers test contains() first. The place
// keeps pointing at this key afterwards, so a caller's own error about the whole list names it
// too.
const json& listAt(const json& doc, const char* key, FilePlace& place) {
    place.field = key;
    const json& list = doc[key];
    if (!list.is_array())
        throw SceneFileError(place, "expected a list, got " + FieldValueReader::preview(list));
    return list;
}

std::string stringAt(const json& list, std::size_t i, const char* key, FilePlace& place) {
    place.field = std::string(key) + "[" + std::to_string(i) + "]";
    return FieldValueReader::readString(list[i], place);
}

}  // namespace

ProjectSettings ProjectSettingsReader::read(std::string_view text, std::string_view label) {
    ProjectSettings settings;
    FilePlace place{label, {}, {}, {}};
    json doc = SceneFileReader::parse(text, label);
    if (!doc.is_object())
        throw SceneFileError(place,
                             "expected a JSON object, got " + FieldValueReader::preview(doc));
    // Checked before anything is read, so a misspelt key is reported instead of being silently
    // ignored.
    for (const auto& [key, value] : doc.items())
        if (key != "tags" && key != "layers" && key != "nonCollidingLayers") {
            place.field = key;
            throw SceneFileError(place, "unknown key");
        }

    if (doc.contains("tags")) {
        const json& tags = listAt(doc, "tags", place);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            std::string tag = stringAt(tags, i, "tags", place);
            if (tag.empty()) throw SceneFileError(place, "empty tag");
            // Accepted but not stored, and skipped before the duplicate check, so it may even
            // appear twice.
            if (tag == "Untagged") continue;
            if (std::find(settings.tags.begin(), settings.tags.end(), tag) != settings.tags.end())
                throw SceneFileError(place, "tag " + inQuotes(tag) + " is listed twice");
            settings.tags.push_back(std::move(tag));
        }
    }
    // Added after the listed tags and only when absent, so a file that lists Player keeps it at
    // its own position.
    for (const char* builtIn : {"MainCamera", "Player"})
        if (!settings.hasTag(builtIn)) settings.tags.emplace_back(builtIn);

    if (doc.contains("layers")) {
        const json& layers = listAt(doc, "layers", place);
        if (layers.size() > ProjectSettings::layerCount)
            throw SceneFileError(place, std::to_string(layers.size()) + " layers, at most " +
                                            std::to_string(ProjectSettings::layerCount));
        // The file's list replaces the default names instead of merging with them. A name's
        // position is its layer index, and slots past the end of a shorter list stay empty.
        settings.layers = {};
        for (std::size_t i = 0; i < layers.size(); ++i) {
            std::string name = stringAt(layers, i, "layers", place);
            // Empty names may repeat, as they only hold a slot open. layerIndex() sees just the
            // names stored so far, so a hit means an earlier slot has this name.
            if (!name.empty() && settings.layerIndex(name) >= 0)
                throw SceneFileError(place, "layer " + inQuotes(name) + " is named twice");
            settings.layers[i] = std::move(name);
        }
    }

    if (doc.contains("nonCollidingLayers")) {
        const json& pairs = listAt(doc, "nonCollidingLayers", place);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            place.field = "nonCollidingLayers[" + std::to_string(i) + "]";
            const json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                throw SceneFileError(place, "expected a pair of layer names, got " +
                                                FieldValueReader::preview(pair));
            int a = settings.layerIndex(pair[0].get<std::string>());
            int b = settings.layerIndex(pair[1].get<std::string>());
            // When both names are unknown, the message shows the first.
            if (a < 0 || b < 0)
                throw SceneFileError(
                    place, "unknown layer " + FieldValueReader::preview(pair[a < 0 ? 0 : 1]));
            // Both names may be the same, which stops a layer from colliding with itself.
            settings.setLayersCollide(a, b, false);
        }
    }
    return settings;
}

}  // namespace platform
