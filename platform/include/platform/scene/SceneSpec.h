#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/scene/FieldInfo.h"

namespace platform {

class ComponentType;

// The checked contents of a scene or template file, as the reader hands them to the builder.
// Every value already has the form its field wants; only references are still paths, because
// they are resolved against the objects the builder makes. Type and field pointers point into
// the engine's component registry.

// One value read for a field (or a list element) of kind `kind`.
struct FieldValue {
    FieldKind kind = FieldKind::Int;
    bool flag = false;
    int whole = 0;
    float number = 0.0f;
    std::string text;  // a string, or a reference's path
    Vec3 vector;       // Vec2 values use x and y
    Color color;
    bool null = false;  // a reference written as null
    std::vector<FieldValue> items;

    bool isReference() const {
        return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef;
    }
};

struct FieldSpec {
    const FieldInfo* info = nullptr;
    FieldValue value;

    bool holdsReferences() const {
        return info->valueKind() == FieldKind::ObjectRef ||
               info->valueKind() == FieldKind::ComponentRef;
    }
};

struct ComponentSpec {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

// The scene-object properties an entry may set; unset ones keep what the object already has.
struct ObjectProperties {
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec3> scale;
};

// A change to one object of a template copy, written beside the placement.
struct OverrideSpec {
    std::string object;  // path below the copy's root, "." for the root itself
    std::string place;   // "overrides[2]", for messages
    ObjectProperties properties;
    const ComponentType* component = nullptr;  // null: only object properties change
    std::optional<bool> enabled;
    std::vector<FieldSpec> fields;
};

// An object entry: an object of its own, or a placement of a template when `templateName` is set.
struct ObjectSpec {
    std::string name;  // empty for a placement that keeps the template root's name
    // The object's path in its file's notation; for an unnamed placement, empty, and the
    // builder joins `parentPath` with the template root's name.
    std::string path;
    std::string parentPath;
    ObjectProperties properties;
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    std::string templateName;
    std::vector<OverrideSpec> overrides;

    bool isPlacement() const { return !templateName.empty(); }
};

struct SceneFileSpec {
    std::string label;
    std::vector<ObjectSpec> roots;
};

struct TemplateSpec {
    std::string name;
    std::string label;
    ObjectSpec root;
};

// "A" + "B" → "A/B"; the top level ("") and a template's root (".") vanish from the join.
inline std::string joinPath(const std::string& parent, const std::string& child) {
    if (parent.empty() || parent == ".") return child;
    if (child == ".") return parent;
    return parent + "/" + child;
}

}  // namespace platform
