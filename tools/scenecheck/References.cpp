/*
 * Walks each object under the scene's roots and tests the references and name-bound calls held by
 * a few component classes, adding a finding for each one that leads nowhere. checkReferences
 * builds a Place for every component that has a type, checkComponent picks the fields to test by
 * the component's class, and checkNamedCall and checkEntries do the testing. Faults go through
 * Place::fault into the caller's vector, and the scene itself is only read.
 */
#include <string>
#include <string_view>
#include <vector>

#include "ChildFinderForRock.h"
#include "RockBreak.h"
#include "SceneCheck.h"
#include "StageResetCall.h"
#include "StartLine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace scenecheck {
namespace {

std::string_view typeName(const platform::Component& c) {
    return c.type() ? std::string_view(c.type()->name()) : std::string_view();
}

// Bundles where a fault would lie, so that a check passes on only the field and the reason. It
// holds views and references, not copies, so it must not outlive the component check it is built
// for.
struct Place {
    std::string_view file;
    const platform::SceneObject& object;
    std::string_view component;
    std::vector<Finding>& findings;

    // Component "StartLine" and field "woodObjectList[2]" give the message
    // "StartLine.woodObjectList[2]: names nothing".
    void fault(std::string_view field, const std::string& what) const {
        findings.push_back({std::string(file), object.path(),
                            std::string(component) + "." + std::string(field) + ": " + what});
    }
};

// The first component of type `type` on `target`, as a name-bound call finds it.
const platform::Component* componentNamed(const platform::SceneObject& target,
                                          std::string_view type) {
    for (const auto& c : target.components())
        if (typeName(*c) == type) return c.get();
    return nullptr;
}

// A call bound by name (a button's press, a stage reset call): the object, the component type
// on it and the operation of that type must all be there, or the call does nothing when it
// comes.
void checkNamedCall(const Place& at, std::string_view objectField,
                    const platform::SceneObject* target, std::string_view componentField,
                    std::string_view type, std::string_view operationField,
                    std::string_view operation) {
    // Each lookup needs the result of the one before, so the first that fails ends the check and a
    // call yields at most one finding.
    if (!target) return at.fault(objectField, "names no object");
    const platform::Component* c = componentNamed(*target, type);
    if (!c)
        return at.fault(componentField, target->path() + " holds no " +
                                            (type.empty() ? "component" : std::string(type)));
    if (!c->type()->findOperation(operation))
        at.fault(operationField,
                 std::string(type) + " has no operation \"" + std::string(operation) + "\"");
}

// A registered field's value, read as the loader wrote it (for classes that keep their fields
// private).
template <class T>
const T& field(const platform::Component& c, std::string_view name) {
    // The caller must pass a name that the type registers, and T must be that field's exact type,
    // since the cast from the address does not check it.
    const platform::FieldInfo* info = c.type()->findField(name);
    return *static_cast<const T*>(info->address(const_cast<platform::Component&>(c)));
}

template <class T>
void checkEntries(const Place& at, std::string_view field,
                  const std::vector<platform::Ref<T>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) at.fault(std::string(field) + "[" + std::to_string(i) + "]", "names nothing");
}

void checkComponent(const Place& at, const platform::Component& c) {
    if (const auto* call = dynamic_cast<const StageResetCall*>(&c)) {
        checkNamedCall(at, "target", call->target.get(), "targetComponent", call->targetComponent,
                       "operation", call->operation);
    } else if (dynamic_cast<const platform::UiButton*>(&c)) {
        const std::string& operation = field<std::string>(c, "operation");
        // A button with an empty operation is taken as having no call by name, so its other fields
        // go untested; a stage reset call is tested even then.
        if (!operation.empty())
            checkNamedCall(at, "targetObject",
                           field<platform::Ref<platform::SceneObject>>(c, "targetObject").get(),
                           "targetComponent", field<std::string>(c, "targetComponent"), "operation",
                           operation);
    } else if (const auto* rocks = dynamic_cast<const ChildFinderForRock*>(&c)) {
        // The return stops at the first RockBreak that lacks the operation, so a caller with many
        // rocks yields one finding. With no RockBreak below it, the function name goes untested.
        for (const RockBreak* rock : c.object().getComponentsInChildren<RockBreak>(true))
            if (!rock->type()->findOperation(rocks->functionName))
                return at.fault("functionName",
                                "RockBreak has no operation \"" + rocks->functionName + "\"");
    } else if (const auto* line = dynamic_cast<const StartLine*>(&c)) {
        checkEntries(at, "woodObjectList", line->woodObjectList);
        checkEntries(at, "animatorsToControl", line->animatorsToControl);
    }
}

}  // namespace

void checkReferences(const platform::Scene& scene, std::string_view file,
                     std::vector<Finding>& findings) {
    for (const auto& root : scene.roots())
        root->visit(true, [&](const platform::SceneObject& object) {
            // Components without a type are passed over because the checks look up fields and
            // operations through type().
            for (const auto& c : object.components())
                if (c->type()) checkComponent(Place{file, object, typeName(*c), findings}, *c);
            return true;
        });
}

}  // namespace scenecheck
