/*
 * Turns controller JSON into shared read-only specs, cached by name. A lookup reads the file under
 * Animations unless the name is cached, while addText() takes the text directly; both parse
 * through readAndCache(). Failures are cached as null, so repeated lookups of a bad name neither
 * log again nor touch the disk until addText() replaces the entry.
 */
#include "platform/anim/AnimationLibrary.h"

#include "platform/anim/ControllerReader.h"
#include "platform/app/Engine.h"
#include "platform/scene/AssetFiles.h"

namespace platform {

AnimationLibrary::AnimationLibrary(Engine& engine) : engine_(engine) {}

// Detaches only itself: a different library attached since then stays in place.
AnimationLibrary::~AnimationLibrary() {
    if (engine_.service<AnimationLibrary>() == this)
        engine_.attachService<AnimationLibrary>(nullptr);
}

std::shared_ptr<AnimationLibrary> AnimationLibrary::of(Engine& engine) {
    if (AnimationLibrary* attached = engine.service<AnimationLibrary>()) {
        // Locking succeeds only when a shared_ptr already owns the library, and the caller then
        // shares that ownership.
        if (auto shared = attached->weak_from_this().lock()) return shared;
        // Owned by the host: hand out a pointer that owns nothing.
        return std::shared_ptr<AnimationLibrary>(std::shared_ptr<void>(), attached);
    }
    auto made = std::make_shared<AnimationLibrary>(engine);
    // The engine gets a raw pointer, so the returned pointers keep the library alive; when the
    // last one goes, the destructor detaches it and the next call starts with an empty cache.
    engine.attachService<AnimationLibrary>(made.get());
    return made;
}

std::shared_ptr<const ControllerSpec> AnimationLibrary::find(std::string_view name) {
    if (auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
    // Tested before the name becomes part of a path.
    if (!isPlainName(name)) {
        engine_.log().error(notPlainNameMessage("animation controller name", name));
        cache_.emplace(std::string(name), nullptr);
        return nullptr;
    }
    std::filesystem::path file =
        engine_.paths().assets / "Animations" / (std::string(name) + ".json");
    std::string label = assetLabel(engine_.paths().assets, file);
    std::string text;
    if (std::string why; !readTextFile(file, text, why)) {
        engine_.log().error(label + ": no such animation controller (" + why + ")");
        cache_.emplace(std::string(name), nullptr);
        return nullptr;
    }
    return readAndCache(name, text, std::move(label));
}

std::shared_ptr<const ControllerSpec> AnimationLibrary::addText(std::string_view name,
                                                                std::string_view text) {
    return readAndCache(name, text, std::string(name));
}

std::shared_ptr<const ControllerSpec> AnimationLibrary::readAndCache(std::string_view name,
                                                                     std::string_view text,
                                                                     std::string label) {
    std::string error;
    std::shared_ptr<const ControllerSpec> spec =
        ControllerReader(engine_.registry()).read(text, std::move(label), error);
    if (!spec) engine_.log().error(error);
    // Overwrites, unlike emplace, so new text replaces an earlier spec or a cached failure. Specs
    // already handed out live on through their own pointers.
    cache_.insert_or_assign(std::string(name), spec);
    return spec;
}

}  // namespace platform
