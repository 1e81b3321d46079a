#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Control.h"
#include "Doors.h"
#include "host/GameSession.h"
#include "host/RunOptions.h"
#include "platform/core/Vec2.h"

class Clear;
class GameOverZone;
class PlayerControl;
class StartLine;
namespace platform {
class Body;
class SceneObject;
}  // namespace platform

namespace solver {

// Where a run stands after a frame.
struct RunState {
    enum class Phase : std::int32_t { Flying, Goal, Over };
    Phase phase = Phase::Flying;
    std::int64_t frame = 0;  // frames run, as the engine counts them
    platform::Vec2 position, velocity;
    float remaining = 0;       // the run timer, s
    float stuck = 0;           // how long the stuck detector has seen the character wedged, s
    std::uint32_t opened = 0;  // the stage's doors opened so far, a bit each (Doors.h)
};

// One stage played in this process the way `skyrotor --headless` plays it: the headless
// session, the fixed 1/30 s frame, and the solver's controls fed as the touches an input script
// would feed. A forked copy of the process carries on from the same frame with the same world.
class StageSim {
public:
    StageSim() = default;
    ~StageSim();
    StageSim(const StageSim&) = delete;
    StageSim& operator=(const StageSim&) = delete;

    // Loads the scene (`sceneFile` when not empty, else the stage named `scene`) on a fresh data
    // path and runs it until the character takes control. False with a message when it cannot.
    bool open(const std::string& scene, const std::filesystem::path& sceneFile, std::uint64_t seed,
              const std::filesystem::path& assets, const std::filesystem::path& dataDir,
              std::string& error);

    // The first frame the character can be steered on; the timeline starts there.
    std::int64_t firstFrame() const { return firstFrame_; }
    float allowance() const;

    // Runs one frame under `c`.
    void step(Control c);
    RunState state() const;
    // True when the last frame showed an obstacle that no earlier frame had shown.
    bool sawSomethingNew() const { return sawNew_; }

    platform::Scene& scene() const;
    const PlayerControl& player() const { return *player_; }
    const std::vector<Door>& doors() const { return doors_; }

private:
    void lookAround();

    host::RunOptions options_;
    std::unique_ptr<host::GameSession> session_;
    PlayerControl* player_ = nullptr;
    platform::Body* body_ = nullptr;
    Clear* goal_ = nullptr;
    StartLine* start_ = nullptr;
    GameOverZone* stuck_ = nullptr;
    std::int64_t firstFrame_ = 0;
    std::size_t index_ = 0;  // controls played so far
    Control last_;
    std::vector<Door> doors_;
    std::unordered_set<const platform::SceneObject*> seen_;
    bool sawNew_ = false;
};

}  // namespace solver
