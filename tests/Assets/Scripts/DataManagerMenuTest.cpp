/*
 * Drives the menu scene through one DataManager and checks what the player sees and hears after a
 * first run, later scene loads, fades, failed saves and button presses. The Menu fixture launches
 * the game, presses buttons and looks up panels, texts and images by path. The manager outlives
 * the scenes, so tests keep data across loads but look scene objects up again. A launch in the
 * menu fills it through the record's update, while a later menu load goes through a hand-over that
 * rebinds the manager to the new objects. Service answers and fades take frames, so most checks
 * follow settle() or a number of steps.
 */
#include <string>

#include "MenuScene.h"
#include "MusicControl.h"
#include "platform/core/Files.h"

namespace menu_test {
namespace {

TEST_F(Menu, FirstRunFillsTheMenuOnceAndStartsTheMusicAndBanner) {
    launch();
    // The new player's defaults are written, read back and applied once.
    EXPECT_EQ(h.services().games().commitsCompleted(), 1);
    // This text and the one logged on success differ in the stage flag: False in the defaults,
    // True once the update has opened the first stage.
    EXPECT_TRUE(h.logContains("volume10+sensitive3+language1+StageList[0]False"));
    // The exact count matters here, because a second pass of the update would also produce the
    // right texts.
    EXPECT_EQ(count("try update ui and data (second step)"), 1);
    EXPECT_EQ(count("try load AD"), 1);
    EXPECT_TRUE(
        h.logContains("Ui and Data Update Success :Loading Success  "
                      "volume10+sensitive3+language1+StageList[0]True"));
    EXPECT_TRUE(data->dataSetting.stageList[0]);
    EXPECT_EQ(text("Settings/VolumeNumber")->text(), "10");
    EXPECT_EQ(text("Settings/SensitiveNumber")->text(), "3");
    EXPECT_FALSE(active("Settings/OnAndOff"));
    EXPECT_EQ(text("Main/StartGame")->text(), "START GAME");
    EXPECT_EQ(text("Main/StartGame")->font(), "LatinFont");
    EXPECT_EQ(text("Counts/Stars")->text(), "0");
    // The music keeps its own volume at full volume setting: its base was known in time.
    EXPECT_FLOAT_EQ(data->musicBaseVolume(), 0.8f);
    // The setting scales the source's own volume in tenths: 0.8 * 10 * 0.1 is 0.8 again.
    EXPECT_FLOAT_EQ(sound("Music")->volume(), 0.8f);
    EXPECT_TRUE(sound("Music")->isPlaying());
    EXPECT_TRUE(adManager::_instance()->isBannerShown());
    EXPECT_TRUE(adManager::_instance()->canShowInterstitial()) << "the update starts the ads";
    EXPECT_TRUE(active("Main"));
    EXPECT_FALSE(active("Stages"));
    // Thirty frames outlast the fade, which ends by switching the cover image off.
    h.step(30);
    EXPECT_FALSE(image("Cover")->enabled());
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();

    // A save made from the settings loads again and replaces the record: no second update.
    ASSERT_TRUE(press("Main/OpenSetting"));
    ASSERT_TRUE(press("Settings/VolumeDown"));
    ASSERT_TRUE(press("Settings/Save"));
    settle();
    // One commit came from the new player's defaults and one from this save.
    EXPECT_EQ(h.services().games().commitsCompleted(), 2);
    EXPECT_TRUE(h.logContains("volume9+sensitive3+language1+StageList[0]True"));
    EXPECT_EQ(count("try load AD"), 1);
}

TEST_F(Menu, EveryReturnToTheMenuRebindsAndShowsTheStagePanel) {
    launch();
    ASSERT_TRUE(press("Main/OpenSetting"));
    // The new language is not saved with the SAVE button. It lives in the record in memory, which
    // is what the next menu is filled from.
    ASSERT_TRUE(press("Settings/LanguageUp"));
    // The stage load uses up the first scene load after the launch, which does not count as a
    // hand-over. The menu load below is then the first one that does.
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
    h.step();
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages()), "Menu"));
    // No frame has run since the load, so the references, the panel and the click sound are
    // settled within the load itself. The texts are checked a few frames later.
    EXPECT_EQ(data->RefFinder.get(), part<ReferenceSave>("Refs"));
    EXPECT_EQ(data->Text_StartGame.get(), text("Main/StartGame"));
    EXPECT_EQ(data->BackgroundSound.get(), sound("Music"));
    // An equal size shows that the list was replaced; stage scripts added to the old ones would
    // make it longer.
    EXPECT_EQ(data->All_Of_Stage_Manager_Script.size(), usualStages().size());
    EXPECT_TRUE(active("Stages"));
    EXPECT_FALSE(active("Main"));
    EXPECT_FALSE(active("Settings"));
    EXPECT_TRUE(data->TouchSound->isPlaying());
    h.step(3);
    EXPECT_EQ(text("Main/StartGame")->text(), "         시작         ");
    EXPECT_EQ(text("Settings/VolumeNumber")->text(), "10");
    EXPECT_TRUE(sound("Music")->isPlaying());
    EXPECT_FLOAT_EQ(sound("Music")->volume(), 0.8f);
    // The hand-over loads an ad of its own but does not repeat the update, so the first count
    // grows and the second stays at one.
    EXPECT_EQ(count("try load AD"), 2);
    EXPECT_EQ(count("try update ui and data"), 1);
    EXPECT_LT(image("Cover")->color().a, 1.0f);
    h.step(40);
    EXPECT_FALSE(image("Cover")->enabled());
    EXPECT_EQ(h.scene()->findComponents<DataManager>().size(), 1u);
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

TEST_F(Menu, AManagerStartedOutsideTheMenuTakesTheMusicVolumeAtItsFirstHandOver) {
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
    settle();
    data = DataManager::Instance();
    ASSERT_TRUE(data && data->recordLoaded());
    // A stage without a music source gives no base volume to take, so it stays at zero until a
    // menu arrives.
    EXPECT_EQ(data->musicBaseVolume(), 0.0f);
    data->dataSetting.Volume = 5;
    // One more stage comes in between, to show that the base volume can wait through several loads
    // without a menu.
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_2"));
    h.step();
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages()), "Menu"));
    h.step(3);
    EXPECT_FLOAT_EQ(data->musicBaseVolume(), 0.8f);
    // The base is taken before scaling: 0.8 * 5 * 0.1 is 0.4. Taking it afterwards would store 0.4
    // as the base and make later menus quieter still.
    EXPECT_FLOAT_EQ(sound("Music")->volume(), 0.4f);
    EXPECT_TRUE(sound("Music")->isPlaying());
}

// A stage started directly (a level designer's run, a test) and then quit: its first menu is
// the hand-over's, filled and uncovered like every later one.
TEST_F(Menu, TheFirstMenuAfterAStageStartedDirectlyIsFilled) {
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
    settle();
    data = DataManager::Instance();
    ASSERT_TRUE(data && data->recordLoaded());
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages()), "Menu"));
    h.step(3);
    EXPECT_EQ(data->RefFinder.get(), part<ReferenceSave>("Refs"));
    EXPECT_TRUE(active("Stages"));
    // A hand-over adds one ad load, so the other one was counted before this menu came up.
    EXPECT_EQ(count("try load AD"), 2);
    h.step(40);
    EXPECT_FALSE(image("Cover")->enabled());
}

TEST(MusicControl, ScalesItsOwnSourceOnceAtTheStart) {
    support::Harness h;
    const char* scene = R"({"objects": [{"name": "Music", "components": [
      {"type": "SoundSource", "clip": "MenuMusic", "volume": 0.6}, {"type": "MusicControl"}]}]})";
    ASSERT_TRUE(h.loadSceneText(scene, "Menu"));
    // The setting is changed after the load but before the first frame, which is when the
    // component reads it: 0.6 * 5 * 0.1 is 0.3.
    DataManager::Instance()->dataSetting.Volume = 5;
    h.step();
    auto* music = h.scene()->findPath("Music")->getComponent<platform::SoundSource>();
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_EQ(h.scene()->findPath("Music")->getComponent<MusicControl>()->musicSource.get(), music);
    DataManager::Instance()->dataSetting.Volume = 10;
    h.step();
    // Scaling the original 0.6 again at setting 10 would give 0.6. The volume stays at 0.3, so a
    // later change of the setting does not reach this source by itself.
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
}

TEST_F(Menu, TheFirstSceneLoadAfterTheLaunchIsNoHandOver) {
    launch();
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages()), "Menu"));
    h.step(3);
    // The new menu's holder is not bound, so this menu keeps its scene state: the main panel and
    // the "?" placeholder.
    EXPECT_FALSE(data->RefFinder);
    EXPECT_TRUE(active("Main"));
    EXPECT_FALSE(active("Stages"));
    EXPECT_EQ(text("Main/StartGame")->text(), "?");
    EXPECT_EQ(count("try load AD"), 1);

    // The same load a second time is a hand-over, and now the panel, the texts and the ad follow.
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages()), "Menu"));
    h.step(3);
    EXPECT_EQ(data->RefFinder.get(), part<ReferenceSave>("Refs"));
    EXPECT_TRUE(active("Stages"));
    EXPECT_EQ(text("Main/StartGame")->text(), "START GAME");
    EXPECT_EQ(count("try load AD"), 2);
}

TEST_F(Menu, AMenuWithoutItsHolderIsLeftAsItIs) {
    launch();
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
    h.step();
    // The false argument builds the menu without the ReferenceSave holder through which the
    // manager finds its objects.
    ASSERT_TRUE(h.loadSceneText(menuSceneText(usualStages(), false), "Menu"));
    h.step(40);
    EXPECT_TRUE(h.logContains("No ref for RefFinder"));
    // The hand-over stops after one error. It does not start the fade either, so the cover is
    // still on after forty frames.
    EXPECT_EQ(h.errorCount(), 1);
    EXPECT_TRUE(active("Main"));
    EXPECT_FALSE(active("Stages"));
    EXPECT_EQ(text("Main/StartGame")->text(), "?");
    EXPECT_TRUE(image("Cover")->enabled());
    EXPECT_EQ(count("try load AD"), 1);
}

TEST_F(Menu, FadeClearsOnTheFrameItsFrameTimesReachTheDurationAndEndsTheFrameAfter) {
    launch();
    // Lets the launch's own fade finish, so that the one measured below is the only one running.
    h.step(40);
    platform::UiImage* cover = image("Cover");
    ASSERT_FALSE(cover->enabled());
    cover->setEnabled(true);
    // An unusual colour, so that the end of the test can tell whether the fade wrote to anything
    // but the alpha.
    cover->setColor({0.1f, 0.2f, 0.3f, 1.0f});
    // Started between frames, the fade takes its first step at once with the last frame time.
    data->startFade();
    const float frame = h.frameSeconds();
    float elapsed = frame;
    int framesLeft = 0;
    // Adds up frame times as the fade does instead of dividing, so that rounding falls on the same
    // frame. Were a frame 0.3 s and the duration 1 s, elapsed would go 0.3, 0.6, 0.9, 1.2 and
    // framesLeft would be 3.
    while (elapsed < data->duration) {
        elapsed += frame;
        ++framesLeft;
    }
    float before = cover->color().a;
    EXPECT_LT(before, 1.0f);
    // Stops one frame short of the end; until then the alpha must fall on each frame without
    // reaching zero.
    for (int i = 1; i < framesLeft; ++i) {
        h.step();
        EXPECT_GT(cover->color().a, 0.0f) << "frame " << i;
        EXPECT_LT(cover->color().a, before) << "frame " << i;
        before = cover->color().a;
    }
    // The frame that reaches the duration sets the alpha to exactly zero but leaves the image on.
    // Switching it off takes one more frame.
    h.step();
    EXPECT_EQ(cover->color().a, 0.0f);
    EXPECT_TRUE(cover->enabled());
    h.step();
    EXPECT_FALSE(cover->enabled());
    EXPECT_EQ(cover->color().r, 0.1f);
    EXPECT_EQ(cover->color().b, 0.3f);

    // A cover that is already off is left alone.
    cover->setColor({0.1f, 0.2f, 0.3f, 0.7f});
    data->startFade();
    h.step(3);
    // An alpha of 0.7 is neither the start nor the end of a fade, so a write from either would
    // show.
    EXPECT_EQ(cover->color().a, 0.7f);
}

TEST_F(Menu, AFailedOpenForSavingInAStageShowsNothing) {
    launch({{"1"}}, "Stage_1");
    // Set after the launch, so that the failure meets the opening made by SaveData and not the one
    // made at the start.
    h.services().setFailures({.open = true});
    const int signIns = count("sign-in started");
    data->SaveData();
    settle();
    EXPECT_TRUE(h.logContains("for saving failed"));
    EXPECT_FALSE(active("ErrorPanel"));
    EXPECT_FALSE(active("ErrorBlock"));
    // The sign-ins of the launch were counted beforehand, so this shows that the failed save
    // starts no new one.
    EXPECT_EQ(count("sign-in started"), signIns);
}

// A new player whose first write fails, or whose stored text cannot be read, still gets past the
// cover onto the record in memory, and the settings error panel says what went wrong.
class MenuWithoutStore : public Menu {
protected:
    // Set the failure or the stored text before calling this, because the launch is what runs into
    // it. It ends with one press of the retry button and leaves the outcome to the caller.
    void launchAndExpect(ErrorControl::Problem says) {
        launch();
        h.step(30);
        EXPECT_TRUE(data->recordLoaded());
        EXPECT_FALSE(image("Cover")->enabled());
        EXPECT_TRUE(data->dataSetting.stageList[0]);
        EXPECT_EQ(count("try update ui and data (second step)"), 1);
        EXPECT_TRUE(active("ErrorPanel"));
        EXPECT_EQ(part<ErrorControl>("Error")->shownProblem(), says);
        EXPECT_TRUE(active("ErrorPanel/Dismiss"));
        // Lets armDelay pass before the panel's button is pressed.
        h.stepSeconds(ErrorControl::armDelay);
        commitsBefore = h.services().games().commitsCompleted();
        // A failed ASSERT returns from this helper alone, so the caller's own checks would still
        // run.
        ASSERT_TRUE(press("ErrorPanel/RetrySave"));
        settle();
    }
    // Commits completed just before the retry, so that a test can count what the retry alone has
    // stored.
    int commitsBefore = 0;
};

TEST_F(MenuWithoutStore, AFirstWriteThatFailsIsSaidAndRetried) {
    h.services().setFailures({.write = true});
    launchAndExpect(ErrorControl::Problem::SaveFailed);
    // One opening for the first write and one for the retry, both ending in a failure since writes
    // keep failing throughout this test.
    EXPECT_EQ(count("SaveData: opening"), 2);
    EXPECT_EQ(count("Save Fail"), 2);
    EXPECT_EQ(part<ErrorControl>("Error")->shownProblem(), ErrorControl::Problem::SaveFailed);
    // A store that keeps failing does not keep the player from the menu, where SAVE tries again.
    ASSERT_TRUE(press("ErrorPanel/Dismiss"));
    EXPECT_FALSE(active("ErrorPanel"));
    EXPECT_FALSE(active("ErrorBlock"));
    ASSERT_TRUE(press("Main/OpenSetting"));
    ASSERT_TRUE(press("Settings/Save"));
    settle();
    EXPECT_EQ(count("Save Fail"), 3);
}

TEST_F(MenuWithoutStore, AnUnreadableStoredTextIsSaidAndTheRetryStoresTheGame) {
    // The text breaks off inside a value, so it is found in the store but cannot be parsed.
    const std::string broken = R"({"stageList": [tru)";
    ASSERT_TRUE(h.storeSavedGame("file.dat", broken));
    launchAndExpect(ErrorControl::Problem::Unreadable);
    EXPECT_EQ(h.services().games().commitsCompleted(), commitsBefore + 1);
    EXPECT_EQ(part<ErrorControl>("Error")->shownProblem(), std::nullopt);
    std::string copy, error;
    ASSERT_TRUE(platform::readRegularFile(h.dataDir() / DataManager::unreadableCopyName, 1 << 20,
                                          copy, error))
        << error;
    // The retry stores a new game under the old name, so the player's earlier text survives in
    // this copy, unchanged.
    EXPECT_EQ(copy, broken);
}

TEST_F(Menu, QuitEndsTheApplicationWithAClick) {
    launch();
    EXPECT_FALSE(h.engine().quitRequested());
    ASSERT_TRUE(press("Main/Quit"));
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_TRUE(data->TouchSound->isPlaying());
}

TEST_F(Menu, PanelButtonsShowOnePanelEach) {
    launch();
    struct Case {
        const char* button;
        const char* shown;
    };
    // The order matters: each button sits on the panel that the case before it has opened.
    const Case cases[] = {{"Main/OpenSetting", "Settings"},
                          {"Settings/Back", "Main"},
                          {"Main/OpenStage", "Stages"},
                          {"Stages/Back", "Main"}};
    for (const Case& c : cases) {
        // Silenced before each press, so that a playing sound can come from this press and not
        // from the one before.
        data->TouchSound->stop();
        ASSERT_TRUE(press(c.button)) << c.button;
        for (const char* panel : {"Main", "Settings", "Stages"})
            EXPECT_EQ(active(panel), std::string(panel) == c.shown) << c.button << " " << panel;
        EXPECT_TRUE(data->TouchSound->isPlaying()) << c.button;
    }
}

}  // namespace
}  // namespace menu_test
