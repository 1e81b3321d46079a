#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Vec3.h"

namespace platform {

class Engine;
class Scene;
class SceneObject;
struct ProjectSettings;

// Builds scenes and template copies from the JSON scene files (format: docs/scene-files.md).
// Every mistake stops the load with one message naming the file, the object path and the field;
// nothing of a faulty file is ever made live.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    bool loadProjectSettings(const std::filesystem::path& file, ProjectSettings& out,
                             std::string& error);
    // Builds the scene `name` from Assets/Scenes/<name>.json, not yet live.
    std::unique_ptr<Scene> loadScene(std::string_view name, std::string& error);
    // The same from text; `fileLabel` names it in messages.
    std::unique_ptr<Scene> loadSceneText(std::string_view text, std::string_view sceneName,
                                         std::string_view fileLabel, std::string& error);
    // Copies the template Assets/Templates/<name>.json into a scene at the top level, at a
    // position, with no rotation. Hooks run when the scene is live. Null on a mistake.
    SceneObject* instantiate(Scene& scene, std::string_view templateName, Vec3 position,
                             std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
