/*
 * Owns the tree of objects and drives the life of their components: create and enable, start, the
 * per-step and per-frame hooks, then disable and destroy. Objects own their components, while the
 * scene keeps raw pointers to them in a general list and one list per hook. Those pointers must
 * leave the lists before a component is freed. destroy() only queues; flushDestroyed() does the
 * real work, so hooks can ask for destruction while the lists are being walked.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneContext.h"

namespace platform {

namespace {

// Only ever counts up, across scenes, so no two component sets share a version.
std::uint64_t nextComponentSetVersion = 0;

}  // namespace

Scene::Scene(SceneContext& context, std::string name)
    : context_(&context), name_(std::move(name)), componentSetVersion_(++nextComponentSetVersion) {
    context.prepareScene(*this);
}

template <class Match>
SceneObject* Scene::findFirst(Match&& match) const {
    SceneObject* found = nullptr;
    for (const auto& root : roots_) {
        root->visit(false, [&](const SceneObject& o) {
            if (match(o) && !o.isDestroyPending()) found = const_cast<SceneObject*>(&o);
            // True only while nothing is found, so the visit goes on until the first match.
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

Scene::~Scene() {
    // Components go first, while the physics world they live in still exists.
    for (auto& root : roots_) teardown(*root);
    roots_.clear();
    components_.clear();
    physicsStepHooks_.clear();
    frameHooks_.clear();
    lateFrameHooks_.clear();
    attachments_.clear();
}

SceneObject& Scene::createObject(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *roots_.back();
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    return findFirst([&](const SceneObject& o) { return o.tag() == tag; });
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& root : roots_)
        root->visit(false, [&](const SceneObject& o) {
            // An object queued for destruction still sits in the tree until the flush, but
            // searches already leave it out.
            if (o.tag() == tag && !o.isDestroyPending())
                found.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    return found;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    // A slash makes it a path; otherwise the first object with that name is taken. The path search
    // needs its own checks for inactive and dying objects, which findPath() does not add.
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPath(nameOrPath);
        return o && o->activeInHierarchy() && !o->isDestroyPending() ? o : nullptr;
    }
    return findFirst([&](const SceneObject& o) { return o.name() == nameOrPath; });
}

SceneObject* Scene::findPath(std::string_view path) const {
    return SceneObject::findAmong(roots_, path);
}

void Scene::destroy(SceneObject& object) {
    // The flag keeps an object from being queued twice. Components have no such flag, so
    // flushDestroyed() skips repeats instead.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    objectsToDestroy_.push_back(Ref<SceneObject>(&object));
}

void Scene::destroy(Component& component) {
    componentsToDestroy_.push_back(Ref<Component>(&component));
}

void Scene::registerComponent(Component& component) {
    components_.push_back(&component);
    componentSetVersion_ = ++nextComponentSetVersion;
    // hooks_ is a set of bits, so a component lands only in the lists it asked for and the passes
    // need not visit the others.
    if (component.hooks_ & physicsStepHook) physicsStepHooks_.push_back(&component);
    if (component.hooks_ & frameHook) frameHooks_.push_back(&component);
    if (component.hooks_ & lateFrameHook) lateFrameHooks_.push_back(&component);
}

void Scene::hierarchyChanged() {
    componentSetVersion_ = ++nextComponentSetVersion;
}

void Scene::makeLive() {
    if (live_) return;
    live_ = true;
    // Index loop: onCreate may add top-level objects.
    for (std::size_t i = 0; i < roots_.size(); ++i) runCreateAndEnable(*roots_[i]);
}

void Scene::runCreateAndEnable(SceneObject& subtreeRoot) {
    // An inactive object holds back its whole subtree. Otherwise parents go before their children.
    if (!subtreeRoot.activeInHierarchy()) return;
    subtreeRoot.runCreateAndEnable();
    // An index loop, since callbacks may add children and reallocate the vector.
    for (std::size_t i = 0; i < subtreeRoot.children_.size(); ++i)
        runCreateAndEnable(*subtreeRoot.children_[i]);
}

void Scene::runPendingStarts() {
    // onStart may enable more components; they start in this same pass.
    std::vector<Ref<Component>> waiting;
    // size() is read again each round, so components queued by onStart() are reached too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c || c->started_ || c->destroyed_) continue;
        // Not able to run now, so it stays queued for a later pass instead of losing its start.
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(pendingStarts_[i]);
            continue;
        }
        // Set before the call, so disabling and enabling inside onStart() does not queue it again;
        // a second queue entry is skipped above.
        c->started_ = true;
        c->onStart();
    }
    pendingStarts_.swap(waiting);
}

template <class F>
void Scene::forEachLiveComponent(const std::vector<Component*>& list, F&& hook) {
    // Components added during the pass get their first call in the next one.
    const std::size_t count = list.size();
    // Indexes survive growth of the list but not removal. Nothing may shrink it during a pass, so
    // a hook must use destroy(), which only queues.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_ && !c->destroyed_) hook(*c);
    }
}

void Scene::runPhysicsStepHooks() {
    forEachLiveComponent(physicsStepHooks_, [](Component& c) { c.onPhysicsStep(); });
}

void Scene::runFrameHooks() {
    forEachLiveComponent(frameHooks_, [](Component& c) { c.onFrame(); });
}

void Scene::runLateFrameHooks() {
    forEachLiveComponent(lateFrameHooks_, [](Component& c) { c.onLateFrame(); });
}

void Scene::retire(Component& c) {
    if (c.destroyed_) return;
    // Routines stop before the callbacks, so none of them resumes on a component that is being
    // taken down.
    context_->routines().stopAllOwnedBy(&c);
    if (c.live_) {
        // Cleared first, so a setEnabled(false) inside onDisable() does not call it again.
        c.live_ = false;
        c.onDisable();
    }
    // onDestroy() pairs with creation: a component that was never created gets no call.
    if (c.created_) c.onDestroy();
    c.destroyed_ = true;
    // The pointers stay in the lists for now; pruneComponents() removes them before the memory is
    // freed.
    prune_ = true;
}

void Scene::teardown(SceneObject& object) {
    for (auto& c : object.components_) retire(*c);
    for (auto& child : object.children_) teardown(*child);
}

void Scene::destroyNow(SceneObject& object) {
    teardown(object);
    std::unique_ptr<SceneObject> owned;
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == &object) {
            // Taking ownership out of the tree keeps the object alive past the erase, because
            // pruning still reads destroyed_ from its components.
            owned = std::move(*it);
            siblings.erase(it);
            break;
        }
    // The components list must not name the freed components.
    pruneComponents();
    owned.reset();
}

void Scene::pruneComponents() {
    if (!prune_) return;
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(physicsStepHooks_, gone);
    std::erase_if(frameHooks_, gone);
    std::erase_if(lateFrameHooks_, gone);
    componentSetVersion_ = ++nextComponentSetVersion;
    prune_ = false;
}

void Scene::flushDestroyed() {
    // Destroying may queue more (onDestroy destroying another object); run until settled.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Ref<Component>> components;
        // The queue is swapped out so that callbacks can add to it without disturbing this loop;
        // their additions are handled in the next round.
        components.swap(componentsToDestroy_);
        for (Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            SceneObject& owner = c->object();
            retire(*c);
            // Must come before the erase below, which frees the component: pruning reads its
            // destroyed_ flag.
            pruneComponents();
            std::erase_if(owner.components_, [c](const auto& owned) { return owned.get() == c; });
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(objectsToDestroy_);
        for (Ref<SceneObject>& ref : objects)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject& root) {
    std::unique_ptr<SceneObject> owned;
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &root) {
            owned = std::move(*it);
            roots_.erase(it);
            break;
        }
    // Null when the object is not a top-level one of this scene.
    return owned;
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> root) {
    roots_.push_back(std::move(root));
}

void Scene::carryIn(std::unique_ptr<SceneObject> root) {
    // Unlike adoptRoot(), which only links the object in, this first hands the object over to this
    // scene.
    root->adoptScene(*this);
    roots_.push_back(std::move(root));
}

// Takes a root out alive: its components leave this scene's lists but are not retired, so neither
// onDisable() nor onDestroy() runs. For an object that is not a root it returns null and changes
// nothing.
std::unique_ptr<SceneObject> Scene::carryOut(SceneObject& root) {
    std::unique_ptr<SceneObject> owned = detachRoot(root);
    if (!owned) return owned;
    std::vector<const Component*> leaving;
    owned->visit(true, [&](const SceneObject& o) {
        for (const auto& c : o.components()) leaving.push_back(c.get());
        return true;
    });
    auto isLeaving = [&](Component* c) {
        return std::find(leaving.begin(), leaving.end(), c) != leaving.end();
    };
    // pruneComponents() would not do here, as it drops only destroyed components and these live
    // on.
    std::erase_if(components_, isLeaving);
    std::erase_if(physicsStepHooks_, isLeaving);
    std::erase_if(frameHooks_, isLeaving);
    std::erase_if(lateFrameHooks_, isLeaving);
    componentSetVersion_ = ++nextComponentSetVersion;
    return owned;
}

}  // namespace platform
