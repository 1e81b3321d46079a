#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <array>
#include <list>
#include <string>
#include <vector>

#include "platform/core/InQuotes.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/ProjectSettingsReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"
#include "platform/scene/TemplateLibrary.h"

namespace platform {

struct SceneLoader::Impl {
    // The context is held by reference and must outlive the loader.
    explicit Impl(SceneContext& c) : context(c), templates(c) {}

    // Copies are built here, in a scene that is never live, and moved into their scene only
    // once complete, so a faulty template runs no hook in a live scene either.
    Scene& staging() {
        // Created at the first copy and then reused, so a loader that only loads scenes never
        // makes one.
        if (!stagingScene) stagingScene = std::make_unique<Scene>(context, "template copies");
        return *stagingScene;
    }
    // Empties the staging scene after a failed build, so that no half-built copy is left beside
    // the next one. The staging scene must exist already, and the loop relies on carryOut removing
    // the root from roots().
    void discardStaged() {
        while (!stagingScene->roots().empty())
            stagingScene->carryOut(*stagingScene->roots().back());
    }

    // A scene file's checked contents, read once and built again for every later load of the
    // same text (a stage played again, the menu come back to). They hold while the names they
    // were checked against do. Two are kept: the first file read, where the session started and
    // comes back to (the menu, whose reading alone is a megabyte), and the last other one. With
    // more, what a session holds would depend on the scenes it went through.
    struct ReadScene {
        std::string label;
        std::string text;
        std::vector<std::string> tags;
        std::array<std::string, ProjectSettings::layerCount> layers;
        SceneFileSpec spec;
    };
    const SceneFileSpec& read(std::string_view text, std::string_view label) {
        const ProjectSettings& settings = context.projectSettings();
        auto it = std::find_if(readScenes.begin(), readScenes.end(),
                               [&](const ReadScene& r) { return r.label == label; });
        if (it != readScenes.end()) {
            readScenes.splice(readScenes.begin(), readScenes, it);
            if (it->text == text && it->tags == settings.tags && it->layers == settings.layers)
                return it->spec;
            readScenes.pop_front();
        }
        SceneFileReader reader(context.registry(), settings);
        SceneFileSpec spec = reader.readScene(text, std::string(label));
        if (firstLabel.empty()) firstLabel = label;
        readScenes.push_front({std::string(label), std::string(text), settings.tags,
                               settings.layers, std::move(spec)});
        for (auto r = std::next(readScenes.begin()); r != readScenes.end();)
            r = r->label == firstLabel ? std::next(r) : readScenes.erase(r);
        return readScenes.front().spec;
    }

    SceneContext& context;
    TemplateLibrary templates;
    std::list<ReadScene> readScenes;  // the last loaded first
    std::string firstLabel;
    std::unique_ptr<Scene> stagingScene;
};

SceneLoader::SceneLoader(SceneContext& context) : impl_(std::make_unique<Impl>(context)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header's users
// do not see.
SceneLoader::~SceneLoader() = default;

// The new settings are assigned only after a full read, so on failure out keeps its old contents
// and the parsed templates stay in use.
bool SceneLoader::loadProjectSettings(const std::filesystem::path& file, ProjectSettings& out,
                                      std::string& error) {
    const std::string label = assetLabel(impl_->context.assetsPath(), file);
    std::string text;
    if (std::string why; !readTextFile(file, text, why)) {
        error = label + ": cannot be read: " + why;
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
    if (!isPlainName(name)) {
        error = notPlainNameMessage("scene name", name);
        return nullptr;
    }
    return loadSceneFile(impl_->context.assetsPath() / "Scenes" / (std::string(name) + ".json"),
                         error);
}

std::vector<std::string> SceneLoader::keptSceneFiles() const {
    std::vector<std::string> labels;
    for (const auto& read : impl_->readScenes) labels.push_back(read.label);
    return labels;
}

// The error_code overload keeps file system errors from throwing; they count as "does not exist".
// True says only that the file is there, not that it will load.
bool SceneLoader::sceneExists(std::string_view name) const {
    if (!isPlainName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        impl_->context.assetsPath() / "Scenes" / (std::string(name) + ".json"), ec);
}

std::unique_ptr<Scene> SceneLoader::loadSceneFile(const std::filesystem::path& file,
                                                  std::string& error) {
    const std::string label = assetLabel(impl_->context.assetsPath(), file);
    std::string text;
    if (std::string why; !readTextFile(file, text, why)) {
        error = label + ": no such scene file (or it cannot be read): " + why;
        return nullptr;
    }
    // The scene is named after the file without its extension: "Level1.json" gives "Level1".
    return loadSceneText(text, file.stem().string(), label, error);
}

std::unique_ptr<Scene> SceneLoader::loadSceneText(std::string_view text, std::string_view sceneName,
                                                  std::string_view fileLabel, std::string& error) {
    SceneContext& context = impl_->context;
    try {
        const SceneFileSpec& spec = impl_->read(text, fileLabel);
        auto scene = std::make_unique<Scene>(context, std::string(sceneName));
        SceneBuilder builder(*scene, context.registry(), impl_->templates);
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
            error = "no template " + inQuotes(name) + " (" + impl_->templates.fileLabel(name) +
                    " does not exist)";
            return nullptr;
        }
        Scene& staging = impl_->staging();
        SceneObject* root = nullptr;
        try {
            SceneBuilder builder(staging, impl_->context.registry(), impl_->templates);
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
