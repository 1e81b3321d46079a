#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/scene/SceneSpec.h"

namespace platform {

class SceneContext;

// The templates of Assets/Templates/, each read and checked once and then kept, so that copying
// one many times costs only the copying. A faulty file is remembered as faulty.
class TemplateLibrary {
public:
    explicit TemplateLibrary(SceneContext& context) : context_(context) {}

    // The checked template, or null when there is no file for the name. Throws SceneFileError
    // (naming the template's file) when the file cannot be read or has a mistake.
    std::shared_ptr<const TemplateSpec> find(const std::string& name);
    // "Assets/Templates/<name>.json", as messages name it.
    std::string fileLabel(const std::string& name) const;
    // Forgets every template, e.g. when the project settings change what a file may name.
    void clear() { cache_.clear(); }

private:
    struct Entry {
        std::shared_ptr<const TemplateSpec> spec;
        std::string error;
    };

    SceneContext& context_;
    std::unordered_map<std::string, Entry> cache_;
};

}  // namespace platform
