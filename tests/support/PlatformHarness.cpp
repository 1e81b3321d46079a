/*
 * Builds a platform engine around a temporary data directory and drives it frame by frame for
 * tests. The constructor makes the directory, starts log capture, registers components and reads
 * project settings; setup problems are reported as test failures and construction carries on.
 * Scene loads run the extension's hook after the scene is in place. Touch and tilt calls write to
 * the engine's input, and the step functions then advance it by a fixed frame time.
 */
#include "support/PlatformHarness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <system_error>

#include "platform/PlatformComponents.h"
#include "platform/scene/SceneLoader.h"

namespace support {

namespace {

// Returns an empty path on failure, after recording a non-fatal test failure; the destructor
// checks for that empty path.
std::filesystem::path makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyrotor-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and `pattern`
    // then holds the real directory name.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary data directory from " << pattern;
        return {};
    }
    return pattern;
}

}  // namespace

PlatformHarness::PlatformHarness() : PlatformHarness(Options{}) {}

PlatformHarness::PlatformHarness(Options options) : PlatformHarness(options, Extension{}) {}

PlatformHarness::PlatformHarness(Options options, Extension extension)
    : options_(options), extension_(extension), dataDir_(makeTempDir()) {
    engine_ = std::make_unique<platform::Engine>(platform::Engine::Paths{assetsDir(), dataDir_},
                                                 options_.seed);
    platform::Log& log = engine_->log();
    log.setEchoToStderr(options_.echoLog);
    // Capture starts before registration and settings loading, so that lines logged by those steps
    // can be found by tests too.
    log.startCapture();
    platform::registerPlatformComponents(engine_->registry());
    if (extension_.registerComponents) extension_.registerComponents(engine_->registry());
    std::error_code ec;
    std::string error;
    // The settings file is optional: if it is absent, or the check itself errors, loading is
    // skipped without a failure.
    if (std::filesystem::exists(assetsDir() / "ProjectSettings.json", ec) &&
        !engine_->loadProjectSettings(error))
        ADD_FAILURE() << "project settings: " << error;
}

PlatformHarness::~PlatformHarness() {
    // The engine goes first, so it is no longer there to use the directory when that is deleted.
    engine_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

std::filesystem::path PlatformHarness::assetsDir() {
    return SKYROTOR_SOURCE_ASSETS;
}

bool PlatformHarness::loadScene(std::string_view name) {
    lastError_.clear();
    if (engine_->loadSceneNow(name, lastError_)) {
        if (extension_.afterSceneLoad) extension_.afterSceneLoad(*engine_);
        return true;
    }
    engine_->log().error(lastError_);
    return false;
}

bool PlatformHarness::loadSceneText(std::string_view text, std::string_view name) {
    lastError_.clear();
    std::unique_ptr<platform::Scene> scene =
        engine_->sceneLoader().loadSceneText(text, name, name, lastError_);
    // A failed parse returns before setScene, so the current scene is left in place.
    if (!scene) {
        engine_->log().error(lastError_);
        return false;
    }
    engine_->setScene(std::move(scene));
    if (extension_.afterSceneLoad) extension_.afterSceneLoad(*engine_);
    return true;
}

void PlatformHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame(options_.frameSeconds);
}

void PlatformHarness::step(int frames, platform::InputScript& script) {
    for (int i = 0; i < frames; ++i) {
        // frameCount() + 1 is the number of the frame about to run: after 10 frames, the events
        // for frame 11 are fed.
        script.feed(engine_->input(), engine_->time().frameCount() + 1,
                    [this](bool hasFocus) { engine_->notifyFocusChanged(hasFocus); });
        engine_->frame(options_.frameSeconds);
    }
}

void PlatformHarness::stepSeconds(double seconds) {
    // A part frame counts as a whole one: at 1/30 s, 0.05 s is about 1.5 frames and runs 2. The
    // small subtraction keeps a quotient that rounding left a hair above a whole number from
    // adding a frame.
    step(int(std::ceil(seconds / double(options_.frameSeconds) - 1e-6)));
}

void PlatformHarness::touchDown(int finger, platform::Vec2 position) {
    engine_->input().fingerDown(finger, position);
}
void PlatformHarness::touchMove(int finger, platform::Vec2 position) {
    engine_->input().fingerMove(finger, position);
}
void PlatformHarness::touchUp(int finger, platform::Vec2 position) {
    engine_->input().fingerUp(finger, position);
}
void PlatformHarness::touchCancel(int finger) {
    engine_->input().fingerCancel(finger);
}
void PlatformHarness::setTilt(platform::Vec3 acceleration) {
    engine_->input().setAcceleration(acceleration);
}
void PlatformHarness::setScreenSize(int width, int height) {
    engine_->input().setScreenSize(width, height);
}

platform::SceneObject* PlatformHarness::find(std::string_view nameOrPath) const {
    return scene() ? scene()->find(nameOrPath) : nullptr;
}

platform::SceneObject* PlatformHarness::findWithTag(std::string_view tag) const {
    return scene() ? scene()->findWithTag(tag) : nullptr;
}

// Counts matching lines, not occurrences: a line holding `text` twice adds one.
int PlatformHarness::logCount(std::string_view text) const {
    int n = 0;
    for (const platform::LogLine& line : logLines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

std::string PlatformHarness::logText() const {
    std::string text;
    for (const platform::LogLine& line : logLines())
        text += std::string("[") + platform::Log::levelName(line.level) + "] " + line.text + "\n";
    return text;
}

}  // namespace support
