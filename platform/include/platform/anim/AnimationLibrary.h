#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/ControllerSpec.h"

namespace platform {

class Engine;

// The engine's cache of animation controllers: each Assets/Animations/<name>.json is read and
// checked once, and every animator naming it shares the result. A faulty file is reported once
// (as an error in the engine's log) and remembered as faulty.
//
// One library serves one engine. The host may own one and attach it
// (engine.attachService<AnimationLibrary>); otherwise of() makes one that lives as long as
// someone holds it (every animator does), so its cache lasts while animators exist. A library
// must be destroyed before its engine. Game thread only.
class AnimationLibrary : public std::enable_shared_from_this<AnimationLibrary> {
public:
    explicit AnimationLibrary(Engine& engine);
    ~AnimationLibrary();
    AnimationLibrary(const AnimationLibrary&) = delete;
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;

    // The library attached to the engine, or a new one attached until its last holder lets go.
    static std::shared_ptr<AnimationLibrary> of(Engine& engine);

    // The controller named `name`: from the cache, or read from Assets/Animations/<name>.json.
    // Null when it is missing or faulty (logged the first time only).
    std::shared_ptr<const ControllerSpec> find(std::string_view name);
    // Reads a controller from text and caches it under `name` (replacing what was there), as if
    // it were that file. Null with the error logged when faulty. For tests and tools.
    std::shared_ptr<const ControllerSpec> addText(std::string_view name, std::string_view text);

private:
    std::shared_ptr<const ControllerSpec> readAndCache(std::string_view name, std::string_view text,
                                                       std::string label);

    Engine& engine_;
    std::map<std::string, std::shared_ptr<const ControllerSpec>, std::less<>> cache_;
};

}  // namespace platform
