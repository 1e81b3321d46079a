/*
 * Reads template files on first request and keeps the outcome by name, whether good or bad.
 * Callers share one immutable spec. Specs carry layers and tags checked at reading time, so the
 * cache must be cleared when the project settings change, as SceneLoader does.
 */
#include "platform/scene/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/scene/AssetFiles.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneFileReader.h"

namespace platform {

std::string TemplateLibrary::fileLabel(const std::string& name) const {
    return assetLabel(context_.assetsPath(),
                      context_.assetsPath() / "Templates" / (name + ".json"));
}

std::shared_ptr<const TemplateSpec> TemplateLibrary::find(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        // An entry without a spec is a failed read: its message is thrown again without reading
        // the file.
        if (!it->second.spec) throw SceneFileError(it->second.error);
        return it->second.spec;
    }
    const std::filesystem::path file = context_.assetsPath() / "Templates" / (name + ".json");
    std::error_code ec;
    // A missing file is not remembered: it may be written later.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    Entry& entry = cache_[name];
    std::string label = fileLabel(name);
    std::string text;
    try {
        if (std::string error; !readTextFile(file, text, error))
            throw SceneFileError(label + ": cannot be read: " + error);
        SceneFileReader reader(context_.registry(), context_.projectSettings());
        entry.spec = std::make_shared<const TemplateSpec>(reader.readTemplate(text, name, label));
    } catch (const SceneFileError& e) {
        entry.error = e.what();
        throw;
    } catch (const std::exception& e) {
        // Rethrown as SceneFileError with the label in front, so the first call and later ones
        // fail with the same type and text.
        entry.error = label + ": " + e.what();
        throw SceneFileError(entry.error);
    }
    return entry.spec;
}

}  // namespace platform
