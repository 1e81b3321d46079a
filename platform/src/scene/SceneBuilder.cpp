/*
 * Builds scene objects from parsed specs in two phases. Objects and components are created first,
 * with placements expanded recursively into copies of their templates, while component fields are
 * only queued. finish() must then be called to write the plain values and after them the
 * references, which may point to any object built by then. Queued entries hold addresses of
 * components, field specs, scopes and path strings, so all of these, including the file spec given
 * to buildScene(), must stay in place until finish() is done.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>

#include "platform/core/InQuotes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/TypedField.h"

namespace platform {

namespace {

// Touches only the properties that are present, so calling it again with another set overrides
// just what that set names.
void apply(SceneObject& object, const ObjectProperties& p) {
    if (p.tag) object.setTag(*p.tag);
    if (p.layer) object.setLayer(*p.layer);
    if (p.position) object.setLocalPosition(*p.position);
    if (p.rotation) object.setLocalRotation(*p.rotation);
    if (p.scale) object.setLocalScale(*p.scale);
    if (p.active) object.setActive(*p.active);
}

void take(bool& to, const FieldValue& v) {
    to = v.flag;
}
void take(int& to, const FieldValue& v) {
    to = v.whole;
}
void take(float& to, const FieldValue& v) {
    to = v.number;
}
void take(std::string& to, const FieldValue& v) {
    to = v.text;
}
void take(Vec2& to, const FieldValue& v) {
    to = v.vector.xy();
}
void take(Vec3& to, const FieldValue& v) {
    to = v.vector;
}
void take(Color& to, const FieldValue& v) {
    to = v.color;
}

// The field's kind selects the C++ type behind the address, and that type selects the take()
// overload, so the kind must match the real field.
void writeValue(void* address, const FieldValue& v) {
    withTypedField(v.kind, address, [&](auto& field) { take(field, v); });
}

// The path a placement's copy has in the placing file: its own name, else the template root's.
std::string placementPath(const ObjectSpec& spec, const TemplateSpec* tmpl) {
    if (!spec.path.empty()) return spec.path;
    const std::string& name =
        tmpl && !tmpl->root.name.empty() ? tmpl->root.name : spec.templateName;
    return joinPath(spec.parentPath, name);
}

}  // namespace

void SceneBuilder::buildScene(const SceneFileSpec& file) {
    // Paths in a scene file are absolute, looked up from the top of the scene; a template's scope
    // is relative to its copy's root instead.
    const Scope& scope = scopes_.emplace_back(Scope{file.label, nullptr, true, {}});
    buildChildren(file.roots, nullptr, scope);
}

SceneObject& SceneBuilder::buildCopy(const std::string& templateName, Vec3 position) {
    ObjectSpec& placement = madeUp_.emplace_back();
    placement.templateName = templateName;
    placement.properties.position = position;
    // Replaces a rotation set on the template's root. Scale, tag, layer and active state are not
    // given here and stay the template's.
    placement.properties.rotation = 0.0f;
    // The empty file name tells place() that no file asked for this copy, so its messages carry no
    // "placed at" note.
    const Scope& caller = scopes_.emplace_back();
    return build(placement, nullptr, caller, {});
}

void SceneBuilder::buildChildren(const std::vector<ObjectSpec>& children, SceneObject* parent,
                                 const Scope& scope) {
    std::unordered_set<std::string_view> names;
    names.reserve(children.size());
    for (const ObjectSpec& spec : children) {
        SceneObject& child = build(spec, parent, scope, {});
        // The name is checked after building because a placement may take it from its template,
        // which is loaded only then.
        if (names.insert(child.name()).second) continue;
        const std::string path = spec.isPlacement() && spec.path.empty()
                                     ? joinPath(spec.parentPath, child.name())
                                     : spec.path;
        const std::string under =
            parent ? "under " + inQuotes(spec.parentPath) : std::string("at the top level");
        throw SceneFileError(FilePlace{scope.file, path, {}, "name"},
                             "a second object named " + inQuotes(child.name()) + " " + under +
                                 "; sibling names must differ so paths are clear" + scope.placedAt);
    }
}

SceneObject& SceneBuilder::build(const ObjectSpec& spec, SceneObject* parent, const Scope& scope,
                                 const Placements& outer) {
    if (spec.isPlacement()) return place(spec, parent, scope, outer);
    // The outermost placement that names the copy wins, then the next, then the file's own name.
    const std::string* name = &spec.name;
    for (const ObjectSpec* placement : outer)
        if (!placement->name.empty()) {
            name = &placement->name;
            break;
        }
    SceneObject& object = parent ? parent->createChild(*name) : scene_.createObject(*name);
    apply(object, spec.properties);
    // The list runs from the outermost placement to the innermost, so going backwards lets the
    // outermost write last and win. If the template says layer 1, the inner placement 2 and the
    // outer one 3, the object ends on 3.
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) apply(object, (*it)->properties);
    for (const ComponentSpec& c : spec.components) {
        Component& component = object.attach(c.type->create(), c.type);
        if (!c.enabled) component.setEnabled(false);
        queueFields(component, c.fields, scope, spec.path);
    }
    // The outer placements are not passed on: their name and properties apply to the root of the
    // copy, not to its children.
    buildChildren(spec.children, &object, scope);
    return object;
}

SceneObject& SceneBuilder::place(const ObjectSpec& spec, SceneObject* parent, const Scope& scope,
                                 const Placements& outer) {
    std::shared_ptr<const TemplateSpec> tmpl;
    try {
        tmpl = templates_.find(spec.templateName);
    } catch (const SceneFileError& e) {
        // An error inside the template's file does not say who wanted the template, so the placing
        // file and path are added when there is one. The template did not load, so the path can
        // only use the placement's own names.
        if (scope.file.empty()) throw;
        throw SceneFileError(e.what() + std::string(" (placed at ") +
                             inQuotes(placementPath(spec, nullptr)) + " in " + scope.file + ")");
    }
    const std::string path = placementPath(spec, tmpl.get());
    if (!tmpl)
        throw SceneFileError(FilePlace{scope.file, path, {}, "template"},
                             "no template " + inQuotes(spec.templateName) + " (" +
                                 templates_.fileLabel(spec.templateName) + " does not exist)" +
                                 scope.placedAt);
    // expanding_ holds the templates now being built, outermost first. Meeting one again would
    // recurse without end. If A places B and B places A, the stack is A, B and the message shows A
    // -> B -> A; templates outside the loop are left out of the chain.
    if (auto loop = std::find(expanding_.begin(), expanding_.end(), spec.templateName);
        loop != expanding_.end()) {
        std::string chain;
        for (auto it = loop; it != expanding_.end(); ++it) chain += shownInput(*it) + " -> ";
        throw SceneFileError(FilePlace{scope.file, path, {}, "template"},
                             "template " + inQuotes(spec.templateName) + " would place itself (" +
                                 chain + shownInput(spec.templateName) + ")" + scope.placedAt);
    }
    // Queued fields point into the template's spec, so it is kept alive until finish() has used
    // them.
    held_.push_back(tmpl);
    expanding_.push_back(spec.templateName);
    Scope& inner = scopes_.emplace_back(Scope{tmpl->label, nullptr, false, {}});
    if (!scope.file.empty())
        inner.placedAt = " (placed at " + inQuotes(path) + " in " + scope.file + ")";
    // Copied, so the added placement does not leak into the caller's list. A template whose root
    // is itself a placement comes back here with a longer list.
    Placements placements = outer;
    placements.push_back(&spec);
    SceneObject& root = build(tmpl->root, parent, inner, placements);
    // Known only once the copy is built. Fields queued during the build already point to this
    // scope, which works because references are resolved in finish().
    inner.root = &root;
    // Taken off again so that the same template can be placed many times side by side.
    expanding_.pop_back();
    // Overrides come after the whole copy exists, so they can find its children, and their fields
    // queue behind the template's own and win. They use the placing file's scope, so references in
    // them are looked up from there and not from the copy.
    for (const OverrideSpec& change : spec.overrides)
        applyOverride(change, root, path, scope, spec.templateName);
    return root;
}

void SceneBuilder::applyOverride(const OverrideSpec& change, SceneObject& root,
                                 const std::string& path, const Scope& scope,
                                 const std::string& templateName) {
    SceneObject* target = change.object == "." ? &root : root.findChild(change.object);
    if (!target)
        throw SceneFileError(FilePlace{scope.file, path, {}, change.place + ".object"},
                             "no object " + inQuotes(change.object) + " in the copy of template " +
                                 inQuotes(templateName) + scope.placedAt);
    // Object properties change at once, while component fields below wait in the queue.
    apply(*target, change.properties);
    if (!change.component) return;
    // Stored in paths_ because the queued fields keep the address of this string.
    const std::string& object = paths_.emplace_back(joinPath(path, change.object));
    Component* found = nullptr;
    int count = 0;
    // Compares the exact type, unlike a reference, which takes whatever component its field
    // accepts. All matches are counted, so that a second one is an error and not a silent choice.
    for (const auto& c : target->components())
        if (c->type() == change.component) {
            found = c.get();
            ++count;
        }
    const FilePlace at{scope.file, object, change.component->name(), {}};
    if (count == 0)
        throw SceneFileError(at, "the copy of template " + inQuotes(templateName) +
                                     " has no such component on this object" + scope.placedAt);
    if (count > 1)
        throw SceneFileError(at, "the object holds " + std::to_string(count) +
                                     " of them; an override cannot tell which" + scope.placedAt);
    if (change.enabled) found->setEnabled(*change.enabled);
    queueFields(*found, change.fields, scope, object);
}

void SceneBuilder::queueFields(Component& component, const std::vector<FieldSpec>& fields,
                               const Scope& scope, const std::string& object) {
    // References wait in a queue of their own because their target may not be built yet. Each
    // queue keeps the order of arrival, on which overriding relies.
    for (const FieldSpec& field : fields)
        (field.holdsReferences() ? references_ : values_)
            .push_back(Assignment{&component, &field, &scope, &object});
}

void SceneBuilder::finish() {
    // Goes in queue order, so the last assignment to a field stays.
    for (const Assignment& a : values_) {
        const FieldInfo& info = *a.field->info;
        void* address = info.address(*a.component);
        if (info.kind != FieldKind::List) {
            writeValue(address, a.field->value);
            continue;
        }
        const auto& items = a.field->value.items;
        // Resized before any element's address is taken, since resizing may move them. An
        // overriding list therefore replaces the earlier one whole: two items after five leave
        // two.
        info.resizeList(address, items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            writeValue(info.listElement(address, i), items[i]);
    }
    for (const Assignment& a : references_) resolve(a);
}

void SceneBuilder::resolve(const Assignment& a) {
    const FieldInfo& info = *a.field->info;
    void* address = info.address(*a.component);
    if (info.kind != FieldKind::List) {
        assignReference(address, a.field->value, info, a, info.name);
        return;
    }
    const auto& items = a.field->value.items;
    info.resizeList(address, items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        assignReference(info.listElement(address, i), items[i], info, a,
                        info.name + "[" + std::to_string(i) + "]");
}

SceneObject* SceneBuilder::findPath(const Scope& scope, const std::string& path) const {
    if (scope.absolute) return scene_.findPath(path);
    // "." is the root of the copy itself. Below it, "./Arm" and "Arm" mean the same object.
    if (path == ".") return scope.root;
    std::string_view below = path;
    if (below.starts_with("./")) below.remove_prefix(2);
    return scope.root->findChild(below);
}

void SceneBuilder::assignReference(void* ref, const FieldValue& value, const FieldInfo& info,
                                   const Assignment& a, const std::string& fieldName) {
    const bool toObject = info.valueKind() == FieldKind::ObjectRef;
    // An explicit null is a value too: in an override it clears a reference the template had set.
    if (value.null) {
        if (toObject) {
            info.assignObject(ref, nullptr);
        } else {
            info.assignComponent(ref, nullptr);
        }
        return;
    }
    const Scope& scope = *a.scope;
    const FilePlace at{scope.file, *a.object, a.component->type()->name(), fieldName};
    SceneObject* target = findPath(scope, value.text);
    if (!target)
        throw SceneFileError(at, "no object at " + inQuotes(value.text) +
                                     (scope.absolute ? "" : " in the template's copy") +
                                     scope.placedAt);
    if (toObject) {
        info.assignObject(ref, target);
        return;
    }
    Component* found = nullptr;
    int count = 0;
    for (const auto& c : target->components())
        if (info.accepts(*c)) {
            found = c.get();
            ++count;
        }
    // The reference names an object, not a component, so it is clear only if exactly one component
    // there fits; taking the first of several would make the result depend on their order.
    if (count != 1) {
        std::string wanted = registry_.nameOf(info.refType);
        throw SceneFileError(at, count == 0
                                     ? inQuotes(value.text) + " holds no " + wanted + scope.placedAt
                                     : inQuotes(value.text) + " holds " + std::to_string(count) +
                                           " components of type " + wanted +
                                           "; the reference is ambiguous" + scope.placedAt);
    }
    info.assignComponent(ref, found);
}

}  // namespace platform
