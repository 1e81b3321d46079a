/*
 * Measures the velocity a Hover zone adds to its main body while tagged obstacles overlap the
 * zone. Each test assembles a scene as JSON text, steps a few frames so the overlaps are under
 * way, then compares one more frame with a computed lift. That expected value depends on the frame
 * just run, so it is read after the measured step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// A 1 kg character without gravity whose lift zone (radius 1) overlaps the listed obstacles
// beside it; its own small solid body touches none of them.
std::string sceneWith(float zoneRotation, const std::string& obstacles) {
    return R"({"objects": [
      {"name": "Character", "components": [
         {"type": "Body", "gravityScale": 0, "mass": 1},
         {"type": "CircleCollider", "radius": 0.1}],
       "children": [{"name": "Zone", "layer": "zone", "rotation": )" +
           std::to_string(zoneRotation) + R"(, "components": [
         {"type": "CircleCollider", "radius": 1, "isTrigger": true},
         {"type": "Hover", "up": 50, "mainbody": "Character"}]}]})" +
           obstacles + "]}";
}

// Starts with a comma so that pieces chain straight after the character. At x = 0.8 the box spans
// 0.65 to 0.95, inside the zone's radius of 1 and clear of the body's 0.1.
std::string obstacle(const char* name, const char* tag, float x) {
    return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) +
           R"(, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3]}]})";
}

// The lift of one frame, once every overlap is under way.
Vec2 liftOfAFrame(support::Harness& h) {
    auto& body = *h.component<platform::Body>("Character");
    // Earlier frames have already lifted the body, so only the difference belongs to this frame.
    Vec2 before = body.velocity();
    h.step(1);
    return body.velocity() - before;
}

// About 0.02 m/s per physics step for a mass of 1; the 50 must match "up" in the scene.
float fullLift(support::Harness& h) {
    return std::sin(0.02f) * 50.0f * 0.02f * float(h.engine().physicsStepsLastFrame());
}

TEST(Hover, LiftIsSharedAmongTheOverlappingObstaclesAlongTheZonesUp) {
    struct Case {
        const char* what;
        float rotation;
        std::string obstacles;
        Vec2 direction;
    };
    // Two obstacles give half each, which still adds up to one full lift. A quarter turn takes the
    // zone's up from (0, 1) to (-1, 0).
    const Case cases[] = {
        {"one wall", 0.0f, obstacle("A", "wall", 0.8f), {0.0f, 1.0f}},
        {"wall and lion",
         0.0f,
         obstacle("A", "wall", 0.8f) + obstacle("B", "lion", -0.8f),
         {0.0f, 1.0f}},
        {"turned zone",
         90.0f,
         obstacle("A", "rock", 0.8f) + obstacle("B", "train", -0.8f),
         {-1.0f, 0.0f}},
        {"unlisted tag", 0.0f, obstacle("A", "boost", 0.8f), {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        ASSERT_TRUE(h.loadSceneText(sceneWith(c.rotation, c.obstacles))) << h.lastError();
        h.step(3);
        Vec2 lift = liftOfAFrame(h);
        EXPECT_NEAR(lift.x, c.direction.x * fullLift(h), 1e-6f);
        EXPECT_NEAR(lift.y, c.direction.y * fullLift(h), 1e-6f);
    }
}

TEST(Hover, AnObstacleThatLeavesGivesItsShareBack) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(
        sceneWith(0.0f, obstacle("A", "wall", 0.8f) + obstacle("B", "iron", -0.8f))));
    h.step(3);
    h.find("B")->setPosition({-30.0f, 0.0f, 0.0f});
    // The exit has to register before the measured frame: with B still counted, A would give only
    // half.
    h.step(2);
    Vec2 lift = liftOfAFrame(h);
    EXPECT_NEAR(lift.y, fullLift(h), 1e-6f);  // the remaining wall lifts alone
}

}  // namespace
