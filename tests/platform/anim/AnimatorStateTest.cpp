/*
 * Drives an Animator through small JSON controllers in fixed 0.125 s frames and compares what
 * currentState() reports with hand-worked times. The usual path is start() with a controller text,
 * then parameters, triggers or play(), then frames(), then the checks. start() builds a new scene
 * and replaces the fixture's animator pointer, so table tests call it again for each case and must
 * not keep an older pointer. Two tests build their scene themselves, because start() skips the
 * scene loader and names its controller "Test".
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/scene/SceneLoader.h"

using namespace platform;
using animtest::AnimatorFixture;

namespace {

// "Idle" plays the 2 s clip and the other states the 1 s clip, so at speed 1 a frame moves "Idle"
// by 0.0625 and "Run" by 0.125 in normalised time. No transition leads to "Once", so a test
// reaches it with play(). The expected numbers below rest on these lengths, speeds and thresholds.
constexpr const char* machine = R"({
  "parameters": {
    "Go": {"type": "trigger"},
    "armed": {"type": "bool"},
    "heat": {"type": "float", "default": 0},
    "rate": {"type": "float", "default": 1}
  },
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "Two", "loop": true, "transitions": [
      {"to": "Run", "when": [{"trigger": "Go"}]},
      {"to": "Hot", "when": [{"float": "heat", "greater": 0.5}, {"bool": "armed", "is": true}]},
      {"to": "Cold", "when": [{"float": "heat", "less": -0.5}]}
    ]},
    "Run": {"clip": "One", "loop": true, "speedParameter": "rate"},
    "Hot": {"clip": "One"},
    "Cold": {"clip": "One", "speed": 0.5},
    "Once": {"clip": "One"}
  }}],
  "clips": {"One": {"length": 1}, "Two": {"length": 2}}
})";

using StateMachine = AnimatorFixture;

// Two frames give the full 0.25 s, so the very first frame after the scene goes live already moves
// the state.
TEST_F(StateMachine, StartsInTheDefaultStateAndMovesWithTheFrames) {
    ASSERT_TRUE(start(machine)) << logText();
    frames(2);
    Animator::StateInfo s = animator->currentState();
    EXPECT_EQ(s.name, "Idle");
    EXPECT_FLOAT_EQ(s.normalizedTime, 0.125f);  // 0.25 s of a 2 s clip
    EXPECT_FLOAT_EQ(s.length, 2.0f);
    EXPECT_EQ(animator->layerCount(), 1);
}

TEST_F(StateMachine, SceneFilesSetTheControllerAndSpeed) {
    // The text has to be in the library before the scene goes live, as the scene file refers to it
    // just by the name "Test".
    ASSERT_NE(library->addText("Test", machine), nullptr);
    std::string error;
    auto scene = engine.sceneLoader().loadSceneText(
        R"({"objects": [{"name": "A", "components": [
            {"type": "Animator", "controller": "Test", "speed": 2}]}]})",
        "FromFile", "FromFile.json", error);
    ASSERT_TRUE(scene) << error;
    engine.setScene(std::move(scene));
    frames(2);
    Animator* a = engine.scene()->find("A")->getComponent<Animator>();
    EXPECT_EQ(a->controller(), "Test");
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    // 2 frames x 0.125 s x speed 2 is 0.5 s, a quarter of the 2 s clip.
    EXPECT_FLOAT_EQ(a->currentState().normalizedTime, 0.25f);
}

TEST_F(StateMachine, PlayedStatesReportTheirNameAndNormalisedTime) {
    struct Case {
        const char* state;
        float from;
        int frames;
        float expected;
    };
    // The second row starts at 1.5 s and adds 1 s, and 2.5 s of a 2 s clip is 1.25: the whole part
    // counts finished loops and is not wrapped away. The third row would reach 1.5 in the same
    // way, but "Once" does not loop and is held at 1.
    const Case cases[] = {
        {"Idle", 0.25f, 4, 0.5f},   // 0.5 s of a 2 s loop
        {"Idle", 0.75f, 8, 1.25f},  // a looping state counts its loops
        {"Once", 0.5f, 8, 1.0f},    // a one-shot state stops at its end
        {"Once", 1.5f, 0, 1.0f},    // and cannot start beyond it
        {"Cold", 0.0f, 4, 0.25f},   // the state's own speed 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.from));
        ASSERT_TRUE(start(machine));
        animator->play(c.state, 0, c.from);
        // Checked before a frame has run: play() switches the state at once and does not wait for
        // the next update.
        EXPECT_TRUE(animator->isInState(c.state));
        frames(c.frames);
        Animator::StateInfo s = animator->currentState();
        EXPECT_EQ(s.name, c.state);
        EXPECT_FLOAT_EQ(s.normalizedTime, c.expected);
    }
}

TEST_F(StateMachine, UnknownStateOrLayerWarnsAndChangesNothing) {
    ASSERT_TRUE(start(machine));
    frames(1);
    animator->play("Nowhere");
    animator->play("Run", 3);
    EXPECT_TRUE(logged("play: no state \"Nowhere\" in layer 0")) << logText();
    EXPECT_TRUE(logged("play: no layer 3")) << logText();
    EXPECT_EQ(animator->currentState().name, "Idle");
    // One frame of 0.125 s over 2 s is 0.0625, so the refused calls did not restart "Idle" either.
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.0625f);
}

TEST_F(StateMachine, TriggerTakesItsTransitionOnceAndClearingCancelsIt) {
    ASSERT_TRUE(start(machine));
    frames(1);
    animator->fireTrigger("Go");
    // Firing just sets the trigger. The transition is taken in the next frame, which is also when
    // the trigger is used up.
    EXPECT_TRUE(animator->isTriggerSet("Go"));
    frames(1);
    EXPECT_EQ(animator->currentState().name, "Run");
    EXPECT_FALSE(animator->isTriggerSet("Go")) << "the transition consumes its trigger";

    // A trigger no transition of the current state tests waits.
    animator->fireTrigger("Go");
    // "Run" has no transitions, so nothing uses the second trigger up and it is still set three
    // frames later.
    frames(3);
    EXPECT_TRUE(animator->isTriggerSet("Go"));

    // Back in "Idle" the waiting trigger would lead to "Run" in the next frame. Clearing it before
    // a frame runs is what keeps the state.
    animator->play("Idle");
    animator->clearTrigger("Go");
    frames(3);
    EXPECT_EQ(animator->currentState().name, "Idle");
}

TEST_F(StateMachine, BoolAndFloatConditionsAllHaveToHold) {
    struct Case {
        bool armed;
        float heat;
        const char* expected;
    };
    // "Hot" needs both of its conditions, so heat 1 without "armed" stays in "Idle", while "Cold"
    // tests heat alone. The rows with 0.5 and -0.5 sit exactly on the thresholds; both values are
    // exact in a float, so they tell a strict comparison from one that lets equality through.
    const Case cases[] = {
        {false, 1.0f, "Idle"},  {true, 1.0f, "Hot"},   {true, 0.5f, "Idle"},  // greater is strict
        {false, -1.0f, "Cold"}, {true, -0.5f, "Idle"},                        // so is less
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.armed) + " " + std::to_string(c.heat));
        ASSERT_TRUE(start(machine));
        animator->setBool("armed", c.armed);
        animator->setFloat("heat", c.heat);
        EXPECT_EQ(animator->getBool("armed"), c.armed);
        EXPECT_FLOAT_EQ(animator->getFloat("heat"), c.heat);
        frames(2);
        EXPECT_EQ(animator->currentState().name, c.expected);
    }
}

TEST_F(StateMachine, ParametersOfAnotherNameOrTypeWarnOnce) {
    ASSERT_TRUE(start(machine));
    animator->setFloat("armed", 1.0f);
    animator->setFloat("armed", 2.0f);
    animator->fireTrigger("Stop");
    // The refused float writes are not converted to a bool: "armed" keeps its starting value,
    // false.
    EXPECT_FALSE(animator->getBool("armed"));
    EXPECT_TRUE(logged("parameter \"armed\" is a bool, not a float")) << logText();
    EXPECT_TRUE(logged("no parameter \"Stop\"")) << logText();
    // Three wrong calls give two warnings: the repeated write to "armed" is silent, while "Stop"
    // is a different mistake and gets its own.
    EXPECT_EQ(engine.log().warningCount(), 2);
}

TEST_F(StateMachine, SpeedsMultiply) {
    struct Case {
        float animatorSpeed;
        float rate;
        float expected;  // after two frames of "Run", a 1 s loop with "rate" as its multiplier
    };
    // The result is 2 x 0.125 s x animator speed x "rate", over a 1 s clip. With 1 and 3 that is
    // 0.75. With 0.5 and -1 it is -0.125, which a looping state reports as it stands, neither held
    // at 0 nor wrapped to 0.875.
    const Case cases[] = {
        {1.0f, 1.0f, 0.25f}, {2.0f, 1.0f, 0.5f},     {1.0f, 3.0f, 0.75f},
        {1.0f, 0.0f, 0.0f},  {0.5f, -1.0f, -0.125f},  // backwards, below the loop's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.animatorSpeed) + " x " + std::to_string(c.rate));
        ASSERT_TRUE(start(machine));
        animator->setSpeed(c.animatorSpeed);
        animator->setFloat("rate", c.rate);
        animator->play("Run");
        frames(2);
        EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, c.expected);
    }
}

TEST_F(StateMachine, TimeScaleZeroFreezesTimeAndTransitions) {
    ASSERT_TRUE(start(machine));
    frames(2);
    // With scale 0 the frames still run but carry no time, so the 0.125 reached in the first two
    // frames must stay unchanged.
    engine.time().setTimeScale(0.0f);
    animator->fireTrigger("Go");
    frames(5);
    EXPECT_EQ(animator->currentState().name, "Idle");
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.125f);
    engine.time().setTimeScale(1.0f);
    // The trigger fired during the freeze was kept, so a single frame with time in it is enough to
    // take the transition.
    frames(1);
    EXPECT_EQ(animator->currentState().name, "Run");
}

// Exit times and offsets are in normalised time; with a 1 s clip they equal seconds, and a frame
// is 0.125 of either. "Loop" needs its exit time and a condition together, "Shot" its exit time
// alone.
constexpr const char* exits = R"({
  "parameters": {"ready": {"type": "bool"}},
  "layers": [{"default": "Loop", "states": {
    "Loop": {"clip": "One", "loop": true,
             "transitions": [{"to": "After", "exitTime": 0.5, "when": [{"bool": "ready", "is": true}]}]},
    "Shot": {"clip": "One", "transitions": [{"to": "After", "exitTime": 1, "offset": 0.25}]},
    "After": {"clip": "One"}
  }}],
  "clips": {"One": {"length": 1}}
})";

TEST_F(StateMachine, ExitTimeTransitionsFireWhenTheirTimeIsPassed) {
    ASSERT_TRUE(start(exits)) << logText();
    animator->setBool("ready", true);
    // Three frames reach 0.375, short of the exit time 0.5, so "ready" being true is not enough by
    // itself.
    frames(3);
    EXPECT_EQ(animator->currentState().name, "Loop");
    frames(1);  // 0.375 -> 0.5
    EXPECT_EQ(animator->currentState().name, "After");
    // The new state starts at 0 in the frame that enters it; that frame's 0.125 s is not counted a
    // second time.
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.0f);

    animator->play("Shot");
    // Seven frames reach 0.875; the eighth reaches 1, the exit time, which a state that does not
    // loop can still meet at its end.
    frames(7);
    EXPECT_EQ(animator->currentState().name, "Shot");
    frames(1);
    EXPECT_EQ(animator->currentState().name, "After");
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.25f) << "the transition's offset";
}

// An exit time counts in the frame that passes it, not in every later frame. "ready" turns true at
// 0.75, after 0.5 has gone by, so the next chance is 0.5 into the second loop, at 1.5.
TEST_F(StateMachine, LoopingExitTimeMissedWaitsForTheNextLoop) {
    ASSERT_TRUE(start(exits));
    frames(6);  // 0.75: past the first chance with "ready" false
    animator->setBool("ready", true);
    frames(5);  // 1.375
    EXPECT_EQ(animator->currentState().name, "Loop");
    frames(1);  // 1.5
    EXPECT_EQ(animator->currentState().name, "After");
}

// The controller is read as the scene goes live, not in its first frame; a missing one is named
// then, once.
TEST_F(StateMachine, TheControllerIsReadWhenTheSceneGoesLive) {
    auto scene = std::make_unique<platform::Scene>(engine, "Anim");
    scene->createObject("Root").addComponent<platform::Animator>().setController("Missing");
    engine.setScene(std::move(scene));
    // Checked before the first frame. The two frames that follow must not add a second error.
    EXPECT_TRUE(logged("no such animation controller")) << logText();
    frames(2);
    EXPECT_EQ(engine.log().errorCount(), 1) << logText();
}

}  // namespace
