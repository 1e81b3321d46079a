/*
 * Steps one stage's session by hand: begin() builds it and plays frame 1, frame() advances it and
 * end() drops it. frames_ counts the frames fed, and over() turns true when it reaches length_.
 * frame(), cleared(), stateHash() and engine() dereference session_, so they need a begin() before
 * them and no end() since.
 */
#include "FlownStage.h"

#include <limits>

#include "Clear.h"
#include "host/GameSession.h"
#include "host/StateHash.h"
#include "platform/scene/Scene.h"

FlownStage::FlownStage(const std::string& scene, std::filesystem::path assets, bool drawn)
    : assets_(std::move(assets)), drawn_(drawn) {
    options_.scene = scene;
    options_.headless = true;
    options_.dataDir = std::filesystem::temp_directory_path() / "skyrotor-bench-stage";
    options_.inputFile = sourceAssets().parent_path() / "tests" / "runs" / (scene + ".input");
}

FlownStage::~FlownStage() = default;

std::filesystem::path FlownStage::sourceAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "Assets";
}

bool FlownStage::begin() {
    // Frees the old session first; the assignment alone would build the new one while the old
    // still lived.
    session_.reset();
    session_ = std::make_unique<host::GameSession>(options_, assets_);
    host::GameSession::Backends backends;
    backends.width = 1280;
    backends.height = 720;
    if (session_->prepare() != 0 || session_->start(backends) != 0) return false;
    session_->engine().log().setEchoToStderr(false);
    if (drawn_) session_->drawEveryFrame();
    frames_ = 0;
    length_ = session_->script() ? session_->script()->lastFrame() + 60 : 0;
    // Without an input file the run has no end. This replaces the 0 set above for a missing
    // script, which would make begin() return false.
    if (options_.inputFile.empty()) length_ = std::numeric_limits<std::int64_t>::max();
    frame();
    return length_ > 0;
}

void FlownStage::end() {
    session_.reset();
}

void FlownStage::frame() {
    session_->feedInput(++frames_);
    session_->engine().frame(1.0f / 30.0f);
}

bool FlownStage::cleared() const {
    const platform::Scene* scene = session_->engine().scene();
    const Clear* clear = scene ? scene->findComponent<Clear>() : nullptr;
    return clear && clear->clears() > 0;
}

std::uint64_t FlownStage::stateHash() const {
    const platform::Scene* scene = session_->engine().scene();
    return scene ? host::StateHash::ofScene(*scene).value() : 0;
}

platform::Engine& FlownStage::engine() {
    return session_->engine();
}
