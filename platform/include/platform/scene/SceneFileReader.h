#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneSpec.h"

namespace platform {

class ComponentRegistry;
class FieldValueReader;
struct ProjectSettings;

// Reads the text of a scene or template file into its checked contents: every key known, every
// component type registered, every field named by its registered name and every value of the
// field's form, every tag and layer named in the project settings. Throws SceneFileError with
// the first mistake. Templates are neither looked up nor expanded here (the builder does that).
class SceneFileReader {
public:
    SceneFileReader(const ComponentRegistry& registry, const ProjectSettings& settings)
        : registry_(registry), settings_(settings) {}

    SceneFileSpec readScene(std::string_view text, std::string label) const;
    TemplateSpec readTemplate(std::string_view text, std::string name, std::string label) const;

    // Parses JSON within the limits of JsonLimits, reporting a syntax error, a number out of
    // range, too deep a nesting or too large a text as a SceneFileError of the file.
    static nlohmann::json parse(std::string_view text, std::string_view label);

private:
    struct File {
        std::string_view label;
        const FieldValueReader& values;
    };

    ObjectSpec readObject(const nlohmann::json& entry, const File& file,
                          const std::string& parentPath, std::size_t index,
                          bool templateRoot) const;
    void readPlacement(const nlohmann::json& entry, const File& file, ObjectSpec& spec) const;
    ObjectProperties readProperties(const nlohmann::json& entry, const File& file,
                                    std::string_view object, const std::string& prefix) const;
    ComponentSpec readComponent(const nlohmann::json& entry, const File& file,
                                const std::string& object, std::size_t index) const;
    std::vector<FieldSpec> readFields(const nlohmann::json& fields, const ComponentType& type,
                                      const File& file, const std::string& object,
                                      bool inComponentEntry) const;
    OverrideSpec readOverride(const nlohmann::json& entry, const File& file,
                              const std::string& placement, std::size_t index) const;

    const ComponentRegistry& registry_;
    const ProjectSettings& settings_;
};

}  // namespace platform
