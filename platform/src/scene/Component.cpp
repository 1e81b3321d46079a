/*
 * Links a component to the scene it lives in: it reaches the log, routines and delayed calls
 * through its object, and turns changes of the enabled flag into onEnable() and onDisable(). The
 * live flag records which of the two ran last here, so neither is called twice in a row.
 */
#include "platform/scene/Component.h"

#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Component::~Component() = default;

// Needs an owning object, as do the context and log reached through it.
Scene& Component::scene() const {
    return object_->scene();
}
SceneContext& Component::context() const {
    return object_->scene().context();
}
Log& Component::log() const {
    return context().log();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag is stored even when the callbacks cannot run yet, as in a scene that is not live.
    enabled_ = enabled;
    if (!object_ || !object_->scene().isLive() || !object_->activeInHierarchy() || destroyed_)
        return;
    if (enabled && created_ && !live_) {
        // Set before the callback, so that an onEnable() which disables the component again still
        // gets its onDisable().
        live_ = true;
        onEnable();
        // A component that has already started is not queued again when it is re-enabled.
        if (!started_) scene().queueStart(*this);
    } else if (!enabled && live_) {
        live_ = false;
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A component that cannot run keeps no routine, as an inactive object stops its routines.
    if (destroyed_ || !object_->activeInHierarchy()) return {};
    // Passing this as the owner is what lets stopAllRoutines() find the routine.
    return context().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (handle) context().routines().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    context().routines().stopAllOwnedBy(this);
}

void Component::callLater(std::string_view operation, float delaySeconds) {
    context().callLater(*this, std::string(operation), delaySeconds);
}

bool Component::callOperation(std::string_view operation) {
    // A component without a type has no operations, so any name ends in the warning below.
    const ComponentType::Operation* op = type_ ? type_->findOperation(operation) : nullptr;
    if (!op) {
        log().warning("no operation " + inQuotes(operation) + " on " +
                      (type_ ? type_->name() : std::string("component")) + " of " +
                      object_->path());
        return false;
    }
    (*op)(*this);
    return true;
}

}  // namespace platform
