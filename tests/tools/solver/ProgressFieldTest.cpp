#include <gtest/gtest.h>

#include <string>

#include "ProgressField.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

namespace {

// A room from x = -5 to 25 and y = 0 to 8, the goal's trigger at x = 20 (1 m wide, 2 m high), and
// one obstacle standing on the floor at x = 10, 1 m wide and `height` high, with `tag`; `caged`
// boxes the goal off from the rest by a wall from the floor to the ceiling.
std::string stage(float height, const char* tag, bool caged) {
    std::string s = R"({"objects": [
      {"name": "Goal", "position": [20, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 2], "offset": [0, 1]}]},
      {"name": "Floor", "tag": "wall", "position": [10, -0.5], "components": [
        {"type": "BoxCollider", "size": [30, 1]}]},
      {"name": "Ceiling", "tag": "wall", "position": [10, 8.5], "components": [
        {"type": "BoxCollider", "size": [30, 1]}]},
      {"name": "LeftEnd", "tag": "wall", "position": [-5.5, 4], "components": [
        {"type": "BoxCollider", "size": [1, 10]}]},
      {"name": "RightEnd", "tag": "wall", "position": [25.5, 4], "components": [
        {"type": "BoxCollider", "size": [1, 10]}]},
      {"name": "Obstacle", "tag": ")" +
                    std::string(tag) + R"(", "position": [10, )" + std::to_string(height / 2) +
                    R"(], "components": [{"type": "BoxCollider", "size": [1, )" +
                    std::to_string(height) + R"(]}]})";
    if (caged)
        s += R"(, {"name": "Cage", "tag": "wall", "position": [18, 4], "components": [
        {"type": "BoxCollider", "size": [1, 8]}]})";
    return s + "]}";
}

float distanceFrom(const std::string& text, platform::Vec2 p, std::uint32_t opened = 0) {
    support::Harness harness;
    EXPECT_TRUE(harness.loadSceneText(text)) << harness.lastError();
    solver::ProgressField field;
    field.build(*harness.scene(), *harness.find("Goal"), 0.5f, solver::findDoors(*harness.scene()));
    return field.distance(p, opened);
}

// The room with a low step, its way to the goal barred at x = 18 by a locked gate under a wall
// to the ceiling; the gate's key hangs at x = 2, behind where the runs below stand.
std::string gated() {
    std::string s = stage(0.4f, "wall", false);
    s.resize(s.size() - 2);
    return s + R"(, {"name": "Above", "tag": "wall", "position": [18, 6], "components": [
        {"type": "BoxCollider", "size": [1, 4]}]},
      {"template": "LockedGate", "name": "Gate", "position": [18, 2],
       "overrides": [{"object": "Key", "position": [-16, 0]}]}]})";
}

TEST(ProgressField, MeasuresTheWayToTheGoalAlongTheFreeSpace) {
    const platform::Vec2 behind{5, 1};  // 15 m short of the goal, the obstacle between
    const float open = distanceFrom(stage(0.4f, "wall", false), behind);
    const float wall = distanceFrom(stage(5, "wall", false), behind);
    const float spike = distanceFrom(stage(5, "spike", false), behind);
    const float caged = distanceFrom(stage(5, "wall", true), behind);

    // Over a low step: about the straight line.
    EXPECT_GT(open, 14.0f);
    EXPECT_LT(open, 19.0f);
    // Over a 5 m wall: up and down again, longer, still a free path.
    EXPECT_GT(wall, open + 2.0f);
    EXPECT_LT(wall, solver::ProgressField::walledOff);
    // A deadly obstacle is given a wider berth, which costs more than a wall's.
    EXPECT_GT(spike, wall);
    // A goal walled in is reached only through a wall: far, but still ranked.
    EXPECT_GE(caged, solver::ProgressField::walledOff);
    EXPECT_LT(caged, solver::ProgressField::unreachable);
    // Nor is a chink a way through: two walls that meet only at a corner, or leave a gap of a
    // few centimetres, cage the goal as well as one.
    for (const char* upper :
         {"[19, 6], \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 4]}]",
          "[18.05, 6.05], \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 3.9]}]"}) {
        std::string chink = stage(5, "wall", false);
        chink.resize(chink.size() - 2);
        chink += R"(, {"name": "CageLow", "tag": "wall", "position": [18, 2], "components": [
            {"type": "BoxCollider", "size": [1, 4]}]},
          {"name": "CageHigh", "tag": "wall", "position": )" +
                 std::string(upper) + "}]}";
        EXPECT_GE(distanceFrom(chink, behind), solver::ProgressField::walledOff) << upper;
    }
    // In the goal, nothing to go; outside the grid, no distance.
    EXPECT_EQ(distanceFrom(stage(5, "wall", false), {20, 1}), 0.0f);
    EXPECT_EQ(distanceFrom(stage(5, "wall", false), {200, 1}), solver::ProgressField::unreachable);
}

// A closed gate is a wall until its key is taken: the way leads back to the key first, and once
// the gate is open, straight on.
TEST(ProgressField, LeadsThroughTheKeyOfAClosedGate) {
    const platform::Vec2 behind{5, 1}, atKey{2, 1};
    const float plain = distanceFrom(stage(0.4f, "wall", false), behind);
    const float closed = distanceFrom(gated(), behind);
    EXPECT_LT(closed, solver::ProgressField::walledOff);
    EXPECT_GT(closed, plain + 4.0f);  // 3 m back to the key and 3 m forward again
    EXPECT_LT(distanceFrom(gated(), atKey), closed);
    EXPECT_NEAR(distanceFrom(gated(), behind, 1), plain, 0.5f);
}

}  // namespace
