#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneSpec.h"

namespace platform {

class Component;
class ComponentRegistry;
class Scene;
class SceneObject;
class TemplateLibrary;

// Makes scene objects and components from checked file contents, in three passes: the whole
// tree with its template copies first, then the plain field values (a copy's own values before
// the overrides of its placement), then the references, each resolved against the objects just
// made. Throws SceneFileError at the first mistake; the caller then throws away everything it
// built, which has run no hook, since the builder works only in a scene that is not live.
class SceneBuilder {
public:
    SceneBuilder(Scene& scene, const ComponentRegistry& registry, TemplateLibrary& templates)
        : scene_(scene), registry_(registry), templates_(templates) {}

    // The top-level objects of a scene file.
    void buildScene(const SceneFileSpec& file);
    // One copy of a template at the top level, at `position`, with rotation 0. The template must
    // exist (the caller asks the library first, to word its own message).
    SceneObject& buildCopy(const std::string& templateName, Vec3 position);
    // The second and third passes.
    void finish();

private:
    // Where the paths of one file's values start: the scene's top level, or a copy's root.
    struct Scope {
        std::string file;
        SceneObject* root = nullptr;
        bool absolute = false;
        std::string
            placedAt;  // " (placed at ... in ...)" after messages about a template's insides
    };
    struct Assignment {
        Component* component;
        const FieldSpec* field;
        const Scope* scope;
        const std::string* object;  // the object's path in the scope's file, for messages
    };
    using Placements = std::vector<const ObjectSpec*>;

    SceneObject& build(const ObjectSpec& spec, SceneObject* parent, const Scope& scope,
                       const Placements& outer);
    SceneObject& place(const ObjectSpec& spec, SceneObject* parent, const Scope& scope,
                       const Placements& outer);
    void buildChildren(const std::vector<ObjectSpec>& children, SceneObject* parent,
                       const Scope& scope);
    void applyOverride(const OverrideSpec& change, SceneObject& root, const std::string& path,
                       const Scope& scope, const std::string& templateName);
    void queueFields(Component& component, const std::vector<FieldSpec>& fields, const Scope& scope,
                     const std::string& object);
    void resolve(const Assignment& a);
    void assignReference(void* ref, const FieldValue& value, const FieldInfo& info,
                         const Assignment& a, const std::string& fieldName);
    SceneObject* findPath(const Scope& scope, const std::string& path) const;

    Scene& scene_;
    const ComponentRegistry& registry_;
    TemplateLibrary& templates_;
    std::deque<Scope> scopes_;
    std::deque<std::string> paths_;
    std::deque<ObjectSpec> madeUp_;
    std::vector<std::shared_ptr<const TemplateSpec>> held_;
    std::vector<std::string> expanding_;
    std::vector<Assignment> values_;
    std::vector<Assignment> references_;
};

}  // namespace platform
