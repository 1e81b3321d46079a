#include "support/Harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <system_error>

#include "host/GameComponents.h"
#include "host/PersistentOwners.h"
#include "host/StateHash.h"
#include "platform/scene/SceneLoader.h"

namespace support {

namespace {

std::filesystem::path makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyrotor-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary data directory from " << pattern;
        return {};
    }
    return pattern;
}

}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(options), dataDir_(makeTempDir()) {
    engine_ = std::make_unique<platform::Engine>(platform::Engine::Paths{assetsDir(), dataDir_},
                                                 options_.seed);
    platform::Log& log = engine_->log();
    log.setEchoToStderr(options_.echoLog);
    log.startCapture();
    host::registerAllComponents(engine_->registry());
    std::error_code ec;
    std::string error;
    if (std::filesystem::exists(assetsDir() / "ProjectSettings.json", ec) &&
        !engine_->loadProjectSettings(error))
        ADD_FAILURE() << "project settings: " << error;
}

Harness::~Harness() {
    engine_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

std::filesystem::path Harness::assetsDir() {
    return SKYROTOR_SOURCE_ASSETS;
}

bool Harness::loadScene(std::string_view name) {
    lastError_.clear();
    if (engine_->loadSceneNow(name, lastError_)) {
        host::ensurePersistentOwners(*engine_);
        return true;
    }
    engine_->log().error(lastError_);
    return false;
}

bool Harness::loadSceneText(std::string_view text, std::string_view name) {
    lastError_.clear();
    std::unique_ptr<platform::Scene> scene =
        engine_->sceneLoader().loadSceneText(text, name, name, lastError_);
    if (!scene) {
        engine_->log().error(lastError_);
        return false;
    }
    engine_->setScene(std::move(scene));
    host::ensurePersistentOwners(*engine_);
    return true;
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame(options_.frameSeconds);
}

void Harness::step(int frames, platform::InputScript& script) {
    for (int i = 0; i < frames; ++i) {
        script.feed(engine_->input(), engine_->time().frameCount() + 1,
                    [this](bool hasFocus) { engine_->notifyFocusChanged(hasFocus); });
        engine_->frame(options_.frameSeconds);
    }
}

void Harness::stepSeconds(double seconds) {
    step(int(std::ceil(seconds / double(options_.frameSeconds) - 1e-6)));
}

void Harness::touchDown(int finger, platform::Vec2 position) {
    engine_->input().fingerDown(finger, position);
}
void Harness::touchMove(int finger, platform::Vec2 position) {
    engine_->input().fingerMove(finger, position);
}
void Harness::touchUp(int finger, platform::Vec2 position) {
    engine_->input().fingerUp(finger, position);
}
void Harness::touchCancel(int finger) {
    engine_->input().fingerCancel(finger);
}
void Harness::setTilt(platform::Vec3 acceleration) {
    engine_->input().setAcceleration(acceleration);
}
void Harness::setScreenSize(int width, int height) {
    engine_->input().setScreenSize(width, height);
}

platform::SceneObject* Harness::find(std::string_view nameOrPath) const {
    return scene() ? scene()->find(nameOrPath) : nullptr;
}

platform::SceneObject* Harness::findWithTag(std::string_view tag) const {
    return scene() ? scene()->findWithTag(tag) : nullptr;
}

std::string Harness::logText() const {
    std::string text;
    for (const platform::LogLine& line : logLines())
        text += std::string("[") + platform::Log::levelName(line.level) + "] " + line.text + "\n";
    return text;
}

std::string Harness::stateHash() const {
    return scene() ? host::StateHash::ofScene(*scene()).hex() : std::string();
}

}  // namespace support
