#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class SceneContext;

// Per-scene state that a module above the scene keeps (the physics world): attached by the
// scene's context when the scene is made, owned by the scene, destroyed after its objects.
class SceneAttachment {
public:
    virtual ~SceneAttachment() = default;
};

// One loaded scene: its object tree, what other modules attach to it (its physics world) and the
// lists the frame loop walks.
// A scene is built first (objects, components, fields) and only then made live, so a scene file
// with a mistake never runs a single hook.
class Scene {
public:
    // The context gives the scene its attachments before this returns.
    Scene(SceneContext& context, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneContext& context() const { return *context_; }
    const std::string& name() const { return name_; }

    // The attachment of this type; null when none was attached.
    template <class T>
    T* attachment() const {
        for (const auto& [type, attached] : attachments_)
            if (type == typeid(T)) return static_cast<T*>(attached.get());
        return nullptr;
    }
    // Takes over an attachment, one per type (a second of the same type replaces the first).
    template <class T>
    T& attach(std::unique_ptr<T> attached) {
        T& kept = *attached;
        std::erase_if(attachments_, [](const auto& a) { return a.first == typeid(T); });
        attachments_.emplace_back(typeid(T), std::move(attached));
        return kept;
    }
    bool isLive() const { return live_; }

    SceneObject& createObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // Searches over active objects, in hierarchy order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // By name at any depth, or by a path "Root/Child" from the top level.
    SceneObject* find(std::string_view nameOrPath) const;
    // Any object, active or not, by its exact path from the top level.
    SceneObject* findPath(std::string_view path) const;
    template <class T>
    T* findComponent() const {
        for (const auto& root : roots_)
            if (T* t = root->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> found;
        for (const auto& root : roots_)
            for (T* t : root->getComponentsInChildren<T>()) found.push_back(t);
        return found;
    }

    // Destruction is carried out at the frame's safe point (after the late hooks); until then
    // the object still answers, but searches skip it.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // Frame-loop side.
    void makeLive();
    void runPendingStarts();
    void runPhysicsStepHooks();
    void runFrameHooks();
    void runLateFrameHooks();
    void flushDestroyed();
    // Takes a top-level object (with its subtree) out of this scene, hooks untouched, for the
    // engine to carry across a scene load.
    std::unique_ptr<SceneObject> detachRoot(SceneObject& root);
    void adoptRoot(std::unique_ptr<SceneObject> root);
    // Moving a kept object between scenes: its components leave one scene's lists and join the
    // other's, with no hook called.
    std::unique_ptr<SceneObject> carryOut(SceneObject& root);
    void carryIn(std::unique_ptr<SceneObject> root);

    // Every component of the scene in creation order, destroyed ones until the frame's safe point.
    const std::vector<Component*>& components() const { return components_; }
    // Changes whenever a component joins or leaves the scene or an object changes parents; never
    // the same for two different states, in this scene or any other, so a cache built over the
    // components (or their hierarchy order) can tell it is stale.
    std::uint64_t componentSetVersion() const { return componentSetVersion_; }

    // Component bookkeeping, called by SceneObject.
    void registerComponent(Component& component);
    void hierarchyChanged();
    void queueStart(Component& component) { pendingStarts_.push_back(Ref<Component>(&component)); }
    void runCreateAndEnable(SceneObject& subtreeRoot);

private:
    template <class F>
    void forEachLiveComponent(const std::vector<Component*>& list, F&& hook);
    // The first active object in hierarchy order that matches and is not being destroyed.
    template <class Match>
    SceneObject* findFirst(Match&& match) const;
    // Stops a component's routines and runs its onDisable/onDestroy, once.
    void retire(Component& component);
    void teardown(SceneObject& object);
    void destroyNow(SceneObject& object);
    void pruneComponents();

    SceneContext* context_;
    std::string name_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneAttachment>>> attachments_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; pruned at the safe point
    // The components of components_ whose class overrides each per-frame hook, in the same order.
    std::vector<Component*> physicsStepHooks_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> lateFrameHooks_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> objectsToDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    std::uint64_t componentSetVersion_;
    bool live_ = false;
    bool prune_ = false;
};

}  // namespace platform
