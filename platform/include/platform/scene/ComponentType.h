/*
 * Describes component classes at run time, so that fields and operations can be reached by name
 * without knowing the C++ class. ComponentRegistry::add makes a ComponentType and passes it to the
 * class's describe() through a ComponentTypeBuilder. The builder turns member pointers into
 * functions that take a plain Component or an untyped address, and FieldTraits picks the FieldKind
 * of a simple value at compile time. The typed knowledge stays inside those functions, so the C++
 * type must match wherever an untyped address is passed back in.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldInfo.h"

namespace platform {

class SceneObject;

// One registered component class: how to make one, the fields a scene file may set by name, and
// the operations that can be called by name (delayed calls, buttons, animation events).
class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&)>;

    ComponentType(std::string name, std::type_index cppType, Factory factory,
                  std::function<bool(const Component&)> isA, HookMask hooks)
        : name_(std::move(name)),
          cppType_(cppType),
          factory_(std::move(factory)),
          isA_(std::move(isA)),
          hooks_(hooks) {}

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cppType_; }
    // The caller owns the result. A new component has a null object_, so object() and whatever
    // goes through it must wait until it belongs to a scene object.
    std::unique_ptr<Component> create() const { return factory_(); }
    bool isA(const Component& component) const { return isA_(component); }
    // The per-frame hooks the class overrides (see hooksOverriddenBy).
    HookMask hooks() const { return hooks_; }

    const FieldInfo* findField(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const Operation* findOperation(std::string_view name) const;

    // Growing the vector can move its elements, so pointers and references into fields() do not
    // survive a later call.
    void addField(FieldInfo field) { fields_.push_back(std::move(field)); }
    void addOperation(std::string name, Operation op) {
        operations_.push_back({std::move(name), std::move(op)});
    }

private:
    std::string name_;
    std::type_index cppType_;
    Factory factory_;
    std::function<bool(const Component&)> isA_;
    HookMask hooks_;
    std::vector<FieldInfo> fields_;
    std::vector<std::pair<std::string, Operation>> operations_;
};

// Declared without a body on purpose: a field of a type with no specialisation below, such as
// double, fails to compile.
template <class T>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};

// The typed face of a ComponentType, used by each class's describe() to register its fields and
// operations once:
//     static void describe(ComponentTypeBuilder<PlayerControl>& t) {
//         t.field("maxSpeed", &PlayerControl::maxSpeed);
//         t.operation("Dead", &PlayerControl::Dead);
//     }
template <class C>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <class V>
    ComponentTypeBuilder& field(std::string name, V C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        // The cast is unchecked, so the component passed in must really be a C. The address points
        // into that component and dies with it.
        info.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        describeValue<V>(info, false);
        type_.addField(std::move(info));
        return *this;
    }

    // Takes only non-const methods without arguments or result. Since describe() is a member of C,
    // it can name private methods and fields here.
    ComponentTypeBuilder& operation(std::string name, void (C::*method)()) {
        type_.addOperation(std::move(name),
                           [method](Component& c) { (static_cast<C&>(c).*method)(); });
        return *this;
    }

private:
    template <class X>
    struct IsVector : std::false_type {};
    template <class X>
    struct IsVector<std::vector<X>> : std::true_type {
        using Element = X;
    };
    template <class X>
    struct IsRef : std::false_type {};
    template <class X>
    struct IsRef<Ref<X>> : std::true_type {
        using Target = X;
    };

    template <class V>
    void describeValue(FieldInfo& info, bool asElement) {
        FieldKind kind;
        if constexpr (IsVector<V>::value) {
            using E = typename IsVector<V>::Element;
            static_assert(!IsVector<E>::value, "lists of lists are not scene fields");
            // The element is described first, into the same info, and then the list is laid over
            // it. A std::vector<Ref<Camera>> ends with kind List, elementKind ComponentRef and
            // refType Camera, and its assignComponent takes the address of one element, as
            // listElement returns it, not that of the list.
            describeValue<E>(info, true);
            info.kind = FieldKind::List;
            // Resizing may move the elements, so fetch element addresses only after it.
            info.resizeList = [](void* list, std::size_t n) { static_cast<V*>(list)->resize(n); };
            // The index is not checked and must be below the list's size. Taking an element's
            // address also rules out std::vector<bool>, whose elements have none.
            info.listElement = [](void* list, std::size_t i) -> void* {
                return &(*static_cast<V*>(list))[i];
            };
            return;
        } else if constexpr (IsRef<V>::value) {
            using Target = typename IsRef<V>::Target;
            if constexpr (std::is_same_v<Target, SceneObject>) {
                kind = FieldKind::ObjectRef;
                info.assignObject = [](void* ref, SceneObject* target) {
                    *static_cast<Ref<SceneObject>*>(ref) = target;
                };
            } else {
                static_assert(std::is_base_of_v<Component, Target>, "Ref of a component or object");
                kind = FieldKind::ComponentRef;
                info.refType = typeid(Target);
                info.accepts = [](const Component& c) {
                    return dynamic_cast<const Target*>(&c) != nullptr;
                };
                // The dynamic_cast yields null for a null target or one of another class, and that
                // null is what gets assigned; accepts tells beforehand whether a component fits.
                info.assignComponent = [](void* ref, Component* target) {
                    *static_cast<Ref<Target>*>(ref) = dynamic_cast<Target*>(target);
                };
            }
        } else {
            kind = FieldTraits<V>::kind;
        }
        if (asElement) {
            info.elementKind = kind;
        } else {
            info.kind = kind;
        }
    }

    // The functions stored in the type capture only member pointers, so the builder may be gone
    // once describe() returns.
    ComponentType& type_;
};

}  // namespace platform
