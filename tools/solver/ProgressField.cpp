#include "ProgressField.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>

#include "NeedleObject.h"
#include "ResumeAnimation.h"
#include "RockBreak.h"
#include "SpikeScript.h"
#include "WoodEventCaller.h"
#include "platform/core/Angles.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace solver {

namespace {

using platform::Vec2;

struct Shape {
    std::vector<std::vector<Vec2>> polygons;
    std::vector<std::pair<Vec2, float>> circles;
    bool hazard = false;
    bool goal = false;
    bool breakable = false;
    int door = -1;  // the door whose bars these are
    int key = -1;   // the door this zone opens
};

bool below(const platform::SceneObject* o, const platform::SceneObject& top) {
    for (; o; o = o->parent())
        if (o == &top) return true;
    return false;
}

bool deadly(const platform::SceneObject* o) {
    for (; o; o = o->parent())
        if (o->tag() == "spike" || o->getComponent<NeedleObject>() ||
            o->getComponent<SpikeScript>())
            return true;
    return false;
}

// Rocks and wood stand in the way until something breaks them (a falling weight, a fast hit).
bool breakable(const platform::SceneObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<RockBreak>() || o->getComponent<WoodEventCaller>()) return true;
    return false;
}

bool moves(const platform::SceneObject* o) {
    for (; o; o = o->parent())
        if (const platform::Body* b = o->getComponent<platform::Body>())
            return b->kind() != platform::BodyKind::Static;
    return false;
}

// The collider's outline in world coordinates: the object's scale, turn and place.
bool worldShape(const platform::Collider& c, Shape& out) {
    platform::ColliderOutline outline;
    std::string error;
    if (!c.outline(outline, error)) return false;
    const platform::SceneObject& o = c.object();
    const Vec2 at = o.position().xy();
    const float turn = platform::degreesToRadians(o.rotation());
    const Vec2 scale{o.lossyScale().x, o.lossyScale().y};
    auto place = [&](Vec2 p) {
        const Vec2 s{p.x * scale.x, p.y * scale.y};
        return Vec2{at.x + s.x * std::cos(turn) - s.y * std::sin(turn),
                    at.y + s.x * std::sin(turn) + s.y * std::cos(turn)};
    };
    for (const auto& piece : outline.pieces) {
        std::vector<Vec2> world;
        for (Vec2 p : piece) world.push_back(place(p));
        out.polygons.push_back(std::move(world));
    }
    for (const auto& circle : outline.circles)
        out.circles.push_back(
            {place(circle.centre), circle.radius * std::max(std::abs(scale.x), std::abs(scale.y))});
    return true;
}

// The cost of a metre inside a wall: 100 m a cell. Through a breakable one, far less: a way
// through a plug of rocks is what the stage asks for, but a way around is better.
constexpr float kThroughWall = 500.0f;
constexpr float kThroughBreakable = 25.0f;

bool inside(const std::vector<Vec2>& polygon, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

void ProgressField::build(const platform::Scene& scene, const platform::SceneObject& goal,
                          float clearance, const std::vector<Door>& doors) {
    std::vector<Shape> shapes;
    for (platform::Component* component : scene.components()) {
        auto* c = dynamic_cast<platform::Collider*>(component);
        if (!c || !c->enabled() || !c->object().activeInHierarchy()) continue;
        const platform::SceneObject* o = &c->object();
        Shape shape;
        shape.goal = c->isTrigger() && below(o, goal);
        shape.hazard = deadly(o);
        shape.breakable = !c->isTrigger() && breakable(o);
        for (std::size_t k = 0; k < doors.size(); ++k) {
            if (c->isTrigger() && o == &doors[k].key->object()) shape.key = int(k);
            if (!c->isTrigger() && below(o, *doors[k].moving)) shape.door = int(k);
        }
        const bool solid = !c->isTrigger() && (!moves(o) || shape.door >= 0);
        if (!shape.goal && !shape.hazard && shape.key < 0 && !solid) continue;
        if (worldShape(*c, shape)) shapes.push_back(std::move(shape));
    }

    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    auto grow = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    for (const Shape& s : shapes) {
        for (const auto& polygon : s.polygons)
            for (Vec2 p : polygon) grow(p, 0);
        for (const auto& [centre, radius] : s.circles) grow(centre, radius);
    }
    if (lo.x > hi.x) lo = hi = {0, 0};
    const float margin = 2.0f;
    origin_ = {lo.x - margin, lo.y - margin};
    width_ = std::min(4000, int(std::ceil((hi.x - lo.x + 2 * margin) / cellSize)) + 1);
    height_ = std::min(4000, int(std::ceil((hi.y - lo.y + 2 * margin) / cellSize)) + 1);
    const std::size_t n = std::size_t(width_) * std::size_t(height_);
    cells_.assign(n, Free);
    door_.assign(n, 0);
    key_.assign(n, 0);

    // Goals first, so a wall drawn over a goal's edge still blocks; keys last, over anything.
    for (int pass = 0; pass < 4; ++pass)
        for (const Shape& s : shapes) {
            const int kind = s.key >= 0 ? 3 : s.goal ? 0 : s.hazard ? 2 : 1;
            if (kind != pass) continue;
            const Paint cell = [&](std::size_t i) {
                if (kind == 3) {
                    key_[i] |= std::uint8_t(1u << s.key);
                    return;
                }
                cells_[i] = kind == 0 ? Goal : kind == 2 ? Hazard : s.breakable ? Breakable : Solid;
                door_[i] = s.door >= 0 ? std::uint8_t(1u << s.door) : 0;
            };
            for (const auto& polygon : s.polygons) paint(polygon, cell);
            for (const auto& [centre, radius] : s.circles) paintCircle(centre, radius, cell);
        }
    nearness(clearance);

    // From every door open down to none: the way with a set of doors open is the better of
    // the way as it is and, for each door still closed, the way to its key and on from there.
    const std::size_t sets = std::size_t(1) << doors.size();
    distance_.assign(sets, {});
    for (std::size_t set = sets; set-- > 0;) {
        std::vector<float> best =
            search([&](std::size_t i) { return cells_[i] == Goal; }, std::uint32_t(set));
        for (std::size_t k = 0; k < doors.size(); ++k) {
            const std::uint8_t bit = std::uint8_t(1u << k);
            if (set & bit) continue;
            const std::vector<float>& after = distance_[set | bit];
            float onward = unreachable;
            for (std::size_t i = 0; i < n; ++i)
                if ((key_[i] & bit) && cells_[i] != Solid && cells_[i] != Hazard)
                    onward = std::min(onward, after[i]);
            if (onward >= unreachable) continue;
            const std::vector<float> toKey =
                search([&](std::size_t i) { return (key_[i] & bit) != 0; }, std::uint32_t(set));
            for (std::size_t i = 0; i < n; ++i) best[i] = std::min(best[i], toKey[i] + onward);
        }
        distance_[set] = std::move(best);
    }
}

void ProgressField::paint(const std::vector<Vec2>& polygon, const Paint& cell) {
    if (polygon.size() < 3) return;
    Vec2 lo = polygon[0], hi = polygon[0];
    for (Vec2 p : polygon) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const int x0 = std::max(0, int(std::floor((lo.x - origin_.x) / cellSize)));
    const int x1 = std::min(width_ - 1, int(std::ceil((hi.x - origin_.x) / cellSize)));
    const int y0 = std::max(0, int(std::floor((lo.y - origin_.y) / cellSize)));
    const int y1 = std::min(height_ - 1, int(std::ceil((hi.y - origin_.y) / cellSize)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{origin_.x + (float(x) + 0.5f) * cellSize,
                         origin_.y + (float(y) + 0.5f) * cellSize};
            if (inside(polygon, p)) cell(std::size_t(index(x, y)));
        }
}

void ProgressField::paintCircle(Vec2 centre, float radius, const Paint& cell) {
    std::vector<Vec2> polygon;
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 6.2831853f / 16.0f;
        polygon.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    paint(polygon, cell);
}

void ProgressField::nearness(float clearance) {
    const std::size_t n = cells_.size();
    // How far each cell is from the nearest wall and the nearest needle or spike, in cells.
    std::vector<int> wall(n, 1 << 20), hazard(n, 1 << 20);
    // A door's bars are left out: they are passed only once out of the way.
    auto spread = [&](std::vector<int>& near, Cell kind) {
        std::queue<int> open;
        for (std::size_t i = 0; i < n; ++i)
            if (cells_[i] == kind && door_[i] == 0) {
                near[i] = 0;
                open.push(int(i));
            }
        while (!open.empty()) {
            const int i = open.front();
            open.pop();
            const int x = i % width_, y = i / width_;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const int j = index(nx, ny);
                    if (near[std::size_t(j)] > near[std::size_t(i)] + 1) {
                        near[std::size_t(j)] = near[std::size_t(i)] + 1;
                        open.push(j);
                    }
                }
        }
    };
    spread(wall, Solid);
    spread(hazard, Hazard);
    const int tight = int(std::ceil(clearance / cellSize));
    cost_.assign(n, 1.0f);
    // A cell touching a wall is no place for the character's centre (its radius is more than
    // two cells): a chink between two walls is not a way through.
    tooClose_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) tooClose_[i] = wall[i] == 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (wall[i] <= tight) cost_[i] += 2.0f;
        if (hazard[i] <= 2 * tight + 2) cost_[i] += 6.0f;
    }
}

std::vector<float> ProgressField::search(const std::function<bool(std::size_t)>& target,
                                         std::uint32_t opened) const {
    const std::size_t n = cells_.size();
    std::vector<float> distance(n, unreachable);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (std::size_t i = 0; i < n; ++i)
        if (target(i)) {
            distance[i] = 0;
            open.push({0.0f, int(i)});
        }
    // Through a wall only at a price no path around one reaches, so that a goal walled in (or
    // opened later by a breakable) still ranks runs by how near they come. An open door's bars
    // are out of the way.
    auto blocked = [&](std::size_t j) {
        const bool doorOpen = door_[j] != 0 && (door_[j] & ~opened) == 0;
        return (cells_[j] == Solid && !doorOpen) || cells_[j] == Hazard || tooClose_[j];
    };
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        if (d > distance[std::size_t(i)]) continue;
        const int x = i % width_, y = i / width_;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
                    continue;
                const std::size_t j = std::size_t(index(nx, ny));
                const bool diagonal = dx != 0 && dy != 0;
                const float step = (diagonal ? 1.4142136f : 1.0f) * cellSize;
                // Nor round a corner diagonally between two walls that touch there.
                const bool cut = diagonal && (blocked(std::size_t(index(nx, y))) ||
                                              blocked(std::size_t(index(x, ny))));
                const float price = blocked(j) || cut        ? kThroughWall
                                    : cells_[j] == Breakable ? kThroughBreakable
                                                             : cost_[j];
                const float next = d + step * price;
                if (next < distance[j]) {
                    distance[j] = next;
                    open.push({next, int(j)});
                }
            }
    }
    return distance;
}

float ProgressField::distance(Vec2 p, std::uint32_t opened) const {
    if (distance_.empty()) return unreachable;
    const std::vector<float>& field = distance_[opened % distance_.size()];
    const int x = int(std::floor((p.x - origin_.x) / cellSize));
    const int y = int(std::floor((p.y - origin_.y) / cellSize));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return unreachable;
    auto free = [&](int cx, int cy) {
        const std::size_t i = std::size_t(index(cx, cy));
        const bool doorOpen = door_[i] != 0 && (door_[i] & ~opened) == 0;
        return (cells_[i] != Solid || doorOpen) && cells_[i] != Hazard && !tooClose_[i];
    };
    if (free(x, y)) return field[std::size_t(index(x, y))];
    // A centre that the grid puts inside a wall's edge takes its free neighbour's distance.
    float best = unreachable;
    for (int r = 1; r <= 3 && best >= unreachable; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || !free(nx, ny)) continue;
                best = std::min(best, field[std::size_t(index(nx, ny))] +
                                          float(std::max(std::abs(dx), std::abs(dy))) * cellSize);
            }
    return best < unreachable ? best : field[std::size_t(index(x, y))];
}

}  // namespace solver
