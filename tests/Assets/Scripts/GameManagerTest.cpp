/*
 * Runs GameManager in a stage scene and checks pausing, the star rule for the next stage, ads on
 * the way out, the sound switch and the menu texts. Pausing hangs on MenuChecker, which is true
 * while a menu covers the stage: the pause button, the loss of focus and the back key all leave a
 * result menu alone. Leaving a stage goes through AD_Counter, which decides whether an ad comes
 * first, and Switching, which holds what is to happen after the ad. The manager's record is set
 * before the scene's first frame where a test depends on start-up values.
 */
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "StageRunScene.h"
#include "platform/input/InputScript.h"
#include "platform/services/Advertising.h"

namespace stage_run_test {
namespace {

// Both helpers look things up on each call, because some tests load a new scene halfway and an
// earlier pointer would belong to the old one.
struct StageFlow : StageRun {
    platform::UiText* text(const char* name) const { return h.component<platform::UiText>(name); }
    float timeScale() { return h.engine().time().timeScale(); }
};

TEST_F(StageFlow, PauseAndResume) {
    load();
    ads->MakeBannerAd();
    h.step();
    EXPECT_TRUE(ads->isBannerShown()) << "a loaded banner shows itself";
    // Hidden first, so that the banner seen after the pause was brought back by the pause itself.
    ads->HideBannerAd();
    gm->PauseGame();
    EXPECT_TRUE(gm->MenuChecker);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(h.find("Menus/Stop"));
    EXPECT_FALSE(h.component<platform::UiImage>("Ui/Pause")->enabled());
    EXPECT_TRUE(sound("GmTic")->isPlaying());
    EXPECT_TRUE(ads->isBannerShown());

    gm->ResumeGame();
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(h.find("Menus/Stop"));
    EXPECT_TRUE(h.component<platform::UiImage>("Ui/Pause")->enabled());
    EXPECT_FALSE(ads->isBannerShown());
}

TEST_F(StageFlow, PauseDoesNothingWhileAMenuCoversTheStage) {
    load();
    leaveStart();
    line->Timer = 45;
    moveCharacter({20, 0});  // the result menu
    ASSERT_TRUE(gm->MenuChecker);
    gm->PauseGame();
    // The time keeps running under the result menu, so it is MenuChecker and not a stopped clock
    // that turns the pause away.
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(h.find("Menus/Stop"));
    // Even the tick stays silent: the refused pause has no effect at all that a player could
    // notice.
    EXPECT_FALSE(sound("GmTic")->isPlaying());
}

TEST_F(StageFlow, FocusLossPausesUnlessAMenuCoversTheStage) {
    load();
    leaveStart();
    h.engine().notifyFocusChanged(false);
    EXPECT_TRUE(gm->MenuChecker);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(h.find("Menus/Stop"));
    h.engine().notifyFocusChanged(true);  // coming back leaves the pause menu to the player
    h.step();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(h.find("Menus/Stop"));

    // Clears the pause, so that the second half starts from an uncovered stage.
    gm->ResumeGame();
    line->Timer = 45;
    moveCharacter({20, 0});  // the result menu
    ASSERT_TRUE(gm->MenuChecker);
    h.engine().notifyFocusChanged(false);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(h.find("Menus/Stop"));
}

TEST_F(StageFlow, BackKeyOpensThePauseMenuAndResumesFromIt) {
    load();
    leaveStart();
    std::string error;
    // Frame 4 opens the menu, frame 6 closes it and frame 9 holds two presses at once.
    auto script = platform::InputScript::parse("4 back\n6 back\n9 back\n9 back\n", "t", error);
    ASSERT_TRUE(script) << error;
    // The script counts frames from the engine's start, so those already run are taken off: after
    // 2 frames this steps 2 more. It relies on load() and leaveStart() using fewer than 4.
    h.step(4 - int(h.engine().time().frameCount()),
           *script);  // runs up to frame 4
    EXPECT_TRUE(gm->MenuChecker);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(h.find("Menus/Stop"));
    h.step(1, *script);  // the press is read in its frame only
    EXPECT_EQ(timeScale(), 0.0f);
    // Frame 6 arrives although the time scale is 0: frames and input go on during a pause.
    h.step(1, *script);
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(h.find("Menus/Stop"));
    // Runs frames 7 to 9. Counted as two, the presses would open the menu and close it again,
    // leaving the time scale at 1.
    h.step(3, *script);  // two presses in one frame are one press
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(h.find("Menus/Stop"));
    gm->ResumeGame();

    // Over the result menu (or a game over) the back key does nothing.
    line->Timer = 45;
    moveCharacter({20, 0});
    ASSERT_TRUE(gm->MenuChecker);
    h.engine().input().pressBack();
    h.step();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(h.find("Menus/Stop"));
    EXPECT_TRUE(gm->MenuChecker);
}

TEST_F(StageFlow, StarRuleThresholds) {
    struct Case {
        int stage;
        int needed;
    };
    for (const Case c : {Case{1, 3}, Case{5, 14}, Case{10, 27}, Case{23, 63}}) {
        // Tries each limit from both sides: for stage 5, 13 stars must be refused and 14 must
        // pass.
        for (int stars : {c.needed - 1, c.needed}) {
            h.loadSceneText(stageSceneText({.stageNumber = c.stage, .notAllow = true}), "Stage_1");
            h.step();
            gm = h.component<GameManager>("GameManager");
            data = DataManager::Instance();
            // The manager outlives the scene, so the stars of the round before must be cleared by
            // hand.
            data->dataSetting = DataSetting();
            // At 1 no ad is due, so an allowed transition just counts on to 2 and a refused one
            // leaves the counter alone.
            data->AD_Counter = 1;
            // Spread the stars over stages 1..N; stars beyond N must not count.
            for (int s = stars, i = 0; s > 0; ++i) {
                // At most three stars per stage: 14 stars over 5 stages become 3, 3, 3, 3 and 2.
                // The index never wraps onto a full stage, because each limit is at most three
                // times its stage number.
                const int here = std::min(3, s);
                data->dataSetting.stageStarCount[i % c.stage] += here;
                s -= here;
            }
            // The array starts at zero, so this is the stage after the current one. With 13 stars
            // in stage 5, counting these three would make 16 and open the next stage wrongly.
            data->dataSetting.stageStarCount[c.stage] = 3;
            gm->NextStageButton();
            const bool opened = stars >= c.needed;
            EXPECT_EQ(data->AD_Counter, opened ? 2 : 1) << c.stage << " " << stars;
            EXPECT_EQ(gm->SceneNumberForAD, opened ? "Stage_" + std::to_string(c.stage + 1) : "")
                << c.stage << " " << stars;
            // An allowed transition leaves the scene's placeholder "scene" in place; a refusal
            // writes the message and shows the blocking panel.
            EXPECT_EQ(text("Ui/Alarm")->text(),
                      opened ? "scene" : "You need more stars to unlock the next stage!");
            EXPECT_EQ(h.find("Menus/Block") != nullptr, !opened);
        }
    }
}

TEST_F(StageFlow, SpecialNumberAndNoRule) {
    load({.stageNumber = 1, .notAllow = true, .specialNumber = 2});
    data->AD_Counter = 1;
    // Three stars are enough for stage 1 under the usual rule, yet the press is refused here
    // because of the special number.
    data->dataSetting.stageStarCount[0] = 3;
    gm->NextStageButton();
    EXPECT_EQ(data->AD_Counter, 1);
    // With NotAllow off, stars are not asked for at all, so zero is enough.
    gm->NotAllow = false;
    data->dataSetting.stageStarCount[0] = 0;
    gm->NextStageButton();
    EXPECT_EQ(data->AD_Counter, 2);
    EXPECT_EQ(gm->SceneNumberForAD, "Stage_2");
}

TEST_F(StageFlow, LastReleasedStageThanksAndStays) {
    // The language is set before the stage starts, so the thanks appear in Korean.
    load({.stageNumber = 24}, [](DataManager& d) { d.dataSetting.languageSetting = 2; });
    data->AD_Counter = 1;
    gm->NextStageButton();
    EXPECT_EQ(text("Ui/Alarm")->text(),
              "플레이 해주셔서 감사합니다!! 다음 업데이트를 기다려주세요!");
    EXPECT_EQ(data->AD_Counter, 1);
    EXPECT_TRUE(h.find("Menus/Block"));
    // The panel goes away by itself between 2.2 and 2.4 seconds after the press, and the player
    // stays in the stage.
    h.stepSeconds(2.2);
    EXPECT_TRUE(h.find("Menus/Block"));
    h.stepSeconds(0.2);
    EXPECT_FALSE(h.find("Menus/Block"));
    EXPECT_EQ(h.scene()->name(), "Stage_1");
}

TEST_F(StageFlow, TransitionsShowAnAdFirstThenEveryFourth) {
    load({.stageNumber = 3});
    ads->InitializeAds();
    h.step(3);
    // The counter starts at 4, which means that an ad is due on the very first transition.
    ASSERT_EQ(data->AD_Counter, 4);
    gm->NextStage_Trophy();
    EXPECT_EQ(gm->SceneNumberForAD, "Trophy_4");
    EXPECT_EQ(data->AD_Counter, 1);
    // Switching 1 stands for going on to the next scene; quitting to the menu uses 2.
    EXPECT_EQ(ads->Switching, 1);
    EXPECT_FALSE(ads->canShowInterstitial()) << "the ad is on the screen";
    // Closed without its action, which would load a stage this build does not have; the close
    // loads the next ad.
    ads->Switching = 0;
    h.stepSeconds(3.1);
    // The position comes from the ad screen itself, so the touch hits the middle of the close box
    // wherever it is laid out.
    const platform::ScreenBox close =
        h.engine().service<platform::Advertising>()->screen().card.closeBox;
    h.touchDown(9, {close.x + close.width / 2, close.y + close.height / 2});
    // A frame between touch and release lets the input see them as two events.
    h.step();
    h.touchUp(9, {close.x + close.width / 2, close.y + close.height / 2});
    h.stepSeconds(0.2);
    ASSERT_TRUE(ads->canShowInterstitial());
    // An ad is loaded again, but the counter holds it back: it goes 2, 3, 4 without one, and the
    // next transition shows the ad and returns to 1. That makes one ad in every four transitions.
    for (int expected : {2, 3, 4}) {
        // Cleared each time, so that a zero afterwards proves that this transition asked for no
        // ad.
        ads->Switching = 0;
        gm->NextStage_Trophy();
        EXPECT_EQ(data->AD_Counter, expected);
        EXPECT_EQ(ads->Switching, 0);
    }
    gm->NextStage_Trophy();
    EXPECT_EQ(data->AD_Counter, 1);
    EXPECT_EQ(ads->Switching, 1);
}

TEST_F(StageFlow, QuitFromThePauseMenu) {
    load();
    ads->InitializeAds();
    h.step(3);
    gm->PauseGame();
    gm->ExittoMainMenu();  // an ad is due: the time scale waits for it
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(ads->Switching, 2);
    EXPECT_EQ(data->AD_Counter, 1);
    // The scene does not change while the ad is up; the quit waits for it.
    h.step();
    EXPECT_EQ(h.scene()->name(), "Stage_1");

    // The second press finds the counter at 1, so no ad is due: the time scale returns at once and
    // the menu loads on the next frame.
    gm->ExittoMainMenu();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(data->AD_Counter, 2);
    h.step();
    EXPECT_EQ(h.scene()->name(), "Menu");
}

// The first transition of a process has an ad due; with none loaded (no fill, offline, or the
// ads not started) the press goes through at once rather than doing nothing.
TEST_F(StageFlow, ADueAdThatIsNotThereLosesNoPress) {
    load();
    gm->PauseGame();
    // The ads were never initialized here, so an ad is due but none can be shown.
    ASSERT_EQ(data->AD_Counter, 4);
    gm->ExittoMainMenu();
    // The counter restarts as if the ad had been shown, so the next transitions are not held up by
    // it either.
    EXPECT_EQ(data->AD_Counter, 1);
    EXPECT_EQ(ads->Switching, 0);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(StageFlow, SoundSwitchAndTheStoredMultiplier) {
    load({}, [](DataManager& d) { d.dataSetting.Volume = 5; });
    platform::SoundSource* music = sound("Music");
    platform::SoundSource* tic = sound("GmTic");
    // The source's own 0.8 is scaled by the setting in tenths, which gives 0.4.
    EXPECT_FLOAT_EQ(music->volume(), 0.8f * 5 * 0.1f);
    EXPECT_FLOAT_EQ(tic->volume(), 0.5f);

    gm->SoundOnAndOff();
    EXPECT_EQ(gm->Sound_On_Off, 0);
    // The music is muted by the switch itself, while a click sound takes the switch into account
    // when it is played.
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(h.find("Ui/SoundOn"));
    EXPECT_TRUE(h.find("Ui/SoundOff"));
    gm->PauseGame();  // plays the tick with the switch off: its volume is now 0
                      // for good
    gm->ResumeGame();

    gm->SoundOnAndOff();
    EXPECT_EQ(gm->Sound_On_Off, 1);
    // The music is worked out again from its own 0.8, so it returns to 0.4 in full.
    EXPECT_FLOAT_EQ(music->volume(), 0.8f * 5 * 0.1f);
    EXPECT_TRUE(h.find("Ui/SoundOn"));
    gm->PauseGame();
    // The tick was multiplied in place by 0 when it played with the switch off, and 0 times any
    // later multiplier remains 0.
    EXPECT_EQ(tic->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound("GmTouch")->volume(), 0.0f);  // resumed while off
}

// The game keeps its menu texts in one table; rather than a second copy of it,
// each language is checked for what the layout relies on (every label set, the
// padding round the short words, the words both menus share, simplified and
// traditional Chinese apart in every text) and for a few texts quoted as the
// design gives them. English is also checked against the shipped interface.
TEST_F(StageFlow, LanguageTables) {
    const char* const labels[] = {"Ui/PauseQuit", "Ui/PauseRestart", "Ui/PauseResume",
                                  "Ui/ClearNext", "Ui/ClearQuit",    "Ui/ClearRestart",
                                  "Ui/ErrorMain", "Ui/ErrorSub",     "Ui/ErrorDescription",
                                  "Ui/ErrorGray"};
    auto padded = [](const std::string& word, int spaces) {
        return std::string(std::size_t(spaces), ' ') + word + std::string(std::size_t(spaces), ' ');
    };
    // A text of nothing but spaces gives an empty string; without that check substr would be
    // handed npos as its start and throw. For "  ab " first is 2 and the last letter is at 3, so
    // two characters are kept.
    auto trimmed = [](const std::string& s) {
        const std::size_t first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string()
                                          : s.substr(first, s.find_last_not_of(' ') - first + 1);
    };
    // A null howTo means that no how-to panel is expected to be shown.
    struct Case {
        int language;
        const char* font;
        const char* howTo;
    };
    const Case cases[] = {{1, "LatinFont", "HowTo/English"},
                          {2, "LatinFont", "HowTo/Korean"},
                          {3, "HanFont", "HowTo/Chinese"},
                          {4, "HanFont", nullptr},
                          {0, "SceneFont", nullptr}};
    std::map<int, std::vector<std::string>> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        h.loadSceneText(stageSceneText({}), "Stage_1");
        // Set between the load and the first frame, because the texts are filled in when the scene
        // starts.
        DataManager::Instance()->dataSetting.languageSetting = c.language;
        h.step();
        for (const char* label : labels) {
            // Stored in the order of labels, which the enum further down relies on.
            texts[c.language].push_back(text(label)->text());
            // Language 0 has no texts of its own, so its labels keep the placeholder; in the other
            // languages none may be left as it was.
            EXPECT_EQ(texts[c.language].back() == "scene", c.language == 0) << label;
        }
        EXPECT_EQ(text("Ui/ClearNext")->font(), c.font);
        EXPECT_EQ(text("Ui/PauseQuit")->font(), c.font);
        // The error panel keeps the scene's font in each language, unlike the pause and clear
        // menus.
        EXPECT_EQ(text("Ui/ErrorMain")->font(), "SceneFont");
        int panels = 0;
        for (const char* p : {"HowTo/English", "HowTo/Korean", "HowTo/Chinese"})
            panels += h.find(p) != nullptr;
        // Counting all three panels also catches a second one left open beside the right one.
        EXPECT_EQ(panels, c.howTo ? 1 : 0);
        if (c.howTo) {
            EXPECT_TRUE(h.find(c.howTo));
        }
    }
    // The order must match labels exactly, as these values index the collected texts.
    enum {
        PauseQuit,
        PauseRestart,
        PauseResume,
        ClearNext,
        ClearQuit,
        ClearRestart,
        ErrorMain,
        ErrorSub,
        ErrorDescription,
        ErrorGray
    };
    const auto& en = texts[1];
    const auto& ko = texts[2];
    const auto& zh = texts[3];
    const auto& tw = texts[4];
    EXPECT_EQ(en[PauseQuit], padded("QUIT", 4));
    // The clear menu pads the same word by one space more than the pause menu, so the two are not
    // equal as stored and are compared trimmed at the end.
    EXPECT_EQ(en[ClearQuit], padded("QUIT", 5));
    EXPECT_EQ(en[ClearRestart], padded("RETRY", 5));
    EXPECT_EQ(en[ErrorGray], "Touch anywhere to retry");
    EXPECT_EQ(ko[PauseQuit], padded("나가기", 3));
    EXPECT_EQ(ko[ClearQuit], ko[PauseQuit]);
    EXPECT_EQ(ko[ClearRestart], padded("재도전", 3));
    // Stripping a text and padding it again with one space gives the same text only if it had
    // exactly one on each side, which checks the layout without quoting the words.
    EXPECT_EQ(ko[PauseRestart], padded(trimmed(ko[PauseRestart]), 1));
    EXPECT_EQ(ko[PauseResume], padded(trimmed(ko[PauseResume]), 1));
    EXPECT_EQ(ko[ErrorGray], "빈곳을 터치하면 연결을 재시도 합니다");
    EXPECT_EQ(zh[PauseQuit], "返回菜单");
    EXPECT_EQ(tw[PauseQuit], "返回菜單");
    EXPECT_EQ(zh[ErrorGray], "点击空处以重新连接");
    EXPECT_EQ(tw[ErrorGray], "點擊空處以重新連接");
    for (const auto* chinese : {&zh, &tw}) {
        EXPECT_EQ((*chinese)[ClearQuit], (*chinese)[PauseQuit]);
        EXPECT_EQ((*chinese)[ClearRestart], (*chinese)[PauseRestart]);
        for (const std::string& t : *chinese) EXPECT_EQ(trimmed(t), t) << "no padding";
    }
    // Compares the languages label by label, so a row copied from one language into another is
    // caught and named.
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_NE(zh[i], tw[i]) << labels[i];
        EXPECT_NE(ko[i], en[i]) << labels[i];
        EXPECT_NE(zh[i], ko[i]) << labels[i];
    }
    EXPECT_EQ(trimmed(en[PauseQuit]), trimmed(en[ClearQuit]));
}

}  // namespace
}  // namespace stage_run_test
