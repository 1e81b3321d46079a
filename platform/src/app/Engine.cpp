/*
 * Owns the current scene and drives it: each frame updates time and input, runs fixed physics
 * steps, the scene's hooks, waiting routines and delayed calls, and then presents the scene. A
 * scene name waiting in pendingScene_ is loaded only after the hooks have finished, so that switch
 * does not pull the scene from under them. Both load methods build the new scene completely and
 * hand it to setScene, which moves kept objects over and makes it live.
 */
#include "platform/app/Engine.h"

#include <algorithm>

#include "platform/core/InQuotes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

Engine::Engine(Paths paths, std::uint64_t seed)
    : paths_(std::move(paths)),
      random_(seed),
      routines_(time_),
      loader_(std::make_unique<SceneLoader>(*this)) {}

Engine::~Engine() {
    // The scene goes first, while the engine's other members still exist for its components to use
    // during their teardown.
    scene_.reset();
}

bool Engine::loadProjectSettings(std::string& error) {
    return loader_->loadProjectSettings(paths_.assets / "ProjectSettings.json", settings_, error);
}

bool Engine::loadSceneNow(std::string_view name, std::string& error) {
    std::unique_ptr<Scene> next = loader_->loadScene(name, error);
    // The current scene has not been touched yet, so a failed load leaves it running.
    if (!next) return false;
    setScene(std::move(next));
    return true;
}

bool Engine::loadSceneFileNow(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Scene> next = loader_->loadSceneFile(file, error);
    if (!next) return false;
    setScene(std::move(next));
    return true;
}

// Needs a non-null scene, which both callers check for.
void Engine::setScene(std::unique_ptr<Scene> next) {
    // A load asked for by the scene being replaced is stale; the new scene may ask again.
    pendingScene_.clear();
    if (scene_) {
        std::vector<std::unique_ptr<SceneObject>> kept;
        // Kept objects leave the old scene untouched before it is torn down.
        std::vector<SceneObject*> keptRoots;
        for (const auto& root : scene_->roots())
            if (std::find_if(keptObjects_.begin(), keptObjects_.end(),
                             [&](const Ref<SceneObject>& r) { return r.get() == root.get(); }) !=
                keptObjects_.end())
                keptRoots.push_back(root.get());
        // A second loop, because carryOut takes objects out of the old scene while the loop above
        // is walking its roots.
        for (SceneObject* root : keptRoots) kept.push_back(scene_->carryOut(*root));
        scene_.reset();
        for (auto& root : kept) next->carryIn(std::move(root));
    }
    scene_ = std::move(next);
    // Time left over from the old scene must not cause physics steps in the new one.
    physicsAccumulator_ = 0.0;
    // Runs after scene_ is assigned, so code started here already finds the new scene in the
    // engine.
    scene_->makeLive();
    sceneLoadedListeners_.call(*scene_);
}

void Engine::keepAcrossLoads(SceneObject& object) {
    // setScene looks for kept objects among the scene's roots only, so a child has to be detached.
    // An object given a parent again later is no longer found there by itself.
    if (object.parent()) object.setParent(nullptr);
    for (const Ref<SceneObject>& kept : keptObjects_)
        if (kept.get() == &object) return;
    keptObjects_.push_back(Ref<SceneObject>(&object));
}

void Engine::onSceneLoaded(const Component* owner, std::function<void(Scene&)> callback) {
    sceneLoadedListeners_.add(owner, std::move(callback));
}

void Engine::onSceneLoadFailed(
    const Lifetime* owner,
    std::function<void(const std::string& name, const std::string& why)> callback) {
    sceneLoadFailedListeners_.add(owner, std::move(callback));
}

void Engine::onFocusChanged(const Component* owner, std::function<void(bool)> callback) {
    focusListeners_.add(owner, std::move(callback));
}

void Engine::onFrameBegin(const Lifetime* owner, std::function<void()> callback) {
    frameBeginListeners_.add(owner, std::move(callback));
}

void Engine::notifyFocusChanged(bool hasFocus) {
    focusListeners_.call(hasFocus);
}

// Returns null without a scene, silently, and also when the loader fails, which is logged.
SceneObject* Engine::instantiate(std::string_view templateName, Vec3 position) {
    if (!scene_) return nullptr;
    std::string error;
    SceneObject* copy = loader_->instantiate(*scene_, templateName, position, error);
    if (!copy) log_.error(error);
    return copy;
}

void Engine::prepareScene(Scene& scene) {
    scene.attach(std::make_unique<PhysicsWorld>(scene, settings_));
}

// Declared by the scene module's Component, whose scenes always run in an engine.
Engine& Component::engine() const {
    return static_cast<Engine&>(context());
}

void Engine::callLater(Component& component, std::string operation, float delaySeconds) {
    if (!component.type() || !component.type()->findOperation(operation)) {
        log_.warning("no operation " + inQuotes(operation) + " to call later on " +
                     component.object().path());
        return;
    }
    // The due time is absolute game time. A negative delay counts as 0, and even then the call
    // waits for runDelayedCalls.
    delayedCalls_.push_back({Ref<Component>(&component), std::move(operation),
                             time_.time() + std::max(0.0f, delaySeconds)});
}

void Engine::runDelayedCalls() {
    if (delayedCalls_.empty()) return;
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> later;
    for (DelayedCall& call : delayedCalls_)
        (time_.time() >= call.due ? due : later).push_back(std::move(call));
    // The swap must come before the calls, because an operation may use callLater and add to
    // delayedCalls_.
    delayedCalls_.swap(later);
    // Calls queued by these calls wait for the next delayed-call point.
    for (DelayedCall& call : due)
        if (Component* c = call.component.get()) c->callOperation(call.operation);
}

void Engine::frame(float seconds) {
    time_.beginFrame(seconds);
    input_.beginFrame();
    frameBeginListeners_.call();
    Scene* scene = scene_.get();
    stepsLastFrame_ = 0;
    if (scene) {
        scene->runPendingStarts();
        // Unused time carries over: with a step of 0.02 s, a 0.05 s frame runs two steps and
        // leaves 0.01 s for the next.
        physicsAccumulator_ += time_.deltaTime();
        constexpr double step = Time::fixedStep;
        // A tiny tolerance keeps 1/30 s frames at their exact 1-2-2 rhythm despite rounding.
        while (physicsAccumulator_ + 1e-7 >= step) {
            if (stepsLastFrame_ == maxPhysicsStepsPerFrame) {
                // A frame that fell far behind drops the rest rather than spiral.
                physicsAccumulator_ = 0.0;
                break;
            }
            physicsAccumulator_ -= step;
            ++stepsLastFrame_;
            ++physicsSteps_;
            time_.setInPhysicsStep(true);
            // Hooks run before the world steps, so their changes count in this step; collision
            // events and waiting routines follow with its results.
            scene->runPhysicsStepHooks();
            PhysicsWorld& world = PhysicsWorld::of(*scene);
            world.step(Time::fixedStep);
            world.dispatchEvents();
            routines_.resumePhysicsStepWaiters();
            time_.setInPhysicsStep(false);
        }
        scene->runFrameHooks();
        routines_.resumeFrameWaiters();
        runDelayedCalls();
        // Late hooks come after frame hooks, routines and delayed calls, so they work on what
        // those left. Destroyed objects are flushed once the last hook is done.
        scene->runLateFrameHooks();
        scene->flushDestroyed();
    }
    if (!pendingScene_.empty()) {
        // Emptying the name first means a failed load is not retried every frame, and a scene
        // asked for while the new one goes live is kept for the next frame.
        std::string name = std::exchange(pendingScene_, {});
        std::string error;
        if (!loadSceneNow(name, error)) {
            log_.error("scene " + inQuotes(name) + " did not load" +
                       (scene_ ? ", " + inQuotes(scene_->name()) + " stays" : std::string()) +
                       ": " + error);
            sceneLoadFailedListeners_.call(name, error);
        }
    }
    // Reads scene_ again, because the local pointer may refer to a scene that the load above has
    // destroyed.
    if (presenter_ && scene_) presenter_->present(*scene_);
}

}  // namespace platform
