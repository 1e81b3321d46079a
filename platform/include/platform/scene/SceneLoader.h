#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vec3.h"

namespace platform {

class SceneContext;
class Scene;
class SceneObject;
struct ProjectSettings;

// Builds scenes and template copies from the JSON scene files (format: docs/scene-files.md).
// Every mistake stops the load with one message naming the file, the object path and the field;
// nothing of a faulty file is ever made live. Templates are read and checked once per loader and
// kept. Owned by the engine; game thread only.
class SceneLoader {
public:
    explicit SceneLoader(SceneContext& context);
    ~SceneLoader();

    // Reads tags, layer names and the non-colliding layer pairs into `out`, which is left as it
    // was on a mistake. Forgets the kept templates, which were checked against the old names.
    bool loadProjectSettings(const std::filesystem::path& file, ProjectSettings& out,
                             std::string& error);
    // Builds the scene `name` from Assets/Scenes/<name>.json, not yet live (Engine::setScene
    // makes it live). Null, with the message, on a mistake; no hook of it has run.
    // A name with "/", "\\" or ".." is refused: scenes are named, not reached by path.
    std::unique_ptr<Scene> loadScene(std::string_view name, std::string& error);
    // Whether loadScene(name) would find a file: Assets/Scenes/<name>.json is there (it is not
    // read, so a faulty file still counts). False for a name that is not plain. For menus that
    // show what a build ships before a press asks for a scene that is not there.
    bool sceneExists(std::string_view name) const;
    // The same from any scene file, named by its stem ("levels/Try.json": "Try").
    std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string& error);
    // The same from text; `fileLabel` names it in messages.
    std::unique_ptr<Scene> loadSceneText(std::string_view text, std::string_view sceneName,
                                         std::string_view fileLabel, std::string& error);
    // The scene files whose checked reading is kept for a load again, by label, the last loaded
    // first: the first one this loader read (the menu a session starts in and comes back to) and
    // the last other one (the stage played from it).
    std::vector<std::string> keptSceneFiles() const;
    // Copies the template Assets/Templates/<name>.json into a scene at the top level, at a
    // position, with rotation 0 (the root's children keep theirs). When the scene is live the
    // copy's onCreate/onEnable run before this returns, after all its fields are set; allowed
    // from any hook. Null, with the message and the scene untouched, on a mistake. The copy
    // belongs to the scene.
    SceneObject* instantiate(Scene& scene, std::string_view templateName, Vec3 position,
                             std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
