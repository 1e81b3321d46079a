/*
 * Implements an object in the scene tree, which owns its children and components. World poses are
 * cached: a change marks the object and its descendants stale, and the next read recomputes them
 * from the root downwards. Whether an object is active depends on its own flag and its parent's
 * state; changes update the flags of the whole subtree first and then run component hooks, which
 * happens only in a live scene. Components are created once, may be enabled and disabled
 * repeatedly, and are queued for their start after being enabled.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Angles.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneContext.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::createChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    SceneObject& added = *child;
    children_.push_back(std::move(child));
    return added;
}

// Moves the object under a new parent, or to the top level for null, keeping its world position
// and rotation. World scale is not restored and may change. With parents at x 10 and then 5,
// unrotated and unscaled, a child at local 2 gets local 7 and stays at 12.
void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // Must be read before the object is detached, since both depend on the old parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    // Holds ownership between the two owners; without it, erasing the list entry would destroy
    // this object.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else {
        self = scene_->detachRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        scene_->adoptRoot(std::move(self));
    }
    poseChanged();
    scene_->hierarchyChanged();
    setPosition(worldPos);
    setRotation(worldRot);
    // Comes last because it may run hooks, which should find the object in its new place. A
    // top-level object counts as having an active parent.
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    return findAmong(children_, path);
}

// Splits "Arm/Hand/Tip" into "Arm" and "Hand/Tip" and searches level by level. If the first Arm
// has no such descendant, the search goes on with the next sibling of that name.
SceneObject* SceneObject::findAmong(const std::vector<std::unique_ptr<SceneObject>>& level,
                                    std::string_view path) {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& object : level) {
        if (object->name_ != head) continue;
        if (rest.empty()) return object.get();
        if (SceneObject* found = findAmong(object->children_, rest)) return found;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// A stale object has no fresh descendants, because refreshing a child refreshes its parents first;
// that is why the early return may skip the subtree. Ten moves without a read in between raise
// poseVersion_ once and notify the watchers once.
void SceneObject::poseChanged() {
    if (poseStale_) return;
    poseStale_ = true;
    ++poseVersion_;
    for (std::size_t i = 0; i < poseWatchers_.size(); ++i)
        poseWatchers_[i]->poseMayHaveChanged(*this);
    for (auto& child : children_) child->poseChanged();
}

void SceneObject::removePoseWatcher(PoseWatcher& watcher) {
    if (auto at = std::find(poseWatchers_.begin(), poseWatchers_.end(), &watcher);
        at != poseWatchers_.end())
        poseWatchers_.erase(at);
}

// Brings the cached world pose up to date, parents first. With a parent at (10, 0), turned by 180
// degrees and scaled by 2, a child at local (1, 0) is scaled to (2, 0), turned to (-2, 0) and
// lands at (8, 0). Depth is only added, without scale.
void SceneObject::refreshPose() const {
    if (!poseStale_) [[likely]]
        return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        parent_->refreshPose();
        worldPosition_ = {parent_->transformPoint(localPosition_.xy()),
                          parent_->worldPosition_.z + localPosition_.z};
        worldRotation_ = parent_->worldRotation_ + localRotation_;
        const Vec3 p = parent_->worldScale_;
        worldScale_ = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
    }
    worldCos_ = std::cos(degreesToRadians(worldRotation_));
    worldSin_ = std::sin(degreesToRadians(worldRotation_));
    poseStale_ = false;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition({parent_->inverseTransformPoint(world.xy()), world.z - parent_->position().z});
}

void SceneObject::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec2 SceneObject::right() const {
    refreshPose();
    return rotated({1.0f, 0.0f}, worldCos_, worldSin_);
}
Vec2 SceneObject::up() const {
    refreshPose();
    return rotated({0.0f, 1.0f}, worldCos_, worldSin_);
}

Vec2 SceneObject::transformPoint(Vec2 local) const {
    refreshPose();
    const Vec3 s = worldScale_;
    return worldPosition_.xy() + rotated({local.x * s.x, local.y * s.y}, worldCos_, worldSin_);
}

// Undoes transformPoint in reverse order: subtract the position, turn back, divide by the scale.
// An axis with scale 0 has no inverse and gives 0 instead of a division by zero.
Vec2 SceneObject::inverseTransformPoint(Vec2 world) const {
    Vec3 s = lossyScale();
    Vec2 v = rotated(world - position().xy(), -rotation());
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f};
}

// Takes ownership and, in a live scene on an active object, runs the first hooks at once.
// Otherwise they wait for runCreateAndEnable. Without a given type it is looked up by the
// component's runtime class.
Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentType* type) {
    Component& added = *component;
    added.object_ = this;
    added.type_ = type ? type : scene_->context().registry().find(typeid(added));
    // Hooks are taken only from the entry for exactly this class, since an entry for a base class
    // does not describe what a derived one implements.
    if (added.type_ && added.type_->cppType() == typeid(added)) added.hooks_ = added.type_->hooks();
    components_.push_back(std::move(component));
    scene_->registerComponent(added);
    if (scene_->isLive() && activeInHierarchy_) {
        added.created_ = true;
        added.onCreate();
        // onCreate may have disabled or destroyed the component or deactivated the object, so
        // everything is checked again before enabling.
        if (added.enabled_ && activeInHierarchy_ && !added.destroyed_) {
            added.live_ = true;
            added.onEnable();
            scene_->queueStart(added);
        }
    }
    return added;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    // Flags first, hooks second: an onEnable that looks at its children sees them as they are.
    std::vector<SceneObject*> changed;
    collectActiveChanges(parentActive, changed);
    if (!scene_->isLive()) return;
    for (SceneObject* object : changed) {
        // An earlier hook may have switched this object again, so its current flag decides which
        // way to go.
        if (object->activeInHierarchy_) {
            object->runCreateAndEnable();
        } else {
            object->runDisable();
        }
    }
}

void SceneObject::collectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    bool now = parentActive && activeSelf_;
    // If this object's state stays the same, so does that of its whole subtree, and the walk ends.
    // Parents are added before their children, which is also the order of the hooks.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto& child : children_) child->collectActiveChanges(now, changed);
}

void SceneObject::runDisable() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Routines stop for each component, even one that is not live and gets no onDisable.
        scene_->context().routines().stopAllOwnedBy(&c);
        if (c.live_) {
            c.live_ = false;
            c.onDisable();
        }
    }
}

// The flags are set before each hook, so a nested call does not run the same hook twice. onCreate
// runs once in a component's life, while onEnable runs on every return to the live state.
void SceneObject::runCreateAndEnable() {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_ || !activeInHierarchy_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        if (c.enabled_ && !c.live_ && activeInHierarchy_ && !c.destroyed_) {
            c.live_ = true;
            c.onEnable();
            if (!c.started_) scene_->queueStart(c);
        }
    }
}

// Points the whole subtree at its new scene and registers its components there. Components that
// are live but not yet started are queued again, because their earlier entry belongs to the old
// scene's queue.
void SceneObject::adoptScene(Scene& scene) {
    scene_ = &scene;
    for (auto& c : components_) {
        scene.registerComponent(*c);
        if (c->live_ && !c->started_) scene.queueStart(*c);
    }
    for (auto& child : children_) child->adoptScene(scene);
}

// Returns the first match in order of attachment, derived types included, or null. Components
// marked as destroyed are passed over while they are still in the list.
Component* SceneObject::getComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && type.isA(*c)) return c.get();
    return nullptr;
}

std::vector<Component*> SceneObject::getComponentsInChildren(const ComponentType& type) const {
    std::vector<Component*> found;
    visit(false, [&](const SceneObject& o) {
        // Objects waiting to be destroyed add nothing to the result.
        if (o.destroyPending_) return true;
        for (const auto& c : o.components_)
            if (!c->destroyed_ && type.isA(*c)) found.push_back(c.get());
        return true;
    });
    return found;
}

}  // namespace platform
