/*
 * Looks up component types by name or C++ type, and a type's fields and operations by name.
 * Lookups that find nothing return null, except nameOf(), which falls back to a generic word for
 * use in text.
 */
#include "platform/scene/ComponentRegistry.h"

namespace platform {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Color:
            return "color";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::List:
            return "list";
    }
    // Reached only by a value outside the listed kinds; with no default label, compilers can warn
    // when a new kind lacks a case.
    return "value";
}

const FieldInfo* ComponentType::findField(std::string_view name) const {
    // A linear search, so the first match wins. The pointer refers into fields_ and lasts only
    // while that container is not changed.
    for (const FieldInfo& field : fields_)
        if (field.name == name) return &field;
    return nullptr;
}

const ComponentType::Operation* ComponentType::findOperation(std::string_view name) const {
    for (const auto& [opName, op] : operations_)
        if (opName == name) return &op;
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    // The key is copied into a std::string for the lookup, so the view need not outlive the call.
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
    auto it = byCppType_.find(cppType);
    return it == byCppType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::nameOf(std::type_index cppType) const {
    const ComponentType* type = find(cppType);
    return type ? type->name() : "component";
}

}  // namespace platform
