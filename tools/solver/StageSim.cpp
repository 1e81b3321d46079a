/*
 * Plays one stage in a headless engine session, a frame at a time, for the solver to steer. open
 * must succeed before step or state is called: it starts the session, finds the components they
 * read and runs the opening until the character can be controlled. After that each step feeds one
 * Control as touches, runs a frame and notes what has newly come into view, and state reads the
 * outcome from the live components.
 */
#include "StageSim.h"

#include <array>
#include <string_view>

#include "Clear.h"
#include "GameOverZone.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "host/HeadlessRunner.h"
#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace solver {

namespace {

// What a player watches for: the stage objects that move, pop, break or kill.
constexpr std::array<std::string_view, 13> kWatched = {
    "lion",   "dragon", "train",        "rock", "wood",  "spike",     "ballon",
    "shield", "boost",  "rotationBody", "iron", "wall2", "dragonHorn"};

bool watched(const std::string& tag) {
    for (std::string_view t : kWatched)
        if (tag == t) return true;
    return false;
}

}  // namespace

StageSim::~StageSim() = default;

bool StageSim::open(const std::string& scene, const std::filesystem::path& sceneFile,
                    std::uint64_t seed, const std::filesystem::path& assets,
                    const std::filesystem::path& dataDir, std::string& error) {
    options_.scene = scene;
    options_.sceneFile = sceneFile;
    options_.headless = true;
    options_.seed = seed;
    options_.dataDir = dataDir;
    session_ = std::make_unique<host::GameSession>(options_, assets);
    host::GameSession::Backends backends;
    if (session_->prepare() != 0 || session_->start(backends) != 0) {
        error = "the scene could not be started (see " + (dataDir / "log.txt").string() + ")";
        return false;
    }
    platform::Engine& engine = session_->engine();
    engine.log().setEchoToStderr(false);
    engine.input().setScreenSize(host::HeadlessRunner::defaultWidth,
                                 host::HeadlessRunner::defaultHeight);
    platform::Scene* s = engine.scene();
    player_ = s ? s->findComponent<PlayerControl>() : nullptr;
    goal_ = s ? s->findComponent<Clear>() : nullptr;
    start_ = s ? s->findComponent<StartLine>() : nullptr;
    // A stage may lack this one; state then reports 0 for stuck.
    stuck_ = s ? s->findComponent<GameOverZone>() : nullptr;
    body_ = player_ ? player_->object().getComponent<platform::Body>() : nullptr;
    if (!player_ || !goal_ || !start_ || !body_) {
        error = "the scene has no character, start line or goal";
        return false;
    }
    // Touches before the camera's opening hands over control would be lost.
    const std::int64_t limit = 60 * 30;
    // The limit is 1800 frames, 60 s at 1/30 s a frame, so a scene that never enables the
    // character ends in an error and not in an endless loop.
    while (!player_->enabled() && engine.time().frameCount() < limit)
        engine.frame(host::HeadlessRunner::frameSeconds);
    if (!player_->enabled()) {
        error = "the character never takes control";
        return false;
    }
    firstFrame_ = engine.time().frameCount() + 1;
    doors_ = findDoors(*s);
    // Marks what is in view at the start as seen; the flag is then cleared so that none of it
    // counts as new.
    lookAround();
    sawNew_ = false;
    return true;
}

float StageSim::allowance() const {
    return start_->StartTimer;
}

platform::Scene& StageSim::scene() const {
    return *session_->engine().scene();
}

void StageSim::step(Control c) {
    platform::Engine& engine = session_->engine();
    const std::int64_t frame = engine.time().frameCount() + 1;
    // The touches go in before engine.frame runs the frame they are numbered for. They depend on
    // the change from last_ to c, so last_ is replaced only afterwards.
    Timeline::events(frame, index_, last_, c, [&](const platform::InputScript::Event& e) {
        platform::InputScript one;
        one.add(e);
        one.feed(engine.input(), frame, {});
    });
    last_ = c;
    ++index_;
    engine.frame(host::HeadlessRunner::frameSeconds);
    lookAround();
}

void StageSim::lookAround() {
    sawNew_ = false;
    const platform::Camera* camera = platform::Camera::findMain(scene());
    if (!camera) return;
    for (platform::Component* c : scene().components()) {
        const platform::SceneObject& o = c->object();
        // seen_ holds the object's address, so an object counts once, even if it leaves the view
        // and comes back.
        if (!o.activeInHierarchy() || !watched(o.tag()) || seen_.count(&o)) continue;
        const platform::Vec3 v = camera->worldToViewportPoint(o.position());
        // Only the object's position is tested, so one that merely shows an edge does not count
        // yet.
        if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) {
            seen_.insert(&o);
            sawNew_ = true;
        }
    }
}

RunState StageSim::state() const {
    RunState s;
    s.frame = session_->engine().time().frameCount();
    s.position = body_->position();
    s.velocity = body_->velocity();
    s.remaining = start_->Timer;
    s.stuck = stuck_ ? stuck_->stuckTimer : 0.0f;
    // Door k sets bit k: doors 0 and 2 open give 1 + 4 = 5, the set that ProgressField::distance
    // takes.
    for (std::size_t k = 0; k < doors_.size(); ++k)
        if (doors_[k].open()) s.opened |= 1u << k;
    // Reaching the goal wins over a timer that runs out on the same frame.
    if (goal_->GameClear)
        s.phase = RunState::Phase::Goal;
    else if (goal_->MovePossible == 0 || start_->Timer <= 0)
        s.phase = RunState::Phase::Over;
    return s;
}

}  // namespace solver
