/*
 * Tests a loaded scene against two rules and appends a finding for each breach: the character's
 * body must fit between the standing walls from its start to the goal, and nothing foreign may
 * overlap the start zone. Both rules take their objects from one search of the scene and their
 * geometry from world shapes. The first treats the body as a point by thickening the walls by its
 * radius on a grid, then floods that grid from the start. The second compares convex outlines
 * directly, so it needs no grid.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Clear.h"
#include "SceneCheck.h"
#include "Shapes.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace scenecheck {
namespace {

using platform::Vec2;

// Whether two convex pieces overlap by more than `slack` (pieces that only touch do not):
// no axis of either piece's edges separates them.
bool overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b, float slack) {
    // Edges of both pieces are tried, since the separating axis may belong to either one.
    for (const auto* piece : {&a, &b})
        for (std::size_t i = 0; i < piece->size(); ++i) {
            const Vec2 e = (*piece)[(i + 1) % piece->size()] - (*piece)[i];
            // Unit length keeps the projections in metres, so `slack` is a real depth: the edge
            // (30, 0) gives the normal (0, 1), not (0, 30).
            const Vec2 n = Vec2{-e.y, e.x} * (1.0f / std::hypot(e.x, e.y));
            float loA = 1e30f, hiA = -1e30f, loB = 1e30f, hiB = -1e30f;
            for (Vec2 p : a) {
                loA = std::min(loA, p.x * n.x + p.y * n.y);
                hiA = std::max(hiA, p.x * n.x + p.y * n.y);
            }
            for (Vec2 p : b) {
                loB = std::min(loB, p.x * n.x + p.y * n.y);
                hiB = std::max(hiB, p.x * n.x + p.y * n.y);
            }
            // With a slack of 0.01, a floor whose top is at 0 and a zone starting at 0 are
            // separate (0 <= 0.01), as they are when the floor rises to 0.005; at 0.02 this axis
            // no longer parts them.
            if (hiA <= loB + slack || hiB <= loA + slack) return false;
        }
    return true;
}

bool overlap(const Shape& shape, const std::vector<Vec2>& zone, float slack) {
    for (const auto& piece : shape.pieces)
        if (overlap(piece, zone, slack)) return true;
    for (const auto& c : shape.circles)
        if (distanceTo(zone, c.centre) < c.radius - slack) return true;
    return false;
}

// The nearest T on the object itself or on one of its ancestors, or null when the chain ends
// without one.
template <class T>
const T* above(const platform::SceneObject& object) {
    for (const platform::SceneObject* o = &object; o; o = o->parent())
        if (const T* t = o->getComponent<T>()) return t;
    return nullptr;
}

// An object counts as under itself. A null `root` matches nothing, because the loop ends before
// `o` becomes null.
bool isUnder(const platform::SceneObject& object, const platform::SceneObject* root) {
    for (const platform::SceneObject* o = &object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The colliders that hold the scene in play: enabled, on objects active in the hierarchy.
template <class F>
void forEachCollider(const platform::Scene& scene, F&& visit) {
    for (const auto& root : scene.roots())
        for (const platform::Collider* c : root->getComponentsInChildren<platform::Collider>())
            if (c->enabled()) visit(*c);
}

// A wall that never moves: a solid collider tagged as a wall, on no body and under no animation
// (a gate's bars rise, a wall monster walks).
bool isStandingWall(const platform::Collider& c) {
    // The whole parent chain is asked, so a wall whose grandparent is animated is left out as well
    // and does not block the way to the goal.
    const platform::SceneObject& o = c.object();
    return !c.isTrigger() && (o.tag() == "wall" || o.tag() == "wall2") &&
           !above<platform::Body>(o) && !above<platform::Animator>(o);
}

// What the two rules need of a stage: its start line, its goal and the character's body.
struct Stage {
    // These pointers are borrowed from the scene and are null where nothing was found; a stage
    // without a line or a goal is not held to the reachability rule.
    const StartLine* line = nullptr;
    const Clear* goal = nullptr;
    const platform::CircleCollider* body = nullptr;
    const platform::SceneObject* character = nullptr;  // the object tagged "Player"
};

// The first match in root order wins for the line, the goal and the body.
Stage findStage(const platform::Scene& scene) {
    Stage s;
    for (const auto& root : scene.roots()) {
        if (!s.line) {
            auto lines = root->getComponentsInChildren<StartLine>(true);
            if (!lines.empty()) s.line = lines.front();
        }
        if (!s.goal) {
            auto goals = root->getComponentsInChildren<Clear>(true);
            if (!goals.empty()) s.goal = goals.front();
        }
        if (!s.body)
            for (const auto* c : root->getComponentsInChildren<platform::CircleCollider>(true))
                if (!c->isTrigger() && c->object().tag() == "mainBody") {
                    s.body = c;
                    break;
                }
    }
    // No break here: the walk goes on to the top, so the outermost "Player" above the body is
    // kept, and with it everything below that object.
    for (const platform::SceneObject* o = s.body ? &s.body->object() : nullptr; o; o = o->parent())
        if (o->tag() == "Player") s.character = o;
    return s;
}

// Passes null through, so a caller may hand over a line that was not found and test only the
// result.
const platform::Collider* zoneOf(const platform::Component* c) {
    return c ? c->object().getComponent<platform::Collider>() : nullptr;
}

// Side of a grid cell in metres. Halving it makes four times the cells: 30 m by 10 m is already
// 600 x 200 = 120,000.
constexpr float cell = 0.05f;

// "0.45": metres as the findings give them.
std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// The free space at the body's radius as a grid over the walls' extent: a cell is free when its
// centre lies at least the radius from every standing wall. Flooded from the body's start.
class Grid {
public:
    Grid(const std::vector<Shape>& walls, Vec2 start, Vec2 goal, float radius) {
        // Start and goal belong to the extent even where no wall surrounds them, so both have a
        // cell.
        lo_ = hi_ = start;
        grow(goal);
        for (const auto& w : walls) {
            for (const auto& piece : w.pieces)
                for (Vec2 p : piece) grow(p);
            for (const auto& c : w.circles) grow(c.centre);
        }
        // The margin leaves room to pass round the outside of the outermost walls.
        lo_ = lo_ - Vec2{1, 1};
        hi_ = hi_ + Vec2{1, 1};
        width_ = int(std::ceil((hi_.x - lo_.x) / cell));
        height_ = int(std::ceil((hi_.y - lo_.y) / cell));
        // The corners and sizes must be final by now, as block() turns positions into indices with
        // them.
        blocked_.assign(std::size_t(width_) * std::size_t(height_), 0);
        for (const auto& w : walls) block(w, radius);
    }

    bool blocked(Vec2 p) const {
        const int x = column(p.x), y = row(p.y);
        // Outside the grid counts as blocked. The bounds come first because index() does not check
        // them.
        return x < 0 || y < 0 || x >= width_ || y >= height_ || blocked_[index(x, y)];
    }

    // Whether any free cell joined to `from` satisfies `reached`.
    template <class F>
    bool flood(Vec2 from, F&& reached) const {
        // Breadth first over the eight neighbours. The cell of `from` is used unchecked, so the
        // caller must first see that blocked(from) is false.
        std::vector<std::uint8_t> seen(blocked_.size(), 0);
        std::deque<std::pair<int, int>> open{{column(from.x), row(from.y)}};
        seen[index(open.front().first, open.front().second)] = 1;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop_front();
            if (reached(centre(x, y))) return true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const std::size_t i = index(nx, ny);
                    if (seen[i] || blocked_[i]) continue;
                    // Marked when queued, not when taken out, so a cell enters the queue only
                    // once.
                    seen[i] = 1;
                    open.push_back({nx, ny});
                }
        }
        return false;
    }

private:
    void grow(Vec2 p) {
        lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y)};
        hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y)};
    }
    // floor, not a plain cast: 0.02 m left of the edge is -0.4 cells, which must become -1
    // (outside) and not 0.
    int column(float x) const { return int(std::floor((x - lo_.x) / cell)); }
    int row(float y) const { return int(std::floor((y - lo_.y) / cell)); }
    // Cells lie row by row: at a width of 600, cell (3, 2) is 2 * 600 + 3 = 1203.
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + x; }
    Vec2 centre(int x, int y) const {
        return {lo_.x + (x + 0.5f) * cell, lo_.y + (y + 0.5f) * cell};
    }

    void block(const Shape& wall, float radius) {
        // Only cells in the wall's bounding box, widened by the radius, can be too close; the rest
        // are spared the distance test. The loops clamp the box to the grid.
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        auto extent = [&](Vec2 p, float r) {
            lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
            hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
        };
        for (const auto& piece : wall.pieces)
            for (Vec2 p : piece) extent(p, radius);
        for (const auto& c : wall.circles) extent(c.centre, c.radius + radius);
        for (int y = std::max(0, row(lo.y)); y <= std::min(height_ - 1, row(hi.y)); ++y)
            for (int x = std::max(0, column(lo.x)); x <= std::min(width_ - 1, column(hi.x)); ++x)
                if (!blocked_[index(x, y)] && distanceTo(wall, centre(x, y)) < radius)
                    blocked_[index(x, y)] = 1;
    }

    Vec2 lo_, hi_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> blocked_;
};

}  // namespace

void checkGoalReachable(const platform::Scene& scene, std::string_view file,
                        std::vector<Finding>& findings) {
    const Stage s = findStage(scene);
    if (!s.line || !s.goal) return;  // not a stage: the menu, the sandbox
    auto fault = [&](const platform::Component* at, const std::string& what) {
        findings.push_back({std::string(file), at ? at->object().path() : "", what});
    };
    if (!s.body)
        return fault(s.line,
                     "StartLine: the stage has no character's body to fly (a "
                     "CircleCollider tagged mainBody)");
    const platform::Collider* goalZone = zoneOf(s.goal);
    if (!goalZone) return fault(s.goal, "Clear: the goal has no collider to reach");
    std::vector<Shape> walls;
    forEachCollider(scene, [&](const platform::Collider& c) {
        if (isStandingWall(c)) walls.push_back(worldShape(c));
    });
    const Shape body = worldShape(*s.body);
    const Shape goal = worldShape(*goalZone);
    // Without a circle for the body or an outline for the goal there is nothing to measure, so no
    // finding is made.
    if (body.circles.empty() || (goal.pieces.empty() && goal.circles.empty())) return;
    const Vec2 start = body.circles.front().centre;
    const float radius = body.circles.front().radius;
    // This point only stretches the grid to take in the goal, so any corner will do; the flood
    // measures against the whole goal shape.
    const Vec2 goalPoint =
        goal.pieces.empty() ? goal.circles.front().centre : goal.pieces.front().front();
    const Grid grid(walls, start, goalPoint, radius);
    // Has to come before the flood, which does not test its first cell.
    if (grid.blocked(start))
        return fault(s.body, "CircleCollider: the character starts inside a wall (at " +
                                 metres(start.x) + ", " + metres(start.y) + ")");
    // Reached as soon as the body's rim would touch the goal: with radius 0.45, a free cell centre
    // 0.40 away is enough.
    if (!grid.flood(start, [&](Vec2 p) { return distanceTo(goal, p) < radius; }))
        fault(s.goal,
              "Clear: the goal cannot be reached from the start: no way between the walls is "
              "wide enough for the character's body (radius " +
                  metres(radius) + " m)");
}

void checkStartZoneClear(const platform::Scene& scene, std::string_view file,
                         std::vector<Finding>& findings) {
    const Stage s = findStage(scene);
    const platform::Collider* zone = zoneOf(s.line);
    // Covers both a scene without a start line and a line whose object has no collider.
    if (!zone) return;
    const Shape zoneShape = worldShape(*zone);
    if (zoneShape.pieces.empty()) return;
    // A collider that only touches the zone's edge (the floor under the pad) does not count.
    constexpr float slack = 0.01f;
    forEachCollider(scene, [&](const platform::Collider& c) {
        const platform::SceneObject& o = c.object();
        // The zone would overlap itself, and the character's own colliders are allowed in it.
        if (&c == zone || (s.character && isUnder(o, s.character))) return;
        // Triggers count here as well as solid colliders, and each offending collider gives one
        // finding, however many of its pieces overlap.
        if (overlap(worldShape(c), zoneShape.pieces.front(), slack))
            findings.push_back({std::string(file), o.path(),
                                std::string(c.type() ? c.type()->name() : "collider") +
                                    ": overlaps the start zone (" + zone->object().path() + ")"});
    });
}

}  // namespace scenecheck
