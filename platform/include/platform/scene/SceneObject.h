#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {

class ComponentType;

class Scene;
class SceneObject;

// Hears that an object's world pose may have changed: the object or one above it was moved,
// turned, scaled or reparented. Called once per change after the pose was last read (reading the
// pose arms the next call), from inside whatever moved the object: note it and act later.
class PoseWatcher {
public:
    virtual void poseMayHaveChanged(SceneObject& object) = 0;

protected:
    ~PoseWatcher() = default;
};

// A node of the scene tree. Positions are in metres, rotation in degrees about the view axis
// (counter-clockwise positive), scale is per axis. The world pose is derived from the parent
// chain when first asked for and kept until this object or one above it moves; a physics body
// writes its pose back after each world step.
class SceneObject : public Lifetime {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Layer number 0..31; names come from the project settings.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Switching an object off calls onDisable on its live components, stops the routines of
    // every component below it, and hides the subtree from searches and hooks.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Creates an empty child (active, no components). Hooks run when the scene is live.
    SceneObject& createChild(std::string name);
    // Moves this object under another (null: the scene's top level), keeping its world pose.
    void setParent(SceneObject* parent);
    // The first direct child with this name, or a path "A/B" below this object.
    SceneObject* findChild(std::string_view path) const;
    // "Root/Child/Grandchild" from the scene's top level.
    std::string path() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        poseChanged();
    }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        poseChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        poseChanged();
    }

    Vec3 position() const {
        refreshPose();
        return worldPosition_;
    }
    void setPosition(Vec3 world);
    float rotation() const {
        refreshPose();
        return worldRotation_;
    }
    void setRotation(float worldDegrees);
    // World scale as the product of the chain's local scales.
    Vec3 lossyScale() const {
        refreshPose();
        return worldScale_;
    }
    // Rises whenever the world pose may have changed: this object or one above it was moved,
    // turned, scaled or reparented. Equal counts mean an unchanged pose.
    std::uint32_t poseVersion() const { return poseVersion_; }
    // A watcher stays until removed; it must be removed before it goes (the object does not own
    // it). Adding the same watcher twice makes two calls.
    void addPoseWatcher(PoseWatcher& watcher) { poseWatchers_.push_back(&watcher); }
    void removePoseWatcher(PoseWatcher& watcher);
    // Unit vectors of the object's x and y axes in the world.
    Vec2 right() const;
    Vec2 up() const;
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    // Adds a component. On an object of a live scene its onCreate/onEnable run at once when the
    // object is active.
    template <class T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& added = *owned;
        added.hooks_ = hooksOverriddenBy<T>();
        attach(std::move(owned), nullptr);
        return added;
    }
    Component& attach(std::unique_ptr<Component> component, const ComponentType* type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        return found;
    }
    // The first component of a registered class (by its ComponentType: a class known by name).
    Component* getComponent(const ComponentType& type) const;
    // Every component of a registered class in the active subtree, in hierarchy order; objects
    // waiting to be destroyed hold none (their children are still searched).
    std::vector<Component*> getComponentsInChildren(const ComponentType& type) const;
    // This object and its subtree in hierarchy order (an object's own components first, then
    // each child's subtree); inactive objects and their subtrees are skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.getComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }

    // Depth-first over this subtree; stops when the visitor returns false.
    template <class F>
    bool visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visitor(*this)) return false;
        for (const auto& child : children_)
            if (!child->visit(includeInactive, visitor)) return false;
        return true;
    }

    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Component;

    // Marks this subtree's cached poses stale. A stale object's whole subtree is stale already,
    // so the walk stops there.
    void poseChanged();
    void refreshPose() const;
    // Walks "A/B/C" down from one level of siblings (a scene's roots, or an object's children).
    static SceneObject* findAmong(const std::vector<std::unique_ptr<SceneObject>>& level,
                                  std::string_view path);

    void refreshActive(bool parentActive);
    void collectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed);
    void runCreateAndEnable();
    void runDisable();
    void adoptScene(Scene& scene);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    // Before the children and components, whose destructors may still remove themselves.
    std::vector<PoseWatcher*> poseWatchers_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint32_t poseVersion_ = 0;
    mutable bool poseStale_ = true;
    mutable Vec3 worldPosition_;
    mutable float worldRotation_ = 0.0f;
    mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
    mutable float worldCos_ = 1.0f;  // of worldRotation_
    mutable float worldSin_ = 0.0f;
};

}  // namespace platform
