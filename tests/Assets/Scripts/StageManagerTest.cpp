/*
 * Checks when a stage button opens, what it shows and which scene a press loads, and with them the
 * star counters and the bronze trophy. The star rule is tested first as a plain function of stage,
 * special count and stars, then against the buttons of the real menu scene. The remaining tests
 * use a menu fixture: they write stars and open stages into the saved record, return to the menu
 * so that the buttons take them up, and compare looks, texts and the current scene. The record
 * lasts between returns, so the table tests reset it before each case.
 */
#include <string>

#include "MenuScene.h"
#include "platform/scene/SceneLoader.h"

namespace menu_test {
namespace {

// Buttons are addressed by index as "Stages/B0", "Stages/B1" and so on; the index is the place in
// the list of buttons, not the stage number.
struct Buttons : Menu {
    // The look of button i: which of frame, left, middle and right are lit, and On/Off/Soon.
    struct Look {
        bool frame, left, middle, right;
        bool on, off, soon;
        // Compares all seven flags, so a single EXPECT_EQ covers the complete look of a button.
        bool operator==(const Look&) const = default;
    };
    Look look(int i) const {
        const std::string b = "Stages/B" + std::to_string(i) + "/";
        auto lit = [&](const char* part) {
            // Lit means an alpha of exactly 1. The hue is ignored here and checked separately
            // where it matters.
            const platform::Color c = image(b + part)->color();
            return c.a == 1.0f;
        };
        return {lit("Frame"),     lit("Left"),       lit("Middle"),     lit("Right"),
                active(b + "On"), active(b + "Off"), active(b + "Soon")};
    }
    static constexpr Look locked{false, false, false, false, false, true, false};
    // Presses button i and answers the scene that is current a frame later.
    std::string pressAndSee(int i) {
        // A locked button takes the press too and returns true, so the scene's name, not this
        // result, tells whether the press was refused.
        EXPECT_TRUE(press("Stages/B" + std::to_string(i)));
        h.step();
        return h.scene()->name();
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Buttons. Flags print as digits: a locked button reads "frame 0 stars 000 on 0 off 1 soon 0".
void PrintTo(const Buttons::Look& l, std::ostream* os) {
    *os << "frame " << l.frame << " stars " << l.left << l.middle << l.right << " on " << l.on
        << " off " << l.off << " soon " << l.soon;
}

TEST(StarRule, AStageAsksForItsShareOfTheStagesBeforeIt) {
    struct Case {
        int stage;
        int special;
        int needed;  // the fewest stars of the stages before that open it
    };
    // The rows fit 2.7 stars for each earlier stage plus the special count, rounded up. Stage 5
    // gives 4 * 2.7 = 10.8, so 11; stage 3 with -2 gives 5.4 - 2 = 3.4, so 4; stage 11 with -27
    // comes down to 0.
    const Case cases[] = {{1, 0, 0},   {2, 0, 3},   {3, 0, 6}, {5, 0, 11}, {10, 0, 25},
                          {11, 0, 27}, {26, 0, 68}, {2, 1, 4}, {3, -2, 4}, {11, -27, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(StageManager::enoughStars(c.stage, c.special, c.needed))
            << "stage " << c.stage << " special " << c.special;
        // Refusing one star fewer pins the threshold from below. Where 0 is enough there is no
        // smaller star count to try.
        if (c.needed > 0) {
            EXPECT_FALSE(StageManager::enoughStars(c.stage, c.special, c.needed - 1))
                << "stage " << c.stage << " special " << c.special;
        }
    }
}

// The shipped menu's buttons ask for two stars a stage with two to spare (docs/stages.md): a
// player averaging two stars opens every normal stage, and three stars short of that average
// keep it shut.
TEST(StarRule, TheShippedMenuOpensEachStageToAPlayerAveragingTwoStars) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Menu")) << h.lastError();
    int normal = 0;
    for (const auto& top : h.scene()->roots()) {
        for (StageManager* b : top->getComponentsInChildren<StageManager>(true)) {
            // The stage number comes from the button's label. std::stoi throws on a label without
            // a number, which GoogleTest reports as a failure of this test.
            const int n = std::stoi(b->stageText->text());
            // Trophy buttons are expected not to use the star rule, so they are left out of the
            // count and the checks below.
            if (b->TrophyMode2) {
                EXPECT_FALSE(b->AllowOrNot) << "trophy " << n;
                continue;
            }
            ++normal;
            EXPECT_TRUE(b->AllowOrNot) << "stage " << n;
            // For stage 10 this is 18 stars, which must open it, while 15 must not.
            const int twoStars = 2 * (n - 1);
            EXPECT_TRUE(StageManager::enoughStars(n, b->SpecialCount, twoStars)) << "stage " << n;
            if (n == 2) {
                // A clear of stage 1, whatever its stars.
                EXPECT_TRUE(StageManager::enoughStars(n, b->SpecialCount, 1));
                EXPECT_FALSE(StageManager::enoughStars(n, b->SpecialCount, 0));
            }
            // Stages 2 and 3 would be left with -1 and 1 stars by the subtraction, so the lower
            // bound starts at stage 4, with 3 stars.
            if (n >= 4) {
                EXPECT_FALSE(StageManager::enoughStars(n, b->SpecialCount, twoStars - 3))
                    << "stage " << n;
            }
        }
    }
    // Guards the loop: without the count, a menu in which no button was found would pass.
    EXPECT_EQ(normal, 24);
}

// Every stage button of the shipped menu leads to a stage this build ships: no button of either
// series is marked as still to come.
TEST(ShippedMenu, EveryStageButtonLeadsToAShippedStage) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Menu")) << h.lastError();
    int buttons = 0;
    for (const auto& top : h.scene()->roots()) {
        for (StageManager* b : top->getComponentsInChildren<StageManager>(true)) {
            ++buttons;
            // The button itself turns its number into a scene name, so both series are covered,
            // and the loader is only asked whether the scene exists.
            const std::string scene = b->sceneName(std::stoi(b->stageText->text()));
            EXPECT_TRUE(h.engine().sceneLoader().sceneExists(scene)) << scene;
        }
    }
    EXPECT_EQ(buttons, 30);
}

TEST_F(Buttons, ANewRecordOpensStageOneOnly) {
    launch();
    ASSERT_TRUE(press("Main/OpenStage"));
    // Open without stars: the frame is lit and On shows, while the three stars stay dark.
    EXPECT_EQ(look(0), (Look{true, false, false, false, true, false, false}));
    EXPECT_EQ(look(1), locked);
    // Stage 25 and trophy stage 7, past their series, are not in this build: locked, and saying
    // so.
    EXPECT_EQ(look(3), (Look{false, false, false, false, false, true, true}));
    EXPECT_EQ(look(4), (Look{false, false, false, false, false, true, true}));
    // Lighting takes the left star's hue and never changes the left star's own.
    const platform::Color frame = image("Stages/B0/Frame")->color();
    EXPECT_EQ(frame.r, unlitGold.r);
    EXPECT_EQ(frame.g, unlitGold.g);
    EXPECT_EQ(frame.b, unlitGold.b);
    EXPECT_EQ(image("Stages/B0/Left")->color().a, unlitGold.a);

    // The refused presses come first, because the last one leaves the menu and its buttons behind.
    EXPECT_EQ(pressAndSee(1), "Menu");
    EXPECT_EQ(pressAndSee(3), "Menu");
    EXPECT_EQ(pressAndSee(4), "Menu");
    // Refusing a press must be silent, so the log is checked before the press that does load a
    // stage.
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
    EXPECT_EQ(pressAndSee(0), "Stage_1");
}

TEST_F(Buttons, LightingFollowsTheStarRuleAndShowsTheStagesStars) {
    launch();
    // Buttons 2 and 3 are both stage 3, but the -1 lowers its need from 6 stars to 5. Button 4 is
    // stage 2 with false, which opens on the record alone, and the label "x" is no stage number
    // and stays locked.
    const std::vector<StageButton> stages = {{"1"},        {"2"},  {"3"}, {"3", true, -1},
                                             {"2", false}, {"25"}, {"x"}};
    struct Case {
        const char* what;
        int stars[3];    // stages 1 to 3
        bool opened[3];  // stageList entries of stages 2 to 4
        Look looks[7];
    };
    const Look dark = locked;
    const Look soon{false, false, false, false, false, true, true};
    // One star lights the middle, two light left and middle, and three light all.
    auto open = [](bool l, bool m, bool r) { return Look{true, l, m, r, true, false, false}; };
    const Case cases[] = {
        {"stage 1 with 2 stars",
         {2, 0, 0},
         {true, false, false},
         {open(true, true, false), dark, dark, dark, open(false, false, false), soon, dark}},
        {"stage 1 with 3 stars, stage 2 with 1",
         {3, 1, 0},
         {true, true, false},
         {open(true, true, true), open(false, true, false), dark, dark, open(false, true, false),
          soon, dark}},
        {"stages 1 and 2 with 3 and 2, stage 3 open",
         {3, 2, 0},
         {true, true, false},
         {open(true, true, true), open(true, true, false), dark, open(false, false, false),
          open(true, true, false), soon, dark}},
        {"six stars open stage 3; stage 25 is not shipped",
         {3, 3, 3},
         {true, true, true},
         {open(true, true, true), open(true, true, true), open(true, true, true),
          open(true, true, true), open(true, true, true), soon, dark}},
    };
    for (const Case& c : cases) {
        data->dataSetting = DataSetting();
        for (int s = 0; s < 3; ++s) {
            data->dataSetting.stageStarCount[s] = c.stars[s];
            // Both arrays count from 0, so entry s holds the stars of stage s + 1 and entry s + 1
            // the open flag of stage s + 2.
            data->dataSetting.stageList[s + 1] = c.opened[s];
        }
        returnToMenu(stages);
        // In the third case the total is 5, which is enough for button 3 but one short for button
        // 2, although both show the same stage.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(look(i), c.looks[i]) << c.what << ", button " << i;
    }
    // Open and with stars enough, a stage that is not shipped still loads nothing.
    data->dataSetting.stageList[24] = true;
    EXPECT_EQ(pressAndSee(5), "Menu");
    // Stage 2 is open in the record but short of stars: its lock shows, and refuses the press.
    data->dataSetting = DataSetting();
    // Two stars fall short of the 2.7 that stage 2 asks for, so the open flag in the record is not
    // enough.
    data->dataSetting.stageStarCount[0] = 2;
    data->dataSetting.stageList[1] = true;
    returnToMenu(stages);
    ASSERT_EQ(look(1), dark);
    EXPECT_EQ(pressAndSee(6), "Menu");
    EXPECT_EQ(pressAndSee(1), "Menu");
}

TEST_F(Buttons, StarCountersAndTheBronzeTrophyFollowTheTotal) {
    launch();
    struct Case {
        int stars;
        const char* upTo25;
        const char* upTo50;
        bool bronze;
    };
    // The two counters stop at 25 and 50, and with no stars they keep the scene's own text. 44 and
    // 45 sit on either side of the trophy's threshold.
    const Case cases[] = {{0, "scene25", "scene50", false},
                          {30, "25", "30", false},
                          {44, "25", "44", false},
                          {45, "25", "45", true},
                          {60, "25", "50", true}};
    for (const Case& c : cases) {
        data->dataSetting = DataSetting();
        // Spreads the total over the stages, three at a time: 44 stars become fourteen stages with
        // 3 and one with 2.
        for (int left = c.stars, i = 0; left > 0; left -= 3, ++i)
            data->dataSetting.stageStarCount[i] = std::min(left, 3);
        // Set after the record was replaced, which would have dropped it; the warning expected
        // below is the text for code 1.
        data->dataSetting.languageSetting = 1;
        returnToMenu();
        const std::string what = std::to_string(c.stars) + " stars";
        EXPECT_EQ(data->totalStars, c.stars) << what;
        EXPECT_EQ(text("Counts/Stars")->text(), std::to_string(c.stars)) << what;
        EXPECT_EQ(text("Counts/Upto25")->text(), c.upTo25) << what;
        EXPECT_EQ(text("Counts/Upto50")->text(), c.upTo50) << what;
        EXPECT_EQ(active("Bronze/Star"), !c.bronze) << what;
        EXPECT_EQ(active("Bronze/Num"), !c.bronze) << what;
        const platform::Color trophy = image("Bronze/Trophy")->color();
        // The earned trophy is drawn fully opaque with red and green at 1; below 45 stars at least
        // one of these must differ.
        EXPECT_EQ(trophy.a == 1.0f && trophy.r == 1.0f && trophy.g == 1.0f, c.bronze) << what;
        platform::UiText* name = text("Bronze/UserName");
        EXPECT_EQ(name->text(), c.bronze ? "Player" : "") << what;
        EXPECT_EQ(name->color().a, c.bronze ? 1.0f : 0.0f) << what;
        EXPECT_EQ(name->color().r, 0.9f) << what;

        // The trophy button opens the panel from 45 stars on, and warns below.
        text("Trophy/Warning")->setText("?");
        ASSERT_TRUE(press("Stages/Trophies")) << what;
        EXPECT_EQ(active("Trophy/Panel"), c.bronze) << what;
        EXPECT_EQ(active("Trophy/Block"), c.bronze) << what;
        // The "?" put in before the press must survive when the panel opens, which shows that no
        // warning was written.
        EXPECT_EQ(text("Trophy/Warning")->text(),
                  c.bronze ? "?" : "Need to collect at least 45 stars")
            << what;
    }
}

TEST_F(Buttons, TrophyWarningsSpeakTheLanguageAndTheCloseButtonCloses) {
    launch();
    ASSERT_TRUE(press("Main/OpenStage"));
    struct Case {
        int code;
        const char* font;
        const char* needStars;
        const char* comingSoon;
    };
    // Code 0 has no text of its own, so the press must leave both the placeholder and the scene's
    // font alone.
    const Case cases[] = {
        {1, "LatinFont", "Need to collect at least 45 stars", "Stay tuned for our next update!"},
        {2, "LatinFont", "최소한 45개의 별을 모아야 합니다", "다음 업데이트를 기대해주세요!"},
        {3, "HanFont", "至少需要收集45颗星星", "敬请期待下一次更新!"},
        {4, "HanFont", "至少需要收集45顆星星", "敬請期待下一次更新!"},
        {0, "SceneFont", "?", "?"},
    };
    platform::UiText* warning = text("Trophy/Warning");
    for (const Case& c : cases) {
        // Changed without returning to the menu, so the language has to be looked up at the time
        // of the press.
        data->dataSetting.languageSetting = c.code;
        warning->setText("?");
        warning->setFont("SceneFont");
        ASSERT_TRUE(press("Stages/Trophies"));
        EXPECT_EQ(warning->text(), c.needStars) << c.code;
        EXPECT_EQ(warning->font(), c.font) << c.code;
        // Text and font are put back between the presses, so the second one cannot pass on what
        // the first one left.
        warning->setText("?");
        warning->setFont("SceneFont");
        ASSERT_TRUE(press("Stages/Soon"));
        EXPECT_EQ(warning->text(), c.comingSoon) << c.code;
        EXPECT_EQ(warning->font(), c.font) << c.code;
        EXPECT_FALSE(active("Trophy/Panel"));
    }
    // Written straight into the running total and not into the record, because the press goes by
    // this total; returning to the menu would count the stars anew.
    data->totalStars = 45;
    ASSERT_TRUE(press("Stages/Trophies"));
    ASSERT_TRUE(active("Trophy/Panel"));
    // Called on the manager directly; the panel and the block behind the trophy button have to go
    // together.
    part<MenuManager>("MenuManager")->CloseBronze();
    EXPECT_FALSE(active("Trophy/Panel"));
    EXPECT_FALSE(active("Trophy/Block"));
}

}  // namespace
}  // namespace menu_test
