#pragma once

#include <filesystem>
#include <string>

namespace platform {

class Component;
class ComponentRegistry;
class Log;
class RoutineScheduler;
class Scene;
struct ProjectSettings;

// What scene code needs from whoever runs its scenes, and no more: the engine implements it.
// Scenes, objects, components, the loader and the template library reach the log, the routine
// scheduler, the component registry, the project settings and the assets through it, so the
// scene module knows nothing of the engine above it. Game thread only.
class SceneContext {
public:
    virtual Log& log() = 0;
    virtual RoutineScheduler& routines() = 0;
    virtual ComponentRegistry& registry() = 0;
    virtual ProjectSettings& projectSettings() = 0;
    // The game's data: Scenes/, Templates/, ProjectSettings.json.
    virtual const std::filesystem::path& assetsPath() const = 0;
    // Calls a registered operation of the component after a delay in scaled seconds.
    virtual void callLater(Component& component, std::string operation, float delaySeconds) = 0;
    // Gives a scene being made what other modules keep per scene (the physics world); called
    // once from the scene's constructor.
    virtual void prepareScene(Scene& scene) = 0;

protected:
    ~SceneContext() = default;
};

}  // namespace platform
