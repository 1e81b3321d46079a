// skyrotor_moment SCENE RUN: replays a committed run headless, as the game plays it, and prints
// the frame of its hardest moment, "FRAME CLEARANCE WHAT":
//
// - in a stage with hazards (needles, spikes, dragons, trains, iron, wall monsters, rotating
//   monsters), the frame where the character's body comes closest to the solid part of one;
// - in a stage without, the frame where it flies through the narrowest gap: the least room
//   between the standing walls straight above and below it, less its own height.
//
// Frames from the first to the one that reaches the goal count; the earliest of equal ones wins.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Clear.h"
#include "host/GameSession.h"
#include "host/RunOptions.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "scenecheck/Shapes.h"

namespace {

using platform::Vec2;

constexpr const char* hazardKinds[] = {"NeedleObject",  "SpikeScript", "DragonObject",
                                       "TrainMoving",   "ironScript",  "wallMonster",
                                       "RotationObject"};

struct Moment {
    std::int64_t frame = -1;
    float clearance = 1e30f;
    std::string what;
};

// The solid parts: a sensor around a monster or under a block hurts nobody.
std::vector<const platform::Collider*> collidersUnder(const platform::SceneObject& o) {
    std::vector<const platform::Collider*> found;
    for (const platform::Collider* c : o.getComponentsInChildren<platform::Collider>())
        if (c->enabled() && !c->isTrigger()) found.push_back(c);
    return found;
}

// The hazards' colliders and what each belongs to, as the scene now holds them.
std::vector<std::pair<const platform::Collider*, std::string>> hazards(const platform::Scene& s) {
    std::vector<std::pair<const platform::Collider*, std::string>> found;
    for (const auto& root : s.roots())
        root->visit(false, [&](const platform::SceneObject& o) {
            for (const auto& c : o.components())
                for (const char* kind : hazardKinds)
                    if (c->type() && c->type()->name() == kind)
                        for (const platform::Collider* col : collidersUnder(o))
                            found.push_back({col, std::string(kind) + " " + o.path()});
            return true;
        });
    return found;
}

bool isStandingWall(const platform::Collider& c) {
    const platform::SceneObject& o = c.object();
    if (c.isTrigger() || (o.tag() != "wall" && o.tag() != "wall2")) return false;
    for (const platform::SceneObject* up = &o; up; up = up->parent())
        if (up->getComponent<platform::Body>() || up->getComponent<platform::Animator>())
            return false;
    return true;
}

// Where the vertical line through x crosses a convex piece, as [low, high]; false when it misses.
bool crossing(const std::vector<Vec2>& piece, float x, float& low, float& high) {
    low = 1e30f;
    high = -1e30f;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
        const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return low <= high;
}

// The room between the standing walls straight above and below `centre`, less the body's height.
float gap(const std::vector<scenecheck::Shape>& walls, Vec2 centre, float radius) {
    float above = 1e30f, below = 1e30f;
    for (const auto& w : walls)
        for (const auto& piece : w.pieces) {
            float low, high;
            if (!crossing(piece, centre.x, low, high)) continue;
            if (low >= centre.y) above = std::min(above, low - centre.y);
            if (high <= centre.y) below = std::min(below, centre.y - high);
        }
    return above + below - 2 * radius;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyrotor_moment SCENE RUN.input\n");
        return 2;
    }
    host::RunOptions options;
    options.scene = argv[1];
    options.headless = true;
    options.inputFile = argv[2];
    options.dataDir = std::filesystem::temp_directory_path() / "skyrotor-moment";
    const std::filesystem::path assets = std::filesystem::path(SKYROTOR_SOURCE_TREE) / "Assets";
    host::GameSession session(options, assets);
    host::GameSession::Backends backends;
    if (session.prepare() != 0 || session.start(backends) != 0 || !session.script()) {
        std::fprintf(stderr, "skyrotor_moment: %s or %s did not load\n", argv[1], argv[2]);
        return 1;
    }
    session.engine().log().setEchoToStderr(false);

    Moment hardest;
    const std::int64_t length = session.script()->lastFrame() + 60;
    for (std::int64_t frame = 1; frame <= length; ++frame) {
        session.feedInput(frame);
        session.engine().frame(1.0f / 30.0f);
        const platform::Scene* scene = session.engine().scene();
        if (!scene) break;
        const Clear* goal = scene->findComponent<Clear>();
        const platform::CircleCollider* body = nullptr;
        for (const auto& root : scene->roots())
            for (const auto* c : root->getComponentsInChildren<platform::CircleCollider>())
                if (!c->isTrigger() && c->object().tag() == "mainBody") body = c;
        if (!goal || !body) break;
        const scenecheck::Shape own = scenecheck::worldShape(*body);
        const Vec2 centre = own.circles.front().centre;
        const float radius = own.circles.front().radius;
        Moment now{frame, 1e30f, ""};
        const auto found = hazards(*scene);
        if (!found.empty()) {
            for (const auto& [collider, what] : found) {
                const float d =
                    scenecheck::distanceTo(scenecheck::worldShape(*collider), centre) - radius;
                if (d < now.clearance) now = {frame, d, what};
            }
        } else {
            std::vector<scenecheck::Shape> walls;
            for (const auto& root : scene->roots())
                for (const platform::Collider* c :
                     root->getComponentsInChildren<platform::Collider>())
                    if (c->enabled() && isStandingWall(*c))
                        walls.push_back(scenecheck::worldShape(*c));
            now = {frame, gap(walls, centre, radius), "the gap between the walls"};
        }
        if (now.clearance < hardest.clearance) hardest = now;
        if (goal->GameClear) break;
    }
    if (hardest.frame < 0) {
        std::fprintf(stderr, "skyrotor_moment: %s has no character or goal\n", argv[1]);
        return 1;
    }
    std::printf("%lld %.3f %s\n", static_cast<long long>(hardest.frame),
                double(std::max(0.0f, hardest.clearance)), hardest.what.c_str());
    return 0;
}
