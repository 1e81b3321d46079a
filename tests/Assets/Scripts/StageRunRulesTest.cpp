#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "StageRunScene.h"
#include "platform/app/Random.h"

namespace stage_run_test {
namespace {

struct StageRules : StageRun {
    platform::UiText* text(const char* name) const { return h.component<platform::UiText>(name); }
    void runFrom(float remaining) {
        line->Timer = remaining;
        line->GameStart = true;
        h.step();
    }
};

// The run timer counts scaled time: it stands still while the pause menu holds
// the time.
TEST_F(StageRules, TheRunTimerStandsStillWhilePaused) {
    load();
    leaveStart();
    ASSERT_TRUE(line->GameStart);
    gm->PauseGame();
    const float held = line->Timer;
    const std::string shown = timerText->text();
    h.step(15);
    EXPECT_EQ(line->Timer, held);
    EXPECT_EQ(timerText->text(), shown);
    gm->ResumeGame();
    h.step(3);
    EXPECT_NEAR(held - line->Timer, 3.0f / 30.0f, 1e-4f);
}

// The red band's warning is an effect sound like the others: the stage's sound
// switch mutes it.
TEST_F(StageRules, RedBandWarningTakesTheSoundSwitch) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        load({.startTimer = 100.0f});
        if (!soundOn) gm->SoundOnAndOff();
        platform::SoundSource* warning = sound("TimerWarning");
        const float before = warning->volume();
        runFrom(10.0f);
        EXPECT_TRUE(warning->isPlaying());
        EXPECT_EQ(warning->volume(), soundOn ? before : 0.0f);
    }
}

// The timer text shakes about its home by a jitter and a wobble whose size g
// grows from 2 at the start of the red band to 4 at zero.
TEST_F(StageRules, RedBandShakeGrowsTowardsZero) {
    load({.startTimer = 100.0f});  // red from 15 s left
    const platform::Vec2 home = h.component<platform::UiRect>("Ui/Timer")->offset();
    for (float remaining : {15.0f + 1.0f / 30.0f, 7.5f, 0.5f}) {
        SCOPED_TRACE(remaining);
        platform::Random draws = h.engine().random();
        runFrom(remaining);
        const float k = draws.range(0.8f, 1.2f);
        const float r = draws.range(-1.0f, 1.0f);
        const float g = (2.0f - std::clamp(line->Timer / 15.0f, 0.0f, 1.0f)) * 2.0f;
        const float t = float(h.engine().time().time());
        const float jx = draws.range(-0.5f, 0.5f);
        const float jy = draws.range(-0.5f, 0.5f);
        const platform::Vec2 at = h.component<platform::UiRect>("Ui/Timer")->offset();
        EXPECT_NEAR(at.x, home.x + jx + k * (r + std::sin(21.0f * t)) * g, 1e-4f);
        EXPECT_NEAR(at.y, home.y + jy + k * (r + std::cos(21.0f * 1.2f * t)) * g, 1e-4f);
    }
}

// The next-stage button at the last released stage (24) and past it thanks the
// player whether or not the star rule passes; below it a failed rule asks for
// more stars.
TEST_F(StageRules, StarRuleAtOrPastTheLastReleasedStage) {
    struct Case {
        int stage;
        bool enoughStars;
        const char* scene;  // the stage it goes on to, or null for the message
        bool thanks;
    };
    const Case cases[] = {{23, true, "Stage_24", false},
                          {23, false, nullptr, false},
                          {24, true, nullptr, true},
                          {24, false, nullptr, true},
                          {25, false, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " " << c.enoughStars);
        load({.stageNumber = c.stage, .notAllow = true});
        data->AD_Counter = 1;
        data->dataSetting.stageStarCount.assign(30, 0);
        const int needed = (27 * c.stage + 9) / 10;
        for (int i = 0, s = c.enoughStars ? needed : needed - 1; s > 0; ++i, s -= 3)
            data->dataSetting.stageStarCount[std::size_t(i)] = std::min(3, s);
        gm->NextStageButton();
        EXPECT_EQ(gm->SceneNumberForAD, c.scene ? c.scene : "");
        EXPECT_EQ(data->AD_Counter, c.scene ? 2 : 1);
        if (!c.scene) {
            EXPECT_EQ(text("Ui/Alarm")->text(),
                      c.thanks ? "Thank you for playing! Please wait for next update!!"
                               : "You need more stars to unlock the next stage!");
        }
    }
}

// A reset stops the propeller's own body as well as the character's.
TEST_F(StageRules, ResetStopsThePropellerBody) {
    load();
    platform::SceneObject& propeller = h.scene()->createObject("Propeller");
    auto& spin = propeller.addComponent<platform::Body>();
    spin.setGravityScale(0.0f);
    line->PlayerPropellerBody = &spin;
    h.step();
    leaveStart();
    spin.setVelocity({3.0f, -2.0f});
    body->setVelocity({1.0f, 1.0f});
    line->ResetGame();
    EXPECT_EQ(spin.velocity(), platform::Vec2(0.0f, 0.0f));
    EXPECT_EQ(body->velocity(), platform::Vec2(0.0f, 0.0f));
}

// The English menu texts are the ones the stage's own interface is drawn with,
// so choosing English changes none of them; every other language replaces each
// of the ten, and only the six menu labels take the language's font.
TEST_F(StageRules, EnglishIsWhatTheShippedInterfaceShows) {
    for (int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(h.loadScene("Stage_1")) << h.lastError();
        DataManager::Instance()->dataSetting.languageSetting = language;
        GameManager& menus = *h.findComponent<GameManager>();
        const platform::Ref<platform::UiText>* labels[] = {
            &menus.Pause_QuitGame,  &menus.Pause_Restart,  &menus.Pause_Resume,
            &menus.Clear_NextStage, &menus.Clear_QuitGame, &menus.Clear_Restart,
            &menus.Error_Main,      &menus.Error_Sub,      &menus.Error_Description,
            &menus.Error_Gray_Text};
        std::vector<std::string> shipped, shippedFonts;
        for (const auto* label : labels) {
            ASSERT_TRUE(*label);
            shipped.push_back((*label)->text());
            shippedFonts.push_back((*label)->font());
        }
        h.step();
        for (std::size_t i = 0; i < std::size(labels); ++i) {
            SCOPED_TRACE(shipped[i]);
            const platform::UiText& label = **labels[i];
            if (language == 1)
                EXPECT_EQ(label.text(), shipped[i]);
            else
                EXPECT_NE(label.text(), shipped[i]);
            const std::string& font = language <= 2 ? menus.EnglishAndKorean : menus.Chinese;
            EXPECT_EQ(label.font(), i < 6 ? font : shippedFonts[i]);
        }
    }
}

}  // namespace
}  // namespace stage_run_test
