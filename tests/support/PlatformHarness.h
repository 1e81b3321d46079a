#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/input/InputScript.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace support {

// A headless engine for the platform's own tests: the source tree's Assets (their data only), a
// fresh temporary data path (removed again with the harness), the platform's component classes
// registered and no game class, the log captured and kept off standard error. Frames run at a
// fixed frame time, so a test is deterministic. The game's tests use Harness, which adds the
// game's classes and its persistent owners.
class PlatformHarness {
public:
    struct Options {
        std::uint64_t seed = 1;
        float frameSeconds = 1.0f / 30.0f;
        bool echoLog = false;  // also print log lines to standard error
    };

    PlatformHarness();
    explicit PlatformHarness(Options options);
    virtual ~PlatformHarness();
    PlatformHarness(const PlatformHarness&) = delete;
    PlatformHarness& operator=(const PlatformHarness&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Scene* scene() const { return engine_->scene(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    static std::filesystem::path assetsDir();

    // Loads Assets/Scenes/<name>.json and makes it the current scene. False on a mistake, with
    // the loader's message in lastError() (also written to the log).
    bool loadScene(std::string_view name);
    // The same from scene-file text; `name` is the scene's name and its label in messages.
    bool loadSceneText(std::string_view text, std::string_view name = "Test");
    const std::string& lastError() const { return lastError_; }

    // Runs frames of the fixed frame time.
    void step(int frames = 1);
    // The same, feeding the script's events of each frame first (frame numbers as the engine
    // counts them, so a script can start part-way through a test); focus lines notify the engine.
    void step(int frames, platform::InputScript& script);
    // Runs the frames that make up `seconds` of unscaled time at the fixed frame time (rounded
    // up), so it ends even while the time scale is 0.
    void stepSeconds(double seconds);
    // Runs one frame of any unscaled length.
    void frame(float seconds) { engine_->frame(seconds); }
    float frameSeconds() const { return options_.frameSeconds; }

    // Input for the next frame, in screen pixels (origin bottom-left) and g.
    void touchDown(int finger, platform::Vec2 position);
    void touchMove(int finger, platform::Vec2 position);
    void touchUp(int finger, platform::Vec2 position);
    void touchCancel(int finger);
    void setTilt(platform::Vec3 acceleration);
    void setScreenSize(int width, int height);

    // Searches of the current scene; null when there is no scene or no match.
    platform::SceneObject* find(std::string_view nameOrPath) const;
    platform::SceneObject* findWithTag(std::string_view tag) const;
    template <class T>
    T* component(std::string_view nameOrPath) const {
        platform::SceneObject* o = find(nameOrPath);
        return o ? o->getComponent<T>() : nullptr;
    }
    template <class T>
    T* findComponent() const {
        return scene() ? scene()->findComponent<T>() : nullptr;
    }

    // The log since the harness was made.
    const std::vector<platform::LogLine>& logLines() const { return engine_->log().captured(); }
    bool logContains(std::string_view text) const { return engine_->log().capturedContains(text); }
    // How many captured lines hold `text`.
    int logCount(std::string_view text) const;
    int warningCount() const { return engine_->log().warningCount(); }
    int errorCount() const { return engine_->log().errorCount(); }
    // Every captured line, one per line with its level, for failure messages.
    std::string logText() const;

protected:
    // What a harness above the platform adds: more component classes, and what it puts into
    // every scene it loads.
    struct Extension {
        void (*registerComponents)(platform::ComponentRegistry&) = nullptr;
        void (*afterSceneLoad)(platform::Engine&) = nullptr;
    };
    PlatformHarness(Options options, Extension extension);

private:
    Options options_;
    Extension extension_;
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::Engine> engine_;
    std::string lastError_;
};

}  // namespace support
