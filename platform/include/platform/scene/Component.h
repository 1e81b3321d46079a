#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Lifetime.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {

class Engine;
class Log;
class Scene;
class SceneContext;
class SceneObject;
class ComponentType;
struct Contact;
struct Overlap;

// The hooks the frame loop calls on every live component, as bits: a pass visits only the
// components whose class overrides its hook.
using HookMask = std::uint8_t;
inline constexpr HookMask physicsStepHook = 1;
inline constexpr HookMask frameHook = 2;
inline constexpr HookMask lateFrameHook = 4;
// Not passes: the class hears contacts begin or continue, so the physics works out their points;
// it hears overlaps continue, so the physics calls it for every overlapping pair at every step.
inline constexpr HookMask contactBeginHook = 8;
inline constexpr HookMask contactContinueHook = 16;
inline constexpr HookMask overlapContinueHook = 32;
inline constexpr HookMask allHooks = physicsStepHook | frameHook | lateFrameHook |
                                     contactBeginHook | contactContinueHook | overlapContinueHook;

// Base of every component. A component belongs to one scene object for its whole life and is
// called by the frame loop through the hooks below (the order is in docs/frame-loop.md).
//
// Hooks run only while the component is enabled and its object is active in the hierarchy,
// except onCreate and onDestroy. onCreate runs once, the first time the object is active in the
// hierarchy (at load, or later when an inactive object is first switched on).
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    // What the scene module offers its components (log, routines, registry, assets).
    SceneContext& context() const;
    // The engine that runs this component's scene: clocks, input, random numbers, scene loads,
    // services. The engine module defines it (it is the scenes' context); the scene module
    // itself goes through context().
    Engine& engine() const;
    Log& log() const;
    const ComponentType* type() const { return type_; }
    // The hooks its class overrides (all of them for a class not known).
    HookMask hooks() const { return hooks_; }

    bool enabled() const { return enabled_; }
    // Switching a component off calls onDisable but does not stop its routines.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed routine owned by this component: it runs at once up to its first wait. It
    // ends when it returns, when stopped, when this component is destroyed or when the object
    // becomes inactive in the hierarchy.
    RoutineHandle startRoutine(Routine routine);
    // Stops the routine if it still runs; the handle becomes empty. Safe from inside the routine.
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Calls the operation registered under this name for this component's class after a delay
    // in scaled seconds (0: at the next delayed-call point of the frame). Logs a warning when the
    // class has no such operation. Pending calls are dropped if the component is destroyed.
    void callLater(std::string_view operation, float delaySeconds);
    // Calls a registered operation now; false (with a warning) when there is none.
    bool callOperation(std::string_view operation);

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactContinue(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onOverlapBegin(const Overlap&) {}
    virtual void onOverlapContinue(const Overlap&) {}
    virtual void onOverlapEnd(const Overlap&) {}
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    // A component whose class is not known gets every pass, as if it overrode them all.
    HookMask hooks_ = allHooks;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run without a matching onDisable
    bool destroyed_ = false;
};

// A class that does not declare a hook names the base's public one through &T::hook; its own
// declaration (a private one included, which cannot be named from here) means it overrides.
template <class T>
concept inheritsPhysicsStepHook = requires {
    requires std::same_as<decltype(&T::onPhysicsStep), void (Component::*)()>;
};
template <class T>
concept inheritsFrameHook = requires {
    requires std::same_as<decltype(&T::onFrame), void (Component::*)()>;
};
template <class T>
concept inheritsLateFrameHook = requires {
    requires std::same_as<decltype(&T::onLateFrame), void (Component::*)()>;
};
template <class T>
concept inheritsContactBeginHook = requires {
    requires std::same_as<decltype(&T::onContactBegin), void (Component::*)(const Contact&)>;
};
template <class T>
concept inheritsContactContinueHook = requires {
    requires std::same_as<decltype(&T::onContactContinue), void (Component::*)(const Contact&)>;
};
template <class T>
concept inheritsOverlapContinueHook = requires {
    requires std::same_as<decltype(&T::onOverlapContinue), void (Component::*)(const Overlap&)>;
};

// The per-frame hooks class T overrides, itself or through a base between it and Component.
template <class T>
constexpr HookMask hooksOverriddenBy() {
    HookMask hooks = 0;
    if (!inheritsPhysicsStepHook<T>) hooks |= physicsStepHook;
    if (!inheritsFrameHook<T>) hooks |= frameHook;
    if (!inheritsLateFrameHook<T>) hooks |= lateFrameHook;
    if (!inheritsContactBeginHook<T>) hooks |= contactBeginHook;
    if (!inheritsContactContinueHook<T>) hooks |= contactContinueHook;
    if (!inheritsOverlapContinueHook<T>) hooks |= overlapContinueHook;
    return hooks;
}

}  // namespace platform
