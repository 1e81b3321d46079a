/*
 * Drives an animator through JSON controllers and checks the events it calls, the values its
 * tracks write and how its layers mix. A test starts a controller, advances frames of 0.125 s and
 * then reads the Lamp components, which record the calls they hear together with the frame number.
 * The JSON texts are shared fixtures, so a changed time or key shifts the expected numbers in the
 * tests that use it.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"

using namespace platform;
using animtest::AnimatorFixture;

namespace {

// Beat lists its event at 0.5 before the one at 0, so the expected order of calls comes from the
// times and not from the order in the text.
constexpr const char* beats = R"({
  "layers": [{"default": "Beat", "states": {
    "Beat": {"clip": "Beat", "loop": true},
    "Tail": {"clip": "Tail"},
    "Odd": {"clip": "Odd", "loop": true}
  }}],
  "clips": {
    "Beat": {"length": 1, "events": [{"time": 0.5, "call": "Pong"}, {"time": 0, "call": "Ping"}]},
    "Tail": {"length": 1, "events": [{"time": 1, "call": "Ping"}]},
    "Odd": {"length": 1, "events": [{"time": 0.3, "call": "Nope"}]}
  }
})";

using Events = AnimatorFixture;
using Heard = std::vector<std::pair<std::string, std::int64_t>>;

TEST_F(Events, FireOnceEachTimeTheClipPassesThemAlsoAtTheStartAndAcrossTheLoop) {
    ASSERT_TRUE(start(beats)) << logText();
    frames(16);  // two loops of 1 s at 0.125 s per frame
    // Frame n ends at n times 0.125 s, and an event fires in the frame that reaches it: 0.5 s is
    // frame 4, the loop's new start at 1 s is frame 8. The event at time 0 fires in the first
    // frame.
    EXPECT_EQ(lamp->heard,
              (Heard{{"Ping", 1}, {"Pong", 4}, {"Ping", 8}, {"Pong", 12}, {"Ping", 16}}));
    EXPECT_TRUE(childLamp->heard.empty()) << "events call the animator's own object only";
}

TEST_F(Events, AFrameSpanningSeveralLoopsFiresEachPassInOrder) {
    ASSERT_TRUE(start(beats));
    // One frame covers 0 to 2.5 s with both ends included, so it passes 0, 0.5, 1, 1.5, 2 and 2.5.
    engine.frame(2.5f);
    EXPECT_EQ(lamp->names(),
              (std::vector<std::string>{"Ping", "Pong", "Ping", "Pong", "Ping", "Pong"}));
}

TEST_F(Events, PlayingFromTheStartFiresTheStartEventAgainAndAnEndEventFiresOnce) {
    ASSERT_TRUE(start(beats));
    frames(2);
    animator->play("Beat", 0, 0.0f);
    frames(1);
    EXPECT_EQ(lamp->names(), (std::vector<std::string>{"Ping", "Ping"}));
    lamp->heard.clear();
    animator->play("Tail");
    frames(20);
    // Three frames have run when Tail starts, and its event at 1 s comes eight frames later, in
    // frame 11. The other twelve frames add nothing, as the clip does not loop.
    EXPECT_EQ(lamp->heard, (Heard{{"Ping", 3 + 8}}));
}

TEST_F(Events, AnOperationNoComponentHasWarnsOnce) {
    ASSERT_TRUE(start(beats));
    animator->play("Odd");
    // 24 frames are 3 s, so the event at 0.3 s is passed three times and still warns once.
    frames(24);
    EXPECT_TRUE(logged("has the operation \"Nope\" that an event calls")) << logText();
    EXPECT_EQ(engine.log().warningCount(), 1);
}

TEST_F(Events, TimeScaleZeroHoldsEventsBack) {
    ASSERT_TRUE(start(beats));
    // Three frames reach 0.375 s, short of the event at 0.5. The ten frames at scale 0 neither
    // bring it closer nor repeat the start event, and one more normal frame reaches it.
    frames(3);
    engine.time().setTimeScale(0.0f);
    frames(10);
    EXPECT_EQ(lamp->names(), (std::vector<std::string>{"Ping"}));
    engine.time().setTimeScale(1.0f);
    frames(1);
    EXPECT_EQ(lamp->names(), (std::vector<std::string>{"Ping", "Pong"}));
}

constexpr const char* everything = R"({
  "layers": [{"default": "All", "states": {"All": {"clip": "All"}}}],
  "clips": {"All": {"length": 1, "tracks": [
    {"component": "Lamp", "field": "glow", "keys": [[0, 0], [1, 2]]},
    {"component": "Lamp", "field": "level", "keys": [[0, 0], [1, 10]]},
    {"component": "Lamp", "field": "lit", "keys": [[0, false], [0.5, true]]},
    {"component": "Lamp", "field": "art", "keys": [[0, "a"], [0.75, "b"]]},
    {"component": "Lamp", "field": "tint", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1]]]},
    {"component": "Lamp", "field": "drift", "keys": [[0, [0, 0]], [1, [4, -4]]]},
    {"component": "Lamp", "field": "glow", "interpolation": "step", "keys": [[0, 0], [1, 2]],
     "path": "Child"},
    {"path": "Child", "component": "Lamp", "field": "tint.a", "keys": [[0, 1], [1, 0]]},
    {"path": "Child", "component": "Lamp", "field": "lean.z", "keys": [[0, 0], [1, 8]]},
    {"property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]},
    {"property": "rotation", "keys": [[0, 0], [1, 90]]},
    {"property": "scale", "keys": [[0, [1, 1]], [1, [3, 3]]]},
    {"path": "Child", "property": "active", "keys": [[0, true], [0.5, false]]},
    {"component": "Lamp", "field": "enabled", "keys": [[0, true], [0.25, false]]}
  ]}}
})";

TEST_F(Events, TracksWriteFieldsPoseAndFlags) {
    struct Case {
        float at;
        float glow;
        int level;
        bool lit;
        const char* art;
        Color tint;
        Vec2 drift;
        float childGlow, childAlpha, childLeanZ;
        Vec3 position;
        float rotation;
        Vec3 scale;
        bool childActive, lampEnabled;
    };
    // At 0.25 glow is a quarter of the way to 2, so 0.5, and level 2.5 is rounded to 3. Pose
    // tracks work on the rest pose: position and rotation are added, 10 + 0.5 and 30 + 22.5, while
    // scale is multiplied, 2 times 1.5. Flags and texts switch exactly at their key, so the lamp
    // is already disabled at 0.25.
    const Case cases[] = {
        {0.25f,
         0.5f,
         3,
         false,
         "a",
         {0.75f, 0, 0.25f, 1},
         {1, -1},
         0,
         0.75f,
         2,
         {10.5f, 21, 5},
         52.5f,
         {3, 1.5f, 1},
         true,
         false},
        {0.75f,
         1.5f,
         8,
         true,
         "b",
         {0.25f, 0, 0.75f, 1},
         {3, -3},
         0,
         0.25f,
         6,
         {11.5f, 23, 5},
         97.5f,
         {5, 2.5f, 1},
         false,
         false},
        {0.0f,
         0.0f,
         0,
         false,
         "a",
         {1, 0, 0, 1},
         {0, 0},
         0,
         1,
         0,
         {10, 20, 5},
         30,
         {2, 1, 1},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        ASSERT_TRUE(start(everything)) << logText();
        root->setLocalPosition({10, 20, 5});
        root->setLocalRotation(30);
        root->setLocalScale({2, 1, 1});
        frames(1);  // starts the animator: the rest pose is taken here
        // With time stopped, the next frame writes the tracks at exactly the time passed to play()
        // and does not move 0.125 s past it. The clip is 1 s long, so seconds and a fraction of
        // the clip are the same number here.
        engine.time().setTimeScale(0.0f);
        animator->play("All", 0, c.at);
        frames(1);
        // The rows share one engine, so the scale has to go back before the next row starts its
        // animator.
        engine.time().setTimeScale(1.0f);
        EXPECT_FLOAT_EQ(lamp->glow, c.glow);
        EXPECT_EQ(lamp->level, c.level);
        EXPECT_EQ(lamp->lit, c.lit);
        EXPECT_EQ(lamp->art, c.art);
        EXPECT_EQ(lamp->tint, c.tint) << "a colour written as [r, g, b] leaves alpha alone";
        EXPECT_EQ(lamp->drift, c.drift);
        EXPECT_FLOAT_EQ(childLamp->glow, c.childGlow) << "stepped";
        // Only alpha has a track on the child, so the other channels must keep their 1.
        EXPECT_EQ(childLamp->tint, (Color{1, 1, 1, c.childAlpha}));
        EXPECT_EQ(childLamp->lean, (Vec3{0, 0, c.childLeanZ}));
        EXPECT_EQ(root->localPosition(), c.position);
        EXPECT_FLOAT_EQ(root->localRotation(), c.rotation);
        EXPECT_EQ(root->localScale(), c.scale);
        EXPECT_EQ(child->activeSelf(), c.childActive);
        EXPECT_EQ(lamp->enabled(), c.lampEnabled);
    }
}

// WEIGHT is no valid JSON; the text has to go through withWeight() before it is loaded. Both
// layers animate glow, only Low has level and only High has drift, so each way of mixing can be
// seen.
constexpr const char* layered = R"({
  "layers": [
    {"default": "Low", "states": {"Low": {"clip": "Low"}}},
    {"default": "High", "weight": WEIGHT, "states": {"High": {"clip": "High"}, "Off": {}}}
  ],
  "clips": {
    "Low": {"length": 1, "tracks": [{"component": "Lamp", "field": "glow", "keys": [[0, 1]]},
                                    {"component": "Lamp", "field": "level", "keys": [[0, 5]]}]},
    "High": {"length": 1, "tracks": [{"component": "Lamp", "field": "glow", "keys": [[0, 3]]},
                                     {"component": "Lamp", "field": "drift", "keys": [[0, [4, 4]]]}]}
  }
})";

std::string withWeight(const char* weight) {
    std::string text = layered;
    text.replace(text.find("WEIGHT"), 6, weight);
    return text;
}

TEST_F(Events, LaterLayersWinOrBlendByTheirWeight) {
    ASSERT_TRUE(start(withWeight("1"))) << logText();
    frames(1);
    // At full weight the later layer replaces glow, while level comes through from layer 0 because
    // High has no track for it.
    EXPECT_FLOAT_EQ(lamp->glow, 3.0f);
    EXPECT_EQ(lamp->level, 5);
    EXPECT_EQ(lamp->drift, (Vec2{4, 4}));

    // A state with nothing to animate leaves the lower layer's value, and drift where it was.
    animator->play("Off", 1);
    // Set by hand after the switch, so a layer that still wrote drift would overwrite the 7s.
    lamp->drift = {7, 7};
    frames(1);
    EXPECT_FLOAT_EQ(lamp->glow, 1.0f);
    EXPECT_EQ(lamp->drift, (Vec2{7, 7}));

    ASSERT_TRUE(start(withWeight("0.5")));
    frames(1);
    // 1 + (3 - 1) * 0.5 is 2. No lower layer animates drift, so that blends from its starting
    // value: 0 + (4 - 0) * 0.5 is 2.
    EXPECT_FLOAT_EQ(lamp->glow, 2.0f) << "half way from layer 0's value";
    EXPECT_EQ(lamp->drift, (Vec2{2, 2})) << "half way from the value at the start";
}

}  // namespace
