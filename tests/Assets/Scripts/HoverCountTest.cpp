#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// A 1 kg character without gravity whose lift zone (radius 1) overlaps the obstacle A beside
// it; B and C wait far off until a test brings them in.
std::string sceneText(const char* tagOfA) {
    auto box = [](const char* name, const std::string& tag, float x) {
        return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag +
               R"(", "position": [)" + std::to_string(x) +
               R"(, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3]}]})";
    };
    return R"({"objects": [
      {"name": "Character", "components": [
         {"type": "Body", "gravityScale": 0, "mass": 1},
         {"type": "CircleCollider", "radius": 0.1}],
       "children": [{"name": "Zone", "layer": "zone", "components": [
         {"type": "CircleCollider", "radius": 1, "isTrigger": true},
         {"type": "Hover", "up": 50, "mainbody": "Character"}]}]})" +
           box("A", tagOfA, 0.8f) + box("B", "wall", 40.0f) + box("C", "rock", 50.0f) + "]}";
}

struct HoverCount : testing::Test {
    Vec2 liftOfAFrame() {
        auto& body = *h.component<platform::Body>("Character");
        body.setVelocity({0.0f, 0.0f});
        h.step(1);
        return body.velocity();
    }
    float fullLift() {
        return std::sin(0.02f) * 50.0f * 0.02f * float(h.engine().physicsStepsLastFrame());
    }
    void place(const char* name, float x) { h.find(name)->setPosition({x, 0.0f, 0.0f}); }

    support::Harness h;
};

// An obstacle that only becomes one of the lifting kinds while it overlaps was never counted;
// it still lifts as one obstacle of one, never by a share of nothing.
TEST_F(HoverCount, AnUncountedOverlapLiftsAsOneOfOne) {
    ASSERT_TRUE(h.loadSceneText(sceneText("boost"))) << h.lastError();
    h.step(3);
    EXPECT_EQ(liftOfAFrame(), Vec2(0.0f, 0.0f));
    h.find("A")->setTag("wall");
    h.step(1);  // a lift given in a step acts in the next one
    Vec2 lift = liftOfAFrame();
    EXPECT_NEAR(lift.x, 0.0f, 1e-6f);
    EXPECT_NEAR(lift.y, fullLift(), 1e-6f);
}

// Such an obstacle leaving does not take the count below zero: two that come in afterwards
// still share one lift.
TEST_F(HoverCount, TheCountNeverGoesBelowZero) {
    ASSERT_TRUE(h.loadSceneText(sceneText("boost"))) << h.lastError();
    h.step(3);
    h.find("A")->setTag("iron");
    place("A", -30.0f);  // leaves before any step saw it lift
    h.step(2);
    EXPECT_EQ(liftOfAFrame(), Vec2(0.0f, 0.0f));
    place("B", 0.8f);
    place("C", -0.8f);
    h.step(2);
    Vec2 lift = liftOfAFrame();
    EXPECT_NEAR(lift.y, fullLift(), 1e-6f);
}

// The solid obstacles lift the character; spikes, wall2 and the pads do not.
TEST(HoverTags, OnlyTheListedObstaclesLift) {
    struct Case {
        const char* tag;
        bool lifts;
    };
    const Case cases[] = {{"wall", true},   {"rock", true},   {"wood", true},  {"iron", true},
                          {"lion", true},   {"dragon", true}, {"train", true}, {"shield", true},
                          {"spike", false}, {"wall2", false}, {"boost", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        support::Harness h;
        ASSERT_TRUE(h.loadSceneText(sceneText(c.tag))) << h.lastError();
        h.step(3);
        auto& body = *h.component<platform::Body>("Character");
        body.setVelocity({0.0f, 0.0f});
        h.step(1);
        const float full =
            std::sin(0.02f) * 50.0f * 0.02f * float(h.engine().physicsStepsLastFrame());
        EXPECT_NEAR(body.velocity().y, c.lifts ? full : 0.0f, 1e-6f);
    }
}

}  // namespace
