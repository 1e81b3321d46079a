#include "platform/scene/SceneLoader.h"

#include "platform/app/Engine.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/ProjectSettingsReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"
#include "platform/scene/TemplateLibrary.h"

namespace platform {

struct SceneLoader::Impl {
    explicit Impl(Engine& e) : engine(e), templates(e) {}

    // Copies are built here, in a scene that is never live, and moved into their scene only
    // once complete, so a faulty template runs no hook in a live scene either.
    Scene& staging() {
        if (!stagingScene) stagingScene = std::make_unique<Scene>(engine, "template copies");
        return *stagingScene;
    }
    void discardStaged() {
        while (!stagingScene->roots().empty())
            stagingScene->carryOut(*stagingScene->roots().back());
    }

    Engine& engine;
    TemplateLibrary templates;
    std::unique_ptr<Scene> stagingScene;
};

SceneLoader::SceneLoader(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::loadProjectSettings(const std::filesystem::path& file, ProjectSettings& out,
                                      std::string& error) {
    const std::string label = assetLabel(impl_->engine.paths().assets, file);
    std::string text;
    if (!readTextFile(file, text)) {
        error = label + ": cannot be read";
        return false;
    }
    try {
        out = ProjectSettingsReader::read(text, label);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Templates were checked against the old tags and layers.
    impl_->templates.clear();
    return true;
}

std::unique_ptr<Scene> SceneLoader::loadScene(std::string_view name, std::string& error) {
    const std::filesystem::path file =
        impl_->engine.paths().assets / "Scenes" / (std::string(name) + ".json");
    const std::string label = assetLabel(impl_->engine.paths().assets, file);
    std::string text;
    if (!readTextFile(file, text)) {
        error = label + ": no such scene file (or it cannot be read)";
        return nullptr;
    }
    return loadSceneText(text, name, label, error);
}

std::unique_ptr<Scene> SceneLoader::loadSceneText(std::string_view text, std::string_view sceneName,
                                                  std::string_view fileLabel, std::string& error) {
    Engine& engine = impl_->engine;
    try {
        SceneFileReader reader(engine.registry(), engine.projectSettings());
        const SceneFileSpec spec = reader.readScene(text, std::string(fileLabel));
        auto scene = std::make_unique<Scene>(engine, std::string(sceneName));
        SceneBuilder builder(*scene, engine.registry(), impl_->templates);
        builder.buildScene(spec);
        builder.finish();
        return scene;
    } catch (const SceneFileError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string(fileLabel) + ": " + e.what();
    }
    return nullptr;
}

SceneObject* SceneLoader::instantiate(Scene& scene, std::string_view templateName, Vec3 position,
                                      std::string& error) {
    const std::string name(templateName);
    try {
        if (!impl_->templates.find(name)) {
            error = "no template \"" + name + "\" (" + impl_->templates.fileLabel(name) +
                    " does not exist)";
            return nullptr;
        }
        Scene& staging = impl_->staging();
        SceneObject* root = nullptr;
        try {
            SceneBuilder builder(staging, impl_->engine.registry(), impl_->templates);
            root = &builder.buildCopy(name, position);
            builder.finish();
        } catch (...) {
            impl_->discardStaged();
            throw;
        }
        scene.carryIn(staging.carryOut(*root));
        if (scene.isLive()) scene.runCreateAndEnable(*root);
        return root;
    } catch (const SceneFileError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = impl_->templates.fileLabel(name) + ": " + e.what();
    }
    return nullptr;
}

}  // namespace platform
