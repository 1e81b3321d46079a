#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>

namespace platform {

class Component;
class SceneObject;

// What a scene file may write into a registered field.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectRef,     // Ref<SceneObject>, written as an object path
    ComponentRef,  // Ref<SomeComponent>, written as the path of the object that holds it
    List,          // std::vector of one of the kinds above
};

const char* fieldKindName(FieldKind kind);

// How the scene loader reaches one field of a component without knowing its C++ type. For a
// list, `kind` is List and the element's kind, reference type and assignment are described by
// the other members; `address` then gives the std::vector.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;
    // The component class a ComponentRef accepts (its registered name comes from the registry).
    std::type_index refType = typeid(void);
    std::function<bool(const Component&)> accepts;

    std::function<void*(Component&)> address;
    // For references: assigns the target (null clears) to the Ref the pointer designates.
    std::function<void(void* ref, SceneObject* target)> assignObject;
    std::function<void(void* ref, Component* target)> assignComponent;
    // For lists.
    std::function<void(void* list, std::size_t size)> resizeList;
    std::function<void*(void* list, std::size_t index)> listElement;

    FieldKind valueKind() const { return kind == FieldKind::List ? elementKind : kind; }
};

}  // namespace platform
