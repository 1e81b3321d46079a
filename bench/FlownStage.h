#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/RunOptions.h"
#include "platform/app/Engine.h"

namespace host {
class GameSession;
}

// A shipped stage as the game runs it headless, every component live and physics stepping,
// flying its committed flight from the start line to the goal and on to the result menu, at
// 1280 × 720. Drawn, every frame is presented as in the window; not drawn, frames are the
// headless runner's, which draws nothing on the way.
class FlownStage {
public:
    // `assets` holds the scene; the flight is the one committed for `scene` in tests/runs.
    FlownStage(const std::string& scene, std::filesystem::path assets, bool drawn);
    ~FlownStage();

    // The source tree's Assets folder, found from this file so the benchmark needs no setting.
    static std::filesystem::path sourceAssets();

    // Without the flight the character waits at the start line.
    void withoutFlight() { options_.inputFile.clear(); }

    // Starts a fresh run and plays its first frame, which rasterises the art and counts as
    // loading. False when the scene or its flight does not load.
    bool begin();
    // Ends the run and frees its session, so the next flight of any stage starts from the same
    // heap (a run made while another run's session is still held gets other memory).
    void end();
    bool over() const { return frames_ >= length_; }
    void frame();
    // True once the run has reached the goal.
    bool cleared() const;
    // The scene's physical state as the determinism test hashes it.
    std::uint64_t stateHash() const;
    platform::Engine& engine();

private:
    host::RunOptions options_;
    std::filesystem::path assets_;
    bool drawn_;
    std::unique_ptr<host::GameSession> session_;
    std::int64_t frames_ = 0, length_ = 0;
};
