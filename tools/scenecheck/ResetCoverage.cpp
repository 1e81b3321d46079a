/*
 * Finds the components that a retry would leave as they were. resetByTheStartLine first gathers
 * the set of components whose reset is called directly, then checkResetCoverage walks the scene,
 * looks up each component's type in the kinds table and reports those that are neither in that set
 * nor under a caller in it. checkGatesRewound then compares the animators that keys resume with
 * those the start lines list. Types and operations are matched by name, so the table must spell
 * them exactly as registered.
 */
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BallonEventCaller.h"
#include "ChildFinderForRock.h"
#include "DragonEventCaller.h"
#include "InstantiaterEventCaller.h"
#include "IronEventCaller.h"
#include "LionEventCaller.h"
#include "NeedleEventCaller.h"
#include "ResumeAnimation.h"
#include "SceneCheck.h"
#include "StageResetCall.h"
#include "StartLine.h"
#include "TrainEventCaller.h"
#include "WoodEventCaller.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rotationEventCaller.h"

namespace scenecheck {
namespace {

// Each kind of object that a retry brings back: the component and its reset operation, the reset
// caller above it that calls the operation, and how the start line reaches that caller.
struct Kind {
    std::string_view type, operation;
    // An empty caller turns off the search up through the parents, so such a kind counts as reset
    // only when it is in the bound set itself.
    std::string_view caller, callerOperation;
    // This serves only the wording of a finding. The fields that really bind a caller are read in
    // resetByTheStartLine, so a kind with a new field needs a change there too.
    std::string_view field;
};

// Wooden blocks are reached through the start line's list of groups; a wall monster has no caller,
// so a stage reset call must name it.
constexpr Kind kinds[] = {
    {"RockBreak", "ResetObject", "ChildFinderForRock", "CallFunctionToAllChildren",
     "childForRockScriptHere"},
    {"LionMove", "ResetPosition", "LionEventCaller", "LionResetCaller", "lionObjectList"},
    {"ballonObject", "ResetPosition", "BallonEventCaller", "BallonResetCaller", "ballonObjectList"},
    {"ballonObject_Iron", "ResetPosition", "BallonEventCaller", "BallonResetCaller",
     "ballonObjectList"},
    {"ironScript", "ResetPosition", "IronEventCaller", "IronResetCaller", "IronObjectList"},
    {"DragonObject", "ResetAnimation", "DragonEventCaller", "DragonResetCaller",
     "dragonObjectList"},
    {"NeedleObject", "resetNeedle", "NeedleEventCaller", "NeedleResetCaller", "needleObjectList"},
    {"SpikeScript", "resetSpike", "NeedleEventCaller", "NeedleResetCaller", "needleObjectList"},
    {"RotationObject", "ResetPosition", "rotationEventCaller", "RotationResetCaller",
     "rotationObjectList"},
    {"TrainMoving", "ResetObject", "TrainEventCaller", "TrainResetCaller", "trainObjectList"},
    {"InstantiaterObject", "ResetObject", "InstantiaterEventCaller", "InstantiaterResetCaller",
     "instantiaterObjectList"},
    {"WoodEventCaller", "resetSetting", "", "", "woodObjectList"},
    {"WoodScript", "ResetAnimation", "WoodEventCaller", "resetSetting", ""},
    {"wallMonster", "ResetPosition", "", "", ""},
};

std::string_view typeName(const platform::Component& c) {
    return c.type() ? std::string_view(c.type()->name()) : std::string_view();
}

// Null means that no reset is asked of this type. An untyped component ends up here as well, since
// its empty name matches no row.
const Kind* kindOf(std::string_view type) {
    for (const Kind& k : kinds)
        if (k.type == type) return &k;
    return nullptr;
}

template <class F>
void forEachObject(const platform::Scene& scene, F&& visit) {
    for (const auto& root : scene.roots())
        root->visit(true, [&](const platform::SceneObject& o) {
            visit(o);
            return true;
        });
}

template <class T>
std::vector<T*> allComponents(const platform::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.roots())
        for (T* t : root->getComponentsInChildren<T>(true)) found.push_back(t);
    return found;
}

// Whether the stage reset calls `operation` when it names a component of type `type`: the
// component's own reset, or the reset of a caller.
bool isResetOperation(std::string_view type, std::string_view operation) {
    // "wallMonster" with "ResetPosition" matches as a component's own reset, and "LionEventCaller"
    // with "LionResetCaller" as a caller's; "RockBreak" with "ResetPosition" matches neither,
    // because its row says "ResetObject".
    for (const Kind& k : kinds)
        if ((k.type == type && k.operation == operation) ||
            (k.caller == type && k.callerOperation == operation))
            return true;
    return false;
}

// The components whose reset operation the stage reset calls itself: the callers the start line
// references, the wooden-block callers of its groups, and whatever a stage reset call names.
std::set<const platform::Component*> resetByTheStartLine(const platform::Scene& scene) {
    std::set<const platform::Component*> bound;
    for (const StartLine* line : allComponents<StartLine>(scene)) {
        // The references have different caller types, so they are turned into plain Component
        // pointers for one loop to take; an unset one is null and is skipped.
        const std::initializer_list<const platform::Component*> callers = {
            line->childForRockScriptHere.get(), line->lionObjectList.get(),
            line->ballonObjectList.get(),       line->IronObjectList.get(),
            line->dragonObjectList.get(),       line->needleObjectList.get(),
            line->rotationObjectList.get(),     line->trainObjectList.get(),
            line->instantiaterObjectList.get()};
        for (const platform::Component* caller : callers)
            if (caller) bound.insert(caller);
        // The list holds groups rather than callers, so the WoodEventCaller components are
        // searched for beneath each group.
        for (const auto& group : line->woodObjectList)
            if (group)
                for (WoodEventCaller* wood : group->getComponentsInChildren<WoodEventCaller>(true))
                    bound.insert(wood);
    }
    for (const StageResetCall* call : allComponents<StageResetCall>(scene)) {
        // A call that lacks its start line or its target binds nothing, so what it was meant to
        // reset can still be reported.
        if (!call->startLineScriptHere || !call->target) continue;
        for (const auto& c : call->target->components())
            if (typeName(*c) == call->targetComponent &&
                isResetOperation(call->targetComponent, call->operation)) {
                bound.insert(c.get());
                // Only the first component of the named type is bound, as a name-bound call finds
                // it. With two wallMonster components on the target, the second stays unbound and
                // is reported.
                break;
            }
    }
    return bound;
}

bool underBoundCaller(const platform::SceneObject& object, std::string_view caller,
                      const std::set<const platform::Component*>& bound) {
    // The search starts at the object itself and goes on past an unbound caller, since a bound one
    // may sit higher up. The name must match too: a RockBreak under a bound LionEventCaller is
    // still not reset.
    for (const platform::SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (typeName(*c) == caller && bound.count(c.get())) return true;
    return false;
}

std::string whatIsMissing(const Kind& kind, bool hasStartLine) {
    const std::string type(kind.type);
    // The order of these tests matters. Without a start line no other advice would help, and
    // WoodEventCaller must come before the empty-caller test, which it would also meet and which
    // would point to a StageResetCall instead of woodObjectList.
    if (!hasStartLine) return type + " has no start line to reset it (the scene has no StartLine)";
    if (kind.type == "WoodEventCaller")
        return type + " lies under no object of the start line's woodObjectList";
    if (kind.caller.empty())
        return type + " is named by no StageResetCall of the start line (operation " +
               std::string(kind.operation) + ")";
    if (kind.field.empty())
        return type + " lies under no " + std::string(kind.caller) +
               " that the stage reset reaches";
    return type + " lies under no " + std::string(kind.caller) +
           " that the start line binds (StartLine." + std::string(kind.field) + ")";
}

// An animation that a key resumes (a locked gate's bars) runs on after a retry unless the start
// line rewinds it: it must be among the start line's animatorsToControl.
void checkGatesRewound(const platform::Scene& scene, std::string_view file,
                       std::vector<Finding>& findings) {
    std::set<const platform::Animator*> rewound;
    // An unset list entry puts a null in the set, which does no harm because a null animator is
    // skipped before the lookup.
    for (const StartLine* line : allComponents<StartLine>(scene))
        for (const auto& animator : line->animatorsToControl) rewound.insert(animator.get());
    std::set<const platform::Animator*> reported;
    for (const ResumeAnimation* key : allComponents<ResumeAnimation>(scene)) {
        const platform::Animator* animator = key->animator.get();
        // The insert comes last, so only animators about to be reported enter the set. Two keys
        // that resume one animator thus give one finding, which names the first key.
        if (!animator || rewound.count(animator) || !reported.insert(animator).second) continue;
        findings.push_back({std::string(file), animator->object().path(),
                            "Animator is resumed by the key " + key->object().path() +
                                " but not rewound by the start line "
                                "(StartLine.animatorsToControl)"});
    }
}

}  // namespace

void checkResetCoverage(const platform::Scene& scene, std::string_view file,
                        std::vector<Finding>& findings) {
    // The set must be complete before the walk, since a start line may stand after the objects it
    // resets.
    const std::set<const platform::Component*> bound = resetByTheStartLine(scene);
    const bool hasStartLine = !allComponents<StartLine>(scene).empty();
    forEachObject(scene, [&](const platform::SceneObject& object) {
        for (const auto& c : object.components()) {
            const Kind* kind = kindOf(typeName(*c));
            if (!kind || bound.count(c.get())) continue;
            // A WoodScript passes here when a WoodEventCaller on it or above it is bound. Take the
            // group off woodObjectList and, unless a stage reset call names that caller, both the
            // caller and the script are reported.
            if (!kind->caller.empty() && underBoundCaller(object, kind->caller, bound)) continue;
            findings.push_back(
                {std::string(file), object.path(), whatIsMissing(*kind, hasStartLine)});
        }
    });
    checkGatesRewound(scene, file, findings);
}

}  // namespace scenecheck
