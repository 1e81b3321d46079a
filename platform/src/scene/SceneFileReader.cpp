/*
 * Turns the JSON text of a scene or template into a tree of specs, and throws SceneFileError with
 * the place in the file at the first fault. readScene and readTemplate parse the text and hand
 * each entry to readObject, which calls itself for children and branches to readPlacement when an
 * entry names a template. Tags, layers, component types and fields are looked up in settings_ and
 * registry_ during the reading, so a spec holds just for the settings and registry it was read
 * against. A File carries the label and the value reader down through these calls.
 */
#include "platform/scene/SceneFileReader.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/core/InQuotes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldValueReader.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/ProjectSettings.h"

namespace platform {

namespace {

using nlohmann::json;

// Refuses keys outside the known list, so a misspelt key fails the read instead of being silently
// ignored. The prefix matters for nested entries: with prefix "overrides[2]." a stray "colour" is
// reported at "overrides[2].colour".
void checkKeys(const json& entry, std::initializer_list<std::string_view> known,
               const FilePlace& place, const std::string& prefix = {}) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        FilePlace at = place;
        at.field = prefix + key;
        throw SceneFileError(at, "unknown key");
    }
}

// A name becomes one step of the object's path, so it can't hold the separator, and "." is already
// the path of a template's root.
void checkName(const std::string& name, const FilePlace& place) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw SceneFileError(place,
                             "a name must be non-empty, without \"/\", and not \".\" or "
                             "\"..\", got " +
                                 inQuotes(name));
}

// The name is later appended to the Templates directory to find the file. "enemies/drone" passes
// and reaches a subdirectory; a leading "/" would replace the directory when the paths are joined.
// The ".." test looks at the whole text, so "a..b" is refused too.
void checkTemplateName(const std::string& name, const FilePlace& place) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos)
        throw SceneFileError(place, "malformed template name " + inQuotes(name));
}

}  // namespace

json SceneFileReader::parse(std::string_view text, std::string_view label) {
    json doc;
    std::string error;
    if (!parseJson(text, JsonLimits{}, doc, error))
        throw SceneFileError(FilePlace{label, {}, {}, {}}, error);
    return doc;
}

SceneFileSpec SceneFileReader::readScene(std::string_view text, std::string label) const {
    SceneFileSpec spec;
    spec.label = std::move(label);
    // Built from spec.label, because label has just been moved from.
    FilePlace place{spec.label, {}, {}, {}};
    json doc = parse(text, spec.label);
    if (!doc.is_object())
        throw SceneFileError(place, "a scene file holds a JSON object with \"objects\", got " +
                                        FieldValueReader::preview(doc));
    // Runs before the test for "objects", so a file holding {"object": []} is told that "object"
    // is unknown, not merely that "objects" is missing.
    checkKeys(doc, {"objects"}, place);
    place.field = "objects";
    if (!doc.contains("objects")) throw SceneFileError(place, "missing");
    const json& objects = doc["objects"];
    if (!objects.is_array())
        throw SceneFileError(
            place, "expected a list of objects, got " + FieldValueReader::preview(objects));
    FieldValueReader values(false);
    File file{spec.label, values};
    spec.roots.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        spec.roots.push_back(readObject(objects[i], file, "", i, false));
    return spec;
}

// The whole document is one object entry, with no wrapper as in a scene file. The name argument is
// the one the template is requested by; the root entry still needs its own "name", unless it is
// itself a placement of another template.
TemplateSpec SceneFileReader::readTemplate(std::string_view text, std::string name,
                                           std::string label) const {
    TemplateSpec spec;
    spec.name = std::move(name);
    spec.label = std::move(label);
    json doc = parse(text, spec.label);
    FieldValueReader values(true);
    File file{spec.label, values};
    spec.root = readObject(doc, file, "", 0, true);
    return spec;
}

// Reads one entry and, depth first, the objects below it. "name" and "template" are looked at
// before the other keys, because the two kinds of entry allow different keys and only a plain
// object must have a name. The index serves error messages alone: an unnamed entry with index 1 is
// reported as "#2" under its parent.
ObjectSpec SceneFileReader::readObject(const json& entry, const File& file,
                                       const std::string& parentPath, std::size_t index,
                                       bool templateRoot) const {
    ObjectSpec spec;
    spec.parentPath = parentPath;
    // Until the name is known the entry is named by its place among its siblings.
    std::string where = templateRoot ? "." : joinPath(parentPath, "#" + std::to_string(index + 1));
    FilePlace place{file.label, where, {}, {}};
    if (!entry.is_object())
        throw SceneFileError(place,
                             "expected an object entry, got " + FieldValueReader::preview(entry));
    if (entry.contains("name")) {
        place.field = "name";
        spec.name = FieldValueReader::readString(entry["name"], place);
        checkName(spec.name, place);
        place.field.clear();
    }
    if (entry.contains("template")) {
        place.field = "template";
        spec.templateName = FieldValueReader::readString(entry["template"], place);
        checkTemplateName(spec.templateName, place);
        // A template's root has the path "." whatever its name. A placement without a name leaves
        // spec.path empty, and readPlacement then picks another way to name it in errors.
        if (templateRoot) {
            spec.path = ".";
        } else if (!spec.name.empty()) {
            spec.path = joinPath(parentPath, spec.name);
        }
        readPlacement(entry, file, spec);
        return spec;
    }
    // Tested only after the template branch has returned, since a placement may leave its name
    // out.
    if (spec.name.empty()) {
        place.field = "name";
        throw SceneFileError(place, "missing");
    }
    spec.path = templateRoot ? "." : joinPath(parentPath, spec.name);
    // From here on errors give the real path in place of the "#2" form.
    place.object = spec.path;
    // "overrides" is not in this list, so it is refused on an object that places no template.
    checkKeys(entry,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
               "children"},
              place);
    spec.properties = readProperties(entry, file, spec.path, {});
    if (entry.contains("components")) {
        const json& components = entry["components"];
        place.field = "components";
        if (!components.is_array())
            throw SceneFileError(place, "expected a list of components, got " +
                                            FieldValueReader::preview(components));
        for (std::size_t i = 0; i < components.size(); ++i)
            spec.components.push_back(readComponent(components[i], file, spec.path, i));
    }
    if (entry.contains("children")) {
        const json& children = entry["children"];
        place.field = "children";
        if (!children.is_array())
            throw SceneFileError(
                place, "expected a list of objects, got " + FieldValueReader::preview(children));
        // Children receive spec.path as their parent path, so it has to be set before this loop.
        // File order is kept.
        for (std::size_t i = 0; i < children.size(); ++i)
            spec.children.push_back(readObject(children[i], file, spec.path, i, false));
    }
    return spec;
}

// Fills in the rest of a spec whose name, template name and path readObject has already set. The
// template itself is not opened here: overrides are checked for form and for known types and
// fields, not for whether their target exists in the template.
void SceneFileReader::readPlacement(const json& entry, const File& file, ObjectSpec& spec) const {
    // Used for messages only; spec.path stays empty for an unnamed placement. One of template
    // "drone" is reported as "drone" under its parent.
    const std::string where =
        spec.path.empty() ? joinPath(spec.parentPath, spec.templateName) : spec.path;
    FilePlace place{file.label, where, {}, {}};
    // Comes before checkKeys, which would also refuse these keys but say just "unknown key". With
    // both present, "components" is the one reported.
    if (entry.contains("components") || entry.contains("children")) {
        place.field = entry.contains("components") ? "components" : "children";
        throw SceneFileError(place,
                             "a template placement takes no components or children; "
                             "change the copy through \"overrides\"");
    }
    checkKeys(entry,
              {"template", "name", "tag", "layer", "active", "position", "rotation", "scale",
               "overrides"},
              place);
    spec.properties = readProperties(entry, file, where, {});
    if (!entry.contains("overrides")) return;
    const json& overrides = entry["overrides"];
    place.field = "overrides";
    if (!overrides.is_array())
        throw SceneFileError(
            place, "expected a list of overrides, got " + FieldValueReader::preview(overrides));
    for (std::size_t i = 0; i < overrides.size(); ++i)
        spec.overrides.push_back(readOverride(overrides[i], file, where, i));
}

// Shared by plain objects, placements and overrides. An absent key leaves its member of p as
// constructed. The prefix only shapes error places: empty for an entry's own keys, "overrides[0]."
// for those of the first override.
ObjectProperties SceneFileReader::readProperties(const json& entry, const File& file,
                                                 std::string_view object,
                                                 const std::string& prefix) const {
    ObjectProperties p;
    FilePlace place{file.label, object, {}, {}};
    // Sets the field in the shared place and returns it, so the throws for an unknown tag or layer
    // below still point at the key that was just read.
    auto at = [&](const char* key) -> const FilePlace& {
        place.field = prefix + key;
        return place;
    };
    if (entry.contains("tag")) {
        std::string tag = FieldValueReader::readString(entry["tag"], at("tag"));
        if (!settings_.hasTag(tag)) throw SceneFileError(place, "unknown tag " + inQuotes(tag));
        p.tag = std::move(tag);
    }
    if (entry.contains("layer")) {
        std::string layer = FieldValueReader::readString(entry["layer"], at("layer"));
        // The spec keeps the index, not the name, which ties it to the order of the layers in
        // these settings.
        int index = settings_.layerIndex(layer);
        if (index < 0) throw SceneFileError(place, "unknown layer " + inQuotes(layer));
        p.layer = index;
    }
    if (entry.contains("active"))
        p.active = FieldValueReader::readBool(entry["active"], at("active"));
    if (entry.contains("position"))
        p.position = FieldValueReader::readVec3(entry["position"], at("position"), 0.0f);
    if (entry.contains("rotation"))
        p.rotation = FieldValueReader::readNumber(entry["rotation"], at("rotation"));
    if (entry.contains("scale"))
        p.scale = FieldValueReader::readVec3(entry["scale"], at("scale"), 1.0f);
    return p;
}

ComponentSpec SceneFileReader::readComponent(const json& entry, const File& file,
                                             const std::string& object, std::size_t index) const {
    // Until the type is known, the component is named by its position: a bad type in the second
    // one is reported at "components[1].type".
    FilePlace place{file.label, object, {}, "components[" + std::to_string(index) + "]"};
    if (!entry.is_object())
        throw SceneFileError(place, "expected a component entry {\"type\": ...}, got " +
                                        FieldValueReader::preview(entry));
    if (!entry.contains("type")) throw SceneFileError(place, "missing \"type\"");
    place.field += ".type";
    std::string typeName = FieldValueReader::readString(entry["type"], place);
    ComponentSpec spec;
    spec.type = registry_.find(typeName);
    if (!spec.type) {
        // The type name has been read, so the error names the component by it and drops the list
        // position.
        place.field.clear();
        place.component = typeName;
        throw SceneFileError(place, "no component type of this name is registered");
    }
    if (entry.contains("enabled")) {
        FilePlace at{file.label, object, spec.type->name(), "enabled"};
        spec.enabled = FieldValueReader::readBool(entry["enabled"], at);
    }
    // A component's fields sit beside "type" and "enabled" in the same entry, hence the true,
    // which makes readFields pass over those two.
    spec.fields = readFields(entry, *spec.type, file, object, true);
    return spec;
}

// Fields come out sorted by key, not in file order, because nlohmann::json keeps an object's keys
// sorted.
std::vector<FieldSpec> SceneFileReader::readFields(const json& fields, const ComponentType& type,
                                                   const File& file, const std::string& object,
                                                   bool inComponentEntry) const {
    std::vector<FieldSpec> read;
    read.reserve(fields.size());
    for (const auto& [key, value] : fields.items()) {
        // Inside an override's "fields" these two keys are not skipped and are looked up like
        // other fields.
        if (inComponentEntry && (key == "type" || key == "enabled")) continue;
        FilePlace place{file.label, object, type.name(), key};
        FieldSpec field;
        // Found before the value is read, because the field's info decides how the value is read.
        field.info = type.findField(key);
        if (!field.info) throw SceneFileError(place, type.name() + " has no field of this name");
        field.value = file.values.read(value, *field.info, place);
        read.push_back(std::move(field));
    }
    return read;
}

OverrideSpec SceneFileReader::readOverride(const json& entry, const File& file,
                                           const std::string& placement, std::size_t index) const {
    OverrideSpec spec;
    spec.place = "overrides[" + std::to_string(index) + "]";
    FilePlace place{file.label, placement, {}, spec.place};
    if (!entry.is_object())
        throw SceneFileError(place,
                             "expected an override entry, got " + FieldValueReader::preview(entry));
    const std::string prefix = spec.place + ".";
    checkKeys(entry,
              {"object", "component", "enabled", "fields", "tag", "layer", "active", "position",
               "rotation", "scale"},
              place, prefix);
    // Without "object" the override applies to the root of the copy. A single leading "./" is
    // dropped: "./Gun" becomes "Gun", while "./" alone ends up empty and is refused.
    spec.object = ".";
    if (entry.contains("object")) {
        place.field = prefix + "object";
        spec.object = FieldValueReader::readString(entry["object"], place);
        if (spec.object.starts_with("./")) spec.object.erase(0, 2);
        if (spec.object.empty()) throw SceneFileError(place, "empty object path");
    }
    // Only for error messages. spec.object stays relative to the placement.
    const std::string target = joinPath(placement, spec.object);
    spec.properties = readProperties(entry, file, target, prefix);
    // An override without a component may change object properties only. "enabled" and "fields"
    // belong to a component, so either of them alone is an error; if both are there, "fields" is
    // reported.
    if (!entry.contains("component")) {
        if (entry.contains("fields") || entry.contains("enabled")) {
            place.field = prefix + (entry.contains("fields") ? "fields" : "enabled");
            throw SceneFileError(place, "needs \"component\" to say which component it changes");
        }
        return spec;
    }
    place.field = prefix + "component";
    std::string typeName = FieldValueReader::readString(entry["component"], place);
    spec.component = registry_.find(typeName);
    if (!spec.component) {
        FilePlace at{file.label, target, typeName, {}};
        throw SceneFileError(at, "no component type of this name is registered");
    }
    if (entry.contains("enabled")) {
        FilePlace at{file.label, target, spec.component->name(), "enabled"};
        spec.enabled = FieldValueReader::readBool(entry["enabled"], at);
    }
    if (entry.contains("fields")) {
        const json& fields = entry["fields"];
        if (!fields.is_object()) {
            place.field = prefix + "fields";
            throw SceneFileError(place, "expected an object of field values, got " +
                                            FieldValueReader::preview(fields));
        }
        spec.fields = readFields(fields, *spec.component, file, target, false);
    }
    return spec;
}

}  // namespace platform
