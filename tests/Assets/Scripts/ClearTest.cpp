/*
 * Drives the character from the start zone into the goal and checks what the clear leaves behind:
 * the record in memory, the save, the stars, the best-time label and the panels. A test loads a
 * stage, edits the record first if it needs to, then sets the time left and enters the goal. More
 * time left is the better result, so it decides both the record and the star band. Without a
 * sign-in the result stays hidden until a later press of the error button goes through.
 */
#include "StageRunScene.h"

namespace stage_run_test {
namespace {

// A stage must be loaded before these helpers are used, since reachGoal and record() work through
// the fixture's line and data pointers.
struct Goal : StageRun {
    // Runs from the start zone to the goal with `remaining` seconds left at the goal.
    void reachGoal(float remaining) {
        leaveStart();
        // Set after the start is left and right before the move, because the tests expect exactly
        // this value in the record.
        line->Timer = remaining;
        moveCharacter({20.0f, 0.0f});
    }
    DataSetting& record() { return data->dataSetting; }
    platform::UiText* best() const { return h.component<platform::UiText>("Ui/Best"); }
    // Searches the log, so it stays true after the first save and cannot count saves.
    bool saved() const { return h.logContains("SaveData"); }
    // A panel that exists but is inactive is not found, so this tells shown from hidden.
    bool resultShown() const { return h.find("Menus/Result") != nullptr; }
    std::string sprite(const char* name) const {
        return h.component<platform::UiImage>(name)->sprite();
    }
};

// 45 seconds is above the gold limit of 40, which gives three stars. Stage 3 is stored at index 2.
TEST_F(Goal, FirstClearOfANormalStage) {
    load({.gold = 40, .silver = 20, .stageNumber = 3});
    reachGoal(45);
    EXPECT_TRUE(goal->GameClear);
    EXPECT_FALSE(line->GameStart);
    EXPECT_EQ(best()->text(), "Best Score - 45.00");
    EXPECT_EQ(best()->font(), "LatinFont");
    EXPECT_EQ(record().stageBestTime[2], 45.0f);
    // The list counts from 0, so entry 3 is stage 4: clearing stage 3 opens the next one.
    EXPECT_TRUE(record().stageList[3]);
    EXPECT_EQ(record().stageStarCount[2], 3);
    EXPECT_EQ(sound("Star")->clip(), "Star_3");
    EXPECT_TRUE(sound("Star")->isPlaying());
    EXPECT_TRUE(saved());
    EXPECT_TRUE(resultShown());
    EXPECT_TRUE(gm->MenuChecker);
    EXPECT_EQ(goal->MovePossible, 0);
    EXPECT_EQ(body->velocity(), platform::Vec2(0, 0));
    EXPECT_FALSE(h.component<platform::UiImage>("Ui/ClearPause")->enabled());
    EXPECT_TRUE(sound("Fanfare")->isPlaying());
}

// 10 seconds left is worse than the stored 50, so the record stays as it was and no save is asked
// for, yet the result panel still opens.
TEST_F(Goal, SlowerRunKeepsTheRecord) {
    load({.gold = 40, .silver = 20}, [](DataManager& d) {
        d.dataSetting.stageBestTime[0] = 50;
        d.dataSetting.stageStarCount[0] = 3;
    });
    reachGoal(10);
    EXPECT_EQ(best()->text(), "Best Score - 50.00");
    EXPECT_EQ(record().stageBestTime[0], 50.0f);
    EXPECT_EQ(record().stageStarCount[0], 3);
    EXPECT_FALSE(record().stageList[1]);
    EXPECT_FALSE(sound("Star")->isPlaying());
    EXPECT_FALSE(saved());
    EXPECT_TRUE(resultShown());
    // The result's stars follow this run's time (one star), not the stored three.
    EXPECT_EQ(sprite("Ui/Star3"), "StarBlack");
    EXPECT_EQ(sprite("Ui/Star2"), "StarBlack");
}

// A record needs strictly more time than the stored one. 33.5 has an exact float value, so the two
// times really compare equal.
TEST_F(Goal, EqualTimeIsNoRecord) {
    load({}, [](DataManager& d) { d.dataSetting.stageBestTime[0] = 33.5f; });
    reachGoal(33.5f);
    EXPECT_EQ(best()->text(), "Best Score - 33.50");
    EXPECT_FALSE(saved());
}

// 45 beats 41, so the time is saved, but both lie above the gold limit of 40 and the star count
// stays 3. The sound goes with a gain in stars, not with a better time.
TEST_F(Goal, FasterRunInTheSameBandSavesWithoutAStarSound) {
    load({.gold = 40, .silver = 20}, [](DataManager& d) {
        d.dataSetting.stageBestTime[0] = 41;
        d.dataSetting.stageStarCount[0] = 3;
    });
    reachGoal(45);
    EXPECT_EQ(record().stageBestTime[0], 45.0f);
    EXPECT_EQ(record().stageStarCount[0], 3);
    EXPECT_FALSE(sound("Star")->isPlaying());
    EXPECT_TRUE(saved());
}

TEST_F(Goal, StarsByBandWithTheThresholdsIncluded) {
    load({.gold = 40, .silver = 20});
    struct Case {
        float remaining;
        int stars;
        const char* clip;
        const char* star2;
        const char* star3;
    };
    const Case cases[] = {{40, 3, "Star_3", "Star", "Star"},
                          {20, 2, "Star_2", "Star", "StarBlack"},
                          {19.99f, 1, "Star_1", "StarBlack", "StarBlack"}};
    for (const Case& c : cases) {
        // The cases run from best to worst, so without this the 20 second run would be no record
        // after the 40 second one and the stored three stars would stay.
        record().stageBestTime[0] = 0;
        record().stageStarCount[0] = 0;
        // Without a reset the stage counts as cleared and a second entry into the goal changes
        // nothing.
        line->ResetGame();
        h.step(2);
        reachGoal(c.remaining);
        EXPECT_EQ(record().stageStarCount[0], c.stars) << c.remaining;
        EXPECT_EQ(sound("Star")->clip(), c.clip) << c.remaining;
        EXPECT_EQ(sprite("Ui/Star2"), c.star2) << c.remaining;
        EXPECT_EQ(sprite("Ui/Star3"), c.star3) << c.remaining;
    }
}

// Stage 2 is index 1 in both sets of arrays, so a clear written to the wrong set would show in the
// zero checks below.
TEST_F(Goal, TrophyStageKeepsItsOwnArrays) {
    load({.stageNumber = 2, .trophyMode = true});
    reachGoal(25);
    EXPECT_EQ(record().TrophyStageBestTime[1], 25.0f);
    EXPECT_EQ(record().TrophyStageStarCount[1], 2);
    EXPECT_EQ(record().stageBestTime[1], 0.0f);
    EXPECT_EQ(record().stageStarCount[1], 0);
    EXPECT_EQ(record().stageList, DataSetting().stageList);
}

TEST_F(Goal, SecondEntryAndOtherObjectsDoNothing) {
    load();
    reachGoal(45);
    // The untagged stuck zone of the character overlapped the goal too and changed nothing.
    ASSERT_EQ(record().stageBestTime[0], 45.0f);
    // Leaving the goal first makes the next move a new entry. Its 55 seconds would beat the stored
    // 45 if that entry counted.
    moveCharacter({5, 0}, 2);
    line->Timer = 55;
    moveCharacter({20, 0});
    EXPECT_EQ(record().stageBestTime[0], 45.0f);
}

// Code 7 has no label of its own, so the text and font set in the scene stay. Language 1 is the
// default and is covered by the first clear above.
TEST_F(Goal, LabelByLanguage) {
    struct Case {
        int language;
        const char* text;
        const char* font;
    };
    const Case cases[] = {{2, "최고기록 - 45.00", "LatinFont"},
                          {3, "最佳纪录 - 45.00", "HanFont"},
                          {4, "最佳紀錄 - 45.00", "HanFont"},
                          {7, "scene", "SceneFont"}};
    for (const Case& c : cases) {
        h.loadSceneText(stageSceneText({}), "Stage_1");
        // The last case's save settles first: its read-back would bring a code outside 1 to 4
        // into range before the goal.
        h.step(10);
        DataManager::Instance()->dataSetting = DataSetting();
        DataManager::Instance()->dataSetting.languageSetting = c.language;
        h.step();
        // The scene was replaced, so this pointer must be fetched again before reachGoal writes
        // the time through it.
        line = h.component<StartLine>("StartZone");
        data = DataManager::Instance();
        reachGoal(45);
        EXPECT_EQ(best()->text(), c.text) << c.language;
        EXPECT_EQ(best()->font(), c.font) << c.language;
        EXPECT_TRUE(resultShown()) << c.language;
    }
}

TEST_F(Goal, AFailedOpenForSavingInAStageShowsNothing) {
    load();
    h.step(20);  // signed in, first load applied
    h.services().setFailures({.open = true});
    reachGoal(45);
    h.step(3);
    EXPECT_TRUE(h.logContains("opening file.dat for saving failed"));
    EXPECT_TRUE(resultShown());
    EXPECT_FALSE(h.find("Menus/Error"));
    EXPECT_EQ(record().stageBestTime[0], 45.0f);  // kept in memory for a later save
    // This one commit is the launch writing the defaults; the goal's save got no further than the
    // open.
    EXPECT_EQ(h.services().games().commitsCompleted(), 1);
}

TEST_F(Goal, NotSignedInHoldsTheResultBehindTheErrorPanel) {
    // Set before load, because the launch already tries to sign in.
    h.services().setFailures({.signIn = true});
    load();
    // Opened by hand so that the check below shows the goal closing it.
    h.scene()->findPath("Menus/Stop")->setActive(true);
    reachGoal(45);
    auto* button = h.component<platform::UiButton>("Ui/ErrorButton");
    EXPECT_EQ(record().stageBestTime[0], 45.0f);  // changed in memory, not saved
    EXPECT_FALSE(saved());
    EXPECT_TRUE(h.logContains("Cloud_Login"));
    EXPECT_FALSE(resultShown());
    EXPECT_TRUE(h.find("Menus/Error"));
    EXPECT_TRUE(h.find("Menus/ClearBlock"));
    EXPECT_FALSE(h.find("Menus/Stop"));
    EXPECT_EQ(goal->MovePossible, 0);
    EXPECT_TRUE(sound("ClearTic")->isPlaying());

    // The button arms between 3.4 and 3.6 seconds after the goal, so the press here comes just too
    // early.
    h.stepSeconds(3.4);
    goal->AfterErrorTouch();  // still waiting: ignored
    EXPECT_FALSE(button->enabled());
    h.stepSeconds(0.2);
    EXPECT_TRUE(goal->isArmed());
    EXPECT_TRUE(button->enabled());

    gm->Sound_On_Off = 0;     // the touch is an effect sound: it takes the stage's sound switch
    goal->AfterErrorTouch();  // still not signed in: another attempt and another wait
    EXPECT_EQ(sound("ClearTouch")->volume(), 0.0f);
    gm->Sound_On_Off = 1;
    EXPECT_FALSE(goal->isArmed());
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(resultShown());

    h.services().setFailures({});  // the sign-in that press asked for gets through
    // The last press started the wait again from zero; the sign-in is answered in the meantime.
    h.stepSeconds(3.6);
    ASSERT_TRUE(goal->isArmed());
    // With the player signed in, the same press saves the record held in memory and swaps the
    // error panel for the result.
    goal->AfterErrorTouch();
    EXPECT_TRUE(saved());
    EXPECT_TRUE(resultShown());
    EXPECT_FALSE(h.find("Menus/Error"));
    EXPECT_FALSE(h.find("Menus/ClearBlock"));
}

}  // namespace
}  // namespace stage_run_test
