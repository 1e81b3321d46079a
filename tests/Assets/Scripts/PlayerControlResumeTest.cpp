/*
 * Plays scripted touches, back keys and focus changes against a small stage and checks which
 * finger PlayerControl holds for the lift and which for the stick. With no gravity on the body,
 * the change of velocity over one frame shows whether a finger still acts. Scripts are played up
 * to a chosen engine frame, so that a check lands just before or after a scripted event. The
 * settings live in the DataManager, outside the scene, while the player is made anew by each load.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "DataManager.h"
#include "PlayerControl.h"
#include "platform/physics/Body.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// The character hangs without gravity just over a ground strip; the stage's GameManager pauses
// on the back key and on a focus loss. A 1920 × 1080 screen unless a test changes it.
const char* const sceneText = R"({"objects": [
  {"name": "Ground", "layer": "ground", "position": [0, -1],
   "components": [{"type": "BoxCollider", "size": [200, 1]}]},
  {"name": "Rules", "components": [{"type": "GameManager"}]},
  {"name": "Player", "layer": "player", "position": [0, 0.3],
   "components": [
     {"type": "Body", "gravityScale": 0},
     {"type": "CircleCollider", "radius": 0.5},
     {"type": "PlayerControl", "upwardForce": 10, "moveSpeed": 5, "airSpeed": 8,
      "maxSpeed": 100, "groundLayer": 4, "raycastDistance": 1, "deadZone": 20,
      "joystickLimit": 100, "leftStickPanel": "Canvas/LeftBase",
      "leftStickPole": "Canvas/LeftBase/Knob", "rightStickPanel": "Canvas/Right",
      "GameManagerScriptHere": "Rules"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
     {"name": "LeftBase", "components": [{"type": "UiRect", "offset": [-700, -300]}],
      "children": [{"name": "Knob", "components": [{"type": "UiRect"}]}]},
     {"name": "Right", "components": [{"type": "UiRect", "offset": [700, -300]}]}]}
]})";

class PlayerControlResumeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadSceneText(sceneText)) << h.lastError();
        // Set after the load, because the DataManager is made with the first scene. The values
        // stay in force when a test loads the scene again, as that owner is kept.
        DataManager::Instance()->dataSetting.RotationMode = true;
        DataManager::Instance()->dataSetting.sensitive = 3;
    }

    PlayerControl& control() { return *h.component<PlayerControl>("Player"); }
    platform::Body& body() { return *h.component<platform::Body>("Player"); }
    bool shown(const char* path) { return h.scene()->findPath(path)->activeSelf(); }
    // A script whose frame 1 is the frame after the current one.
    platform::InputScript scriptFromNow(std::string_view text) {
        std::string error;
        std::optional<platform::InputScript> parsed =
            platform::InputScript::parse(text, "test.input", error);
        EXPECT_TRUE(parsed) << error;
        platform::InputScript shifted;
        if (!parsed) return shifted;
        for (platform::InputScript::Event e : parsed->events()) {
            // With the engine at frame 50, an event written for frame 10 moves to frame 60.
            e.frame += h.engine().time().frameCount();
            shifted.add(e);
        }
        return shifted;
    }
    // Plays the script up to and including frame `last`.
    void playTo(platform::InputScript& script, std::int64_t last) {
        // last is an engine frame, not a number of steps: at frame 100, a last of 118 plays 18
        // frames. It must not lie behind the current frame.
        h.step(int(last - h.engine().time().frameCount()), script);
    }
    Vec2 velocityGain(platform::InputScript& script) {
        // Measuring plays one more frame of the script, so a check made at first + 18 leaves the
        // engine at first + 19, still ahead of the pause at 20.
        Vec2 before = body().velocity();
        playTo(script, h.engine().time().frameCount() + 1);
        return body().velocity() - before;
    }

    support::Harness h;
};

// Fingers 0 (lift) and 1 (stick, pushed right) hold on until the stage pauses at frame 20; they
// leave while it is paused, and play resumes at frame 30. Fingers 2 and 3 take over at frame 35.
TEST_F(PlayerControlResumeTest, FingersGoneWhilePausedEndAtResumeAndNewOnesTakeOver) {
    struct Way {
        const char* name;
        const char* pauseAndLeave;
    };
    // In the first way the fingers lift during the pause. In the second the script has no up
    // events for them, and gaining the focus at 25 does not resume the stage; the back key at 30
    // does.
    const Way ways[] = {
        {"the pause menu", "20 back\n22 up 0 1500 300\n22 up 1 400 200\n30 back\n"},
        {"a focus loss", "20 focus lost\n25 focus gained\n30 back\n"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(h.loadSceneText(sceneText)) << h.lastError();
        // On a 1920 wide screen the middle is 960: x 1500 lands on the lift side, x 300 on the
        // stick side. The move by 100 to the right is well past the dead zone of 20.
        std::string text = "10 down 0 1500 300\n10 down 1 300 200\n12 move 1 400 200\n";
        text += way.pauseAndLeave;
        text += "35 down 2 1600 300\n35 down 3 200 200\n37 move 3 300 200\n";
        text += "40 up 2 1600 300\n40 up 3 300 200\n";
        const std::int64_t first = h.engine().time().frameCount();
        platform::InputScript script = scriptFromNow(text);

        playTo(script, first + 18);
        EXPECT_EQ(control().liftFinger(), 0);
        EXPECT_EQ(control().stickFinger(), 1);
        Vec2 flying = velocityGain(script);
        EXPECT_GT(flying.x, 0.0f);
        EXPECT_GT(flying.y, 0.0f);

        playTo(script, first + 29);
        EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
        playTo(script, first + 31);
        EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
        EXPECT_EQ(control().liftFinger(), -1);
        EXPECT_EQ(control().stickFinger(), -1);
        EXPECT_FALSE(shown("Canvas/Right"));
        EXPECT_FALSE(shown("Canvas/LeftBase"));
        EXPECT_EQ(velocityGain(script), Vec2(0.0f, 0.0f));

        playTo(script, first + 37);
        EXPECT_EQ(control().liftFinger(), 2);
        EXPECT_EQ(control().stickFinger(), 3);
        Vec2 again = velocityGain(script);
        EXPECT_GT(again.x, 0.0f);
        EXPECT_GT(again.y, 0.0f);
        // Runs past the up events at 40, so no finger is down when the next way loads the scene.
        playTo(script, first + 41);
    }
}

// A finger that stays down through the pause keeps lifting after it.
TEST_F(PlayerControlResumeTest, AFingerHeldThroughThePauseKeepsTheLift) {
    std::string error;
    // Not shifted like the script above, since SetUp steps no frames of its own. The back key at 5
    // pauses, the one at 8 resumes, and the finger has no up event.
    std::optional<platform::InputScript> script =
        platform::InputScript::parse("2 down 0 1500 300\n5 back\n8 back\n", "held.input", error);
    ASSERT_TRUE(script) << error;
    playTo(*script, 10);
    EXPECT_EQ(control().liftFinger(), 0);
    EXPECT_GT(velocityGain(*script).y, 0.0f);
}

// The thumbs split at the middle of the screen as it is when the finger lands.
TEST_F(PlayerControlResumeTest, TheSplitFollowsTheScreenWidth) {
    struct Case {
        int width;
        float x;
        bool lifts;
    };
    // The middle itself belongs to the lift: 960 of 1920 lifts, 959 does not. An x of 1000 would
    // lift at 1920 but takes the stick at 2560, where the middle is 1280.
    const Case cases[] = {
        {1920, 959.0f, false}, {1920, 960.0f, true},   {1280, 639.0f, false},
        {1280, 700.0f, true},  {2560, 1000.0f, false}, {2560, 1280.0f, true},
    };
    h.step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " wide, finger at " << c.x);
        h.setScreenSize(c.width, 1080);
        h.touchDown(0, {c.x, 300.0f});
        h.step(1);
        EXPECT_EQ(control().liftFinger(), c.lifts ? 0 : -1);
        EXPECT_EQ(control().stickFinger(), c.lifts ? -1 : 0);
        h.touchUp(0, {c.x, 300.0f});
        h.step(1);
    }
}

}  // namespace
