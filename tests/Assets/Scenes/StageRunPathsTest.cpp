/*
 * Plays Stage_1 through the ways a run can end or be interrupted: death, time running out, the
 * pause menu, the result menu and layers that cover the interface. Every test starts in mid-flight
 * with the component pointers already looked up by SetUp. It then sets fields or taps widgets,
 * steps the harness and reads back animator states, active flags and positions by scene path.
 * TearDown adds a check to each test that nothing was logged as a warning or an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

// The shipped Stage_1 with its run under way: the scripted flight is played until the
// character has left the start zone.
class StageRunPaths : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.loadScene("Stage_1")) << harness.lastError();
        std::string error;
        auto loaded = platform::InputScript::load(
            support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Stage_1.input",
            error);
        ASSERT_TRUE(loaded) << error;
        // Kept in the fixture because the result menu test goes on playing the same input to the
        // goal after SetUp has returned.
        script = *loaded;
        start = harness.findComponent<StartLine>();
        goal = harness.findComponent<Clear>();
        control = harness.findComponent<PlayerControl>();
        manager = harness.findComponent<GameManager>();
        ASSERT_TRUE(start && goal && control && manager);
        // The bound of 600 frames turns a flight that never starts the run into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 600 && !start->GameStart; ++i) harness.step(1, script);
        ASSERT_TRUE(start->GameStart);
    }

    platform::Animator* animator(const char* path) const {
        return harness.component<platform::Animator>(path);
    }
    // A missing animator gives a text that matches no expected state, so the comparison fails with
    // a readable message and no null pointer is followed.
    std::string state(const char* path, int layer) const {
        platform::Animator* a = animator(path);
        return a ? a->currentState(layer).name : "(no animator)";
    }
    // Records a failure for a wrong path but still returns null, so callers must check the pointer
    // before using it.
    platform::SceneObject* object(const char* path) const {
        platform::SceneObject* o = harness.scene()->findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }
    // A missing object reads as hidden, yet object() has already recorded a failure, so
    // EXPECT_FALSE(shown(...)) cannot pass on a mistyped path.
    bool shown(const char* path) const {
        platform::SceneObject* o = object(path);
        return o && o->activeSelf();
    }
    // A finger down and up on the middle of a widget.
    void tap(const char* path) {
        auto* rect = harness.component<platform::UiRect>(path);
        ASSERT_NE(rect, nullptr) << path;
        platform::Rect box = rect->screenRect();
        platform::Vec2 middle = (box.min + box.max) * 0.5f;
        // Down and up carry the same finger number, which makes them one touch. Both are handed
        // over before the two frames that let the interface react.
        harness.touchDown(7, middle);
        harness.touchUp(7, middle);
        harness.step(2);
    }
    // Compares only x with the flag, within 0.3, and also wants movement allowed again and the
    // character's layer 1 calm. A failed assertion here leaves this helper, not the calling test.
    void expectBackAtTheStart() {
        auto* body = control->object().getComponent<platform::Body>();
        platform::SceneObject* flagObject = object("StageRun/StartZone/Flag");
        ASSERT_TRUE(body && flagObject);
        platform::Vec3 flag = flagObject->position();
        EXPECT_NEAR(body->position().x, flag.x, 0.3f);
        EXPECT_EQ(goal->MovePossible, 1);
        EXPECT_EQ(state("StageRun/Character/MainBody", 1), "Calm");
    }
    void TearDown() override {
        EXPECT_EQ(harness.warningCount() + harness.errorCount(), 0) << harness.logText();
    }

    support::Harness harness;
    platform::InputScript script;
    StartLine* start = nullptr;
    Clear* goal = nullptr;
    PlayerControl* control = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(StageRunPaths, DeathPlaysTheGameOverStatesAndTheRetryPutsTheCharacterBack) {
    control->Dead();
    // Death is brought about by a direct call and the run flag is cleared by hand, so no crash has
    // to be flown.
    start->GameStart = false;
    harness.step(1);
    EXPECT_EQ(state("StageRun/Character/MainBody", 1), "GameOverCharacterAnimation");
    EXPECT_EQ(state("StageRun/Interface/Captions/GameOverCaption", 0), "GameOverTextAnimation");
    EXPECT_TRUE(shown("StageRun/Interface/Captions/GameOverCaption/Caption"));
    // Nothing in the test asks for a reset: within these 90 frames the game has to put the
    // character back by itself.
    harness.step(3 * 30);
    expectBackAtTheStart();
    EXPECT_FALSE(shown("StageRun/Interface/Captions/GameOverCaption/Caption"));
}

TEST_F(StageRunPaths, TimeOverShowsItsCaptionAndResets) {
    // With a tenth of a second left the clock runs out within the next six frames.
    start->Timer = 0.1f;
    harness.step(6);
    EXPECT_EQ(state("StageRun/Interface/Captions/TimeOverCaption", 0), "TimeOver");
    EXPECT_EQ(state("StageRun/Character/MainBody", 1), "GameOverCharacterAnimation");
    harness.step(4 * 30);
    expectBackAtTheStart();
    EXPECT_FLOAT_EQ(start->Timer, start->StartTimer);
}

TEST_F(StageRunPaths, PauseMenuButtonsPauseSwitchSoundAndResume) {
    tap("StageRun/Interface/PauseButton");
    EXPECT_FLOAT_EQ(harness.engine().time().timeScale(), 0.0f);
    ASSERT_TRUE(shown("StageRun/Interface/PauseMenu"));
    // The time scale is 0 from here until Resume, so these taps also show that the menu answers
    // while the game stands still.
    tap("StageRun/Interface/PauseMenu/Panel/SoundSwitch");
    EXPECT_EQ(manager->Sound_On_Off, 0);
    EXPECT_TRUE(shown("StageRun/Interface/PauseMenu/Panel/SoundSwitch/Off"));
    tap("StageRun/Interface/PauseMenu/Panel/Resume");
    EXPECT_FLOAT_EQ(harness.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("StageRun/Interface/PauseMenu"));

    tap("StageRun/Interface/PauseButton");
    tap("StageRun/Interface/PauseMenu/Panel/Restart");
    harness.step(1);
    expectBackAtTheStart();
}

// After the goal the result menu's buttons retry the stage and lead on to Stage_2.
TEST_F(StageRunPaths, ResultMenuRetriesAndLeadsToTheNextStage) {
    for (int i = 0; i < 120 * 30 && !goal->GameClear; ++i) harness.step(1, script);
    ASSERT_TRUE(goal->GameClear);
    harness.step(2);
    ASSERT_TRUE(shown("StageRun/Interface/ResultMenu"));
    EXPECT_EQ(state("StageRun/Interface/ScorePanel", 0), "SlideOut");

    tap("StageRun/Interface/ResultMenu/Panel/Retry");
    EXPECT_FALSE(shown("StageRun/Interface/ResultMenu"));
    expectBackAtTheStart();

    // Both flags are put back by hand so that ClearMenu() can open the menu again without a second
    // flight.
    goal->GameClear = false;
    manager->MenuChecker = false;
    goal->ClearMenu();
    DataManager::Instance()->AD_Counter = 1;  // no interstitial due
    tap("StageRun/Interface/ResultMenu/Panel/NextStage");
    // The scene is asked for anew, and the fixture's pointers, looked up in Stage_1, are not used
    // past this point.
    ASSERT_NE(harness.scene(), nullptr);
    EXPECT_EQ(harness.scene()->name(), "Stage_2");
}

// A layer put over the stage takes the touches meant for what lies below it: the network error
// panel the pause button's, the next-stage message the result menu's until it is gone.
TEST_F(StageRunPaths, CoversOverTheInterfaceTakeItsTouches) {
    object("StageRun/Interface/ErrorBlock")->setActive(true);
    object("StageRun/Interface/ErrorPanel")->setActive(true);
    tap("StageRun/Interface/PauseButton");
    EXPECT_FLOAT_EQ(harness.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("StageRun/Interface/PauseMenu"));
    // Both layers come off again, so the second half meets only the cover that the message puts
    // up.
    object("StageRun/Interface/ErrorPanel")->setActive(false);
    object("StageRun/Interface/ErrorBlock")->setActive(false);

    goal->ClearMenu();
    manager->NotAllow = true;
    manager->SpecialNumber = 100;  // more stars than anyone has: the message shows
    tap("StageRun/Interface/ResultMenu/Panel/NextStage");
    ASSERT_TRUE(shown("StageRun/Interface/BlockLayer"));
    // Counting resets tells a swallowed tap from one that worked: the number stays the same under
    // the cover and rises by exactly one afterwards.
    const int resets = start->resets();
    tap("StageRun/Interface/ResultMenu/Panel/Retry");
    EXPECT_EQ(start->resets(), resets);
    EXPECT_TRUE(shown("StageRun/Interface/ResultMenu"));
    harness.stepSeconds(2.4);
    EXPECT_FALSE(shown("StageRun/Interface/BlockLayer"));
    tap("StageRun/Interface/ResultMenu/Panel/Retry");
    EXPECT_EQ(start->resets(), resets + 1);
}

}  // namespace
