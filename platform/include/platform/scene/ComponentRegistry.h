#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/ComponentType.h"

namespace platform {

// Every component class the scene files may name, registered once at start-up by the host:
// the platform's own classes and then the game's. Each class C provides
//     static void describe(ComponentTypeBuilder<C>&);
class ComponentRegistry {
public:
    template <class C>
    ComponentType& add(std::string name) {
        static_assert(std::is_base_of_v<Component, C>);
        auto type = std::make_unique<ComponentType>(
            name, typeid(C), [] { return std::unique_ptr<Component>(new C()); },
            [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
            hooksOverriddenBy<C>());
        ComponentType& added = *type;
        byName_[name] = type.get();
        byCppType_[typeid(C)] = type.get();
        types_.push_back(std::move(type));
        ComponentTypeBuilder<C> builder(added);
        C::describe(builder);
        return added;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cppType) const;
    template <class C>
    const ComponentType* find() const {
        return find(typeid(C));
    }
    // The registered name of a C++ class, or "component" when it is not registered.
    std::string nameOf(std::type_index cppType) const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, const ComponentType*> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byCppType_;
};

}  // namespace platform
