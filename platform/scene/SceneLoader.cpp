/*
 * Answers every request with a fixed result: project settings are accepted, while scene and
 * template requests return null and put a message in `error`.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

struct SceneLoader::Impl {};

SceneLoader::SceneLoader(Engine&) : impl_(std::make_unique<Impl>()) {}
// Defined where Impl is complete, as unique_ptr's deleter requires.
SceneLoader::~SceneLoader() = default;

// Leaves the settings and the error untouched, so the caller keeps the values it passed in.
bool SceneLoader::loadProjectSettings(const std::filesystem::path&, ProjectSettings&, std::string&) {
    return true;
}
std::unique_ptr<Scene> SceneLoader::loadScene(std::string_view, std::string& error) {
    error = "scene files are not readable yet";
    return nullptr;
}
std::unique_ptr<Scene> SceneLoader::loadSceneText(std::string_view, std::string_view,
                                                  std::string_view, std::string& error) {
    error = "scene files are not readable yet";
    return nullptr;
}
SceneObject* SceneLoader::instantiate(Scene&, std::string_view, Vec3, std::string& error) {
    error = "templates are not readable yet";
    return nullptr;
}

}  // namespace platform
