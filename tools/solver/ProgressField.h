#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Doors.h"
#include "platform/core/Vec2.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace solver {

// How far the goal is from any point of a stage, along the stage's free space: the static solid
// colliders are rasterised into a grid, the needles and spikes too, and a shortest-path search
// runs out from the goal's cells. Cells close to a wall cost more than open air (a character
// that scrapes a wall is pushed back by its propeller), cells close to a needle or a spike
// more still, so the cheapest path keeps clear of both. Moving objects (balloons, lions, trains,
// rotating monsters) are left out: they are not where they stand at the start for long.
// Rocks and wood are passed at a price between air's and a wall's (something may break them).
// A stage's doors (Doors.h) are walls while closed; a way through a closed door runs through its
// key first, so there is one field for each set of open doors.
class ProgressField {
public:
    static constexpr float cellSize = 0.2f;  // m
    static constexpr float unreachable = 1e6f;
    // A distance past this one crosses a wall: no free path leads to the goal.
    static constexpr float walledOff = 300.0f;

    // `goal` is the goal's scene object; `clearance` the character's radius, m.
    void build(const platform::Scene& scene, const platform::SceneObject& goal, float clearance,
               const std::vector<Door>& doors = {});

    // Path length (weighted) from `p` to the goal with the doors of `opened` (a bit each) open,
    // m; `unreachable` outside the grid. A point walled off from the goal gets the length through
    // the walls, far above any free path.
    float distance(platform::Vec2 p, std::uint32_t opened = 0) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    enum Cell : std::uint8_t { Free, Solid, Hazard, Goal, Breakable };
    int index(int x, int y) const { return y * width_ + x; }
    using Paint = std::function<void(std::size_t)>;
    void paint(const std::vector<platform::Vec2>& polygon, const Paint& cell);
    void paintCircle(platform::Vec2 centre, float radius, const Paint& cell);
    void nearness(float clearance);
    // Weighted path lengths to the cells `target` marks, with the doors of `opened` open.
    std::vector<float> search(const std::function<bool(std::size_t)>& target,
                              std::uint32_t opened) const;

    platform::Vec2 origin_;
    int width_ = 0, height_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::uint8_t> door_, key_;      // per cell: the doors' bars, the keys' zones (bits)
    std::vector<float> cost_;                   // per cell: the price of a metre through it
    std::vector<std::uint8_t> tooClose_;        // per cell: touching a wall
    std::vector<std::vector<float>> distance_;  // per set of open doors
};

}  // namespace solver
