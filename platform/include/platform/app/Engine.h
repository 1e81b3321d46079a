#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app/Random.h"
#include "platform/core/ListenerList.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Vec3.h"
#include "platform/input/Input.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneContext.h"

namespace platform {

class Component;
class Scene;
class SceneLoader;
class SceneObject;

// Draws the current scene at the end of each frame; the window and headless backends implement
// it. Without one, frames simply are not drawn.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void present(Scene& scene) = 0;
};

// The engine: clocks, input, the current scene and the frame loop. It is the context of the
// scenes it runs, and gives each new scene its physics world. The host (the window's main
// loop, the headless runner, a test) calls frame() once per frame; the engine never loops on its
// own. The order of one frame is written down in docs/frame-loop.md.
class Engine final : public SceneContext {
public:
    static constexpr int maxPhysicsStepsPerFrame = 8;

    struct Paths {
        std::filesystem::path assets;  // the game's data: Scenes/, Templates/, ProjectSettings.json
        std::filesystem::path data;    // the application's writable data path
    };

    Engine(Paths paths, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ComponentRegistry& registry() override { return registry_; }
    ProjectSettings& projectSettings() override { return settings_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Log& log() override { return log_; }
    RoutineScheduler& routines() override { return routines_; }
    SceneLoader& sceneLoader() { return *loader_; }
    const Paths& paths() const { return paths_; }
    const std::filesystem::path& assetsPath() const override { return paths_.assets; }
    const std::filesystem::path& dataPath() const { return paths_.data; }

    // Reads ProjectSettings.json from the assets; false (with the message) on a mistake.
    bool loadProjectSettings(std::string& error);

    // The current scene; null before the first load.
    Scene* scene() const { return scene_.get(); }
    // Loads a scene at once, replacing the current one. On failure the current scene stays and
    // the message names the file, object and field.
    bool loadSceneNow(std::string_view name, std::string& error);
    // The same from a scene file anywhere, for a level designer's file outside the assets.
    bool loadSceneFileNow(const std::filesystem::path& file, std::string& error);
    // Replaces the current scene with one already built (by the loader or by code) and makes it
    // live; kept objects move over and the scene-loaded listeners run. A pending loadScene
    // request made before the switch is dropped.
    void setScene(std::unique_ptr<Scene> next);
    // Loads a scene at the frame's load point (after destruction). The last request wins.
    void loadScene(std::string_view name) { pendingScene_ = std::string(name); }
    // Makes a top-level object (and its subtree) survive scene loads. A child is first moved to
    // the top level. Objects kept this way must not carry physics.
    void keepAcrossLoads(SceneObject& object);
    // Called after each scene load with the new scene; the subscription lives as long as the
    // owner (a component, or null for the engine's lifetime).
    void onSceneLoaded(const Component* owner, std::function<void(Scene&)> callback);
    // Called when a load asked for with loadScene fails at the frame's load point, with the
    // scene's name and why (the error is logged too). The current scene stays exactly as it was,
    // so whoever asked can put back what it changed in expecting the load (a paused stage its
    // time scale). The subscription lives as long as the owner (null: the engine's lifetime).
    void onSceneLoadFailed(
        const Lifetime* owner,
        std::function<void(const std::string& name, const std::string& why)> callback);

    // Copies a template into the current scene at a position, at the top level, with no
    // rotation. Null (with an error logged) when the template is missing or faulty.
    SceneObject* instantiate(std::string_view templateName, Vec3 position);

    // Delayed calls of registered operations by name (Component::callLater).
    void callLater(Component& component, std::string operation, float delaySeconds) override;
    void prepareScene(Scene& scene) override;

    // Runs one frame of unscaled length `seconds`.
    void frame(float seconds);
    int physicsStepsLastFrame() const { return stepsLastFrame_; }
    // Drops the time gathered toward the next physics step, as a scene load does, so the next
    // frame steps the world as a loaded scene's first frame does (a stage put back for a retry
    // then plays its first frame again to the bit).
    void restartPhysicsSteps() { physicsAccumulator_ = 0.0; }
    std::int64_t physicsStepCount() const { return physicsSteps_; }

    void setPresenter(FramePresenter* presenter) { presenter_ = presenter; }

    // Subsystems the engine does not know by type (the sound device, the renderer, the art
    // store…) are attached by the host and found by components here. The engine does not own
    // them; the host keeps them alive as long as the engine.
    template <class T>
    void attachService(T* service) {
        services_[typeid(T)] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Attaches a service the engine itself owns, for defaults made on demand (the silent sound
    // device of a test). It is destroyed with the engine, after the scene.
    template <class T>
    T& adoptService(std::unique_ptr<T> service) {
        T& adopted = *service;
        ownedServices_.push_back(std::shared_ptr<void>(std::move(service)));
        attachService<T>(&adopted);
        return adopted;
    }

    // Focus and background changes from the window or the phone. Listeners live as long as
    // their owner component (null: as long as the engine).
    void onFocusChanged(const Component* owner, std::function<void(bool hasFocus)> callback);
    void notifyFocusChanged(bool hasFocus);
    // Runs at the start of every frame, right after the input and before anything of the scene
    // (also with no scene): the point where services deliver their completions on the game
    // thread (docs/frame-loop.md, "Frame begin"). The callback lives as long as its owner (null: as
    // long as the engine).
    void onFrameBegin(const Lifetime* owner, std::function<void()> callback);

    // Asks the host to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct DelayedCall {
        Ref<Component> component;
        std::string operation;
        double due;
    };
    void runDelayedCalls();

    Paths paths_;
    Log log_;
    Time time_;
    Random random_;
    Input input_;
    ComponentRegistry registry_;
    ProjectSettings settings_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Scene> scene_;
    std::vector<Ref<SceneObject>> keptObjects_;
    std::vector<DelayedCall> delayedCalls_;
    ListenerList<Scene&> sceneLoadedListeners_;
    ListenerList<const std::string&, const std::string&> sceneLoadFailedListeners_;
    ListenerList<bool> focusListeners_;
    ListenerList<> frameBeginListeners_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> ownedServices_;
    std::string pendingScene_;
    FramePresenter* presenter_ = nullptr;
    double physicsAccumulator_ = 0.0;
    int stepsLastFrame_ = 0;
    std::int64_t physicsSteps_ = 0;
    bool quitRequested_ = false;
};

}  // namespace platform
