#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "LockShaking.h"
#include "RotationStopZone.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/InputScript.h"
#include "platform/ui/UiButton.h"
#include "support/Harness.h"

namespace {

std::optional<platform::InputScript> committedFlight(const char* stage) {
    std::string error;
    auto script =
        platform::InputScript::load(support::Harness::assetsDir().parent_path() / "tests" / "runs" /
                                        (std::string(stage) + ".input"),
                                    error);
    EXPECT_TRUE(script) << error;
    return script;
}

// Each of these flights takes every key and passes every gate on the way to the goal. A retry
// closes the gates again and holds them closed until their keys are flown through once more: the
// start line rewinds every gate's animation (the stage generator hands it each gate; the galleries
// list theirs by hand).
TEST(StageGates, TheRetryClosesEveryGateUntilItsKeyIsTakenAgain) {
    for (const char* scene : {"Stage_21", "Gallery_All", "Gallery_Rotation"}) {
        SCOPED_TRACE(scene);
        support::Harness h;
        ASSERT_TRUE(h.loadScene(scene)) << h.lastError();
        auto script = committedFlight(scene);
        ASSERT_TRUE(script);
        auto* goal = h.findComponent<Clear>();
        auto* start = h.findComponent<StartLine>();
        ASSERT_TRUE(goal && start);
        std::vector<platform::SceneObject*> gates;
        for (const auto& root : h.scene()->roots())
            for (LockShaking* lock : root->getComponentsInChildren<LockShaking>(true))
                gates.push_back(&lock->object());
        ASSERT_FALSE(gates.empty());
        auto bars = [](platform::SceneObject* gate) {
            return gate->findChild("Bars")->position().y;
        };
        h.step();
        std::vector<float> closed;
        for (auto* gate : gates) closed.push_back(bars(gate));

        for (int frame = 0; frame < 90 * 30 && !goal->GameClear; ++frame) h.step(1, *script);
        ASSERT_TRUE(goal->GameClear);
        for (std::size_t i = 0; i < gates.size(); ++i)
            EXPECT_FLOAT_EQ(bars(gates[i]), closed[i] + 4.2f) << gates[i]->path();

        start->ResetGame();
        h.step(30);
        for (std::size_t i = 0; i < gates.size(); ++i) {
            EXPECT_FLOAT_EQ(bars(gates[i]), closed[i]) << gates[i]->path();
            EXPECT_EQ(gates[i]->getComponent<platform::Animator>()->getFloat("playSpeed"), 0.0f);
        }
        if (std::string(scene) == "Stage_21") {
            // Flown through again, the first key raises its gate again, the second stays shut.
            h.find("StageRun/Character/MainBody")->setPosition({18, 2, 0});
            h.step(30);
            EXPECT_FLOAT_EQ(bars(gates[0]), closed[0] + 4.2f);
            EXPECT_FLOAT_EQ(bars(gates[1]), closed[1]);
        }
        EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
    }
}

// A gate opening under its key is heard in the frame it starts to rise, once, through the key's
// source at the volume setting; with the stage's sound switched off it opens in the same frame
// and is silent. A key flown through again while its gate is up makes no second sound.
TEST(StageGates, EachGateIsHeardAsItOpensUnlessTheSoundIsOff) {
    struct Row {
        const char* scene;
        bool soundOn;
    };
    for (const Row row : {Row{"Stage_21", true}, Row{"Stage_21", false}, Row{"Gallery_All", true},
                          Row{"Gallery_Rotation", true}, Row{"Gallery_Rotation", false}}) {
        SCOPED_TRACE(std::string(row.scene) + (row.soundOn ? " sound on" : " sound off"));
        support::Harness h;
        ASSERT_TRUE(h.loadScene(row.scene)) << h.lastError();
        auto script = committedFlight(row.scene);
        ASSERT_TRUE(script);
        auto* goal = h.findComponent<Clear>();
        ASSERT_TRUE(goal);
        struct Gate {
            platform::Animator* rise;
            platform::SoundSource* sound;
            int openedAt = -1, heardAt = -1, sounds = 0;
            float volume = -1.0f;
            bool playing = false;
        };
        std::vector<Gate> gates;
        for (const auto& root : h.scene()->roots())
            for (LockShaking* lock : root->getComponentsInChildren<LockShaking>(true))
                gates.push_back({lock->object().getComponent<platform::Animator>(),
                                 h.component<platform::SoundSource>(
                                     lock->object().parent()->findChild("Key")->path())});
        ASSERT_FALSE(gates.empty());
        h.step();
        if (!row.soundOn) h.findComponent<GameManager>()->SoundOnAndOff();
        auto watch = [&](int frame) {
            for (Gate& g : gates) {
                ASSERT_TRUE(g.rise && g.sound);
                if (g.openedAt < 0 && g.rise->getFloat("playSpeed") == 1.0f) g.openedAt = frame;
                const bool playing = g.sound->isPlaying();
                if (playing && !g.playing) {
                    ++g.sounds;
                    if (g.heardAt < 0) g.heardAt = frame, g.volume = g.sound->volume();
                }
                g.playing = playing;
            }
        };
        for (int frame = 1; frame < 90 * 30 && !goal->GameClear; ++frame) {
            h.step(1, *script);
            watch(frame);
        }
        ASSERT_TRUE(goal->GameClear);
        for (const Gate& g : gates) {
            SCOPED_TRACE(g.rise->object().path());
            EXPECT_GT(g.openedAt, 0);
            EXPECT_EQ(g.heardAt, g.openedAt);
            EXPECT_EQ(g.sounds, 1);
            EXPECT_FLOAT_EQ(g.volume, row.soundOn ? 0.8f : 0.0f);
        }
        if (std::string(row.scene) == "Stage_21" && row.soundOn) {
            // Back through the first key with its gate up: no second sound.
            h.find("StageRun/Character/MainBody")->setPosition({18, 2, 0});
            for (int frame = 0; frame < 30; ++frame) {
                h.step();
                watch(0);
            }
            EXPECT_EQ(gates[0].sounds, 1);
        }
        EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
    }
}

// Stage 22's flight climbs its tower past three spinning monsters, and each stands still while
// the character is inside its zone.
TEST(StageHaltZones, EachMonsterOfTheTowerHaltsWhileTheFlightPassesIt) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Stage_22")) << h.lastError();
    auto script = committedFlight("Stage_22");
    ASSERT_TRUE(script);
    auto* goal = h.findComponent<Clear>();
    ASSERT_TRUE(goal);
    const char* const monsters[] = {"Low", "Middle", "High"};
    bool halted[3] = {false, false, false};
    for (int frame = 0; frame < 90 * 30 && !goal->GameClear; ++frame) {
        h.step(1, *script);
        for (int i = 0; i < 3; ++i) {
            auto* spin = h.component<platform::Animator>(std::string("Objects/") + monsters[i]);
            auto* zone = h.component<RotationStopZone>(std::string("Objects/HaltZone") +
                                                       std::to_string(i + 1));
            halted[i] = halted[i] ||
                        (zone->insideObjectsCount == 1 && spin->getFloat("RotationSpeed") == 0.0f);
        }
    }
    ASSERT_TRUE(goal->GameClear);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(halted[i]) << monsters[i];
}

// A stage's result menu leads on through its own series: a normal stage asks for the stars the
// menu's button of the next stage asks for, a trophy stage leads to the next trophy stage, and
// the last trophy stage offers no next stage at all.
TEST(StageSeries, TheNextStageButtonLeadsThroughItsOwnSeries) {
    const char* const next = "StageRun/Interface/ResultMenu/Panel/NextStage";
    {
        support::Harness h;
        ASSERT_TRUE(h.loadScene("Stage_10")) << h.lastError();
        auto* gm = h.findComponent<GameManager>();
        ASSERT_TRUE(gm);
        EXPECT_TRUE(gm->NotAllow);
        // Stage 11 opens with 18 stars in stages 1 to 10: 10 × 2.7 + SpecialNumber = 18.
        EXPECT_FLOAT_EQ(10 * 2.7f + float(gm->SpecialNumber), 18.0f);
    }
    {
        support::Harness h;
        ASSERT_TRUE(h.loadScene("Trophy_1")) << h.lastError();
        auto* gm = h.findComponent<GameManager>();
        ASSERT_TRUE(gm && h.findComponent<Clear>()->TrophyMode);
        h.scene()->findPath("StageRun/Interface/ResultMenu")->setActive(true);
        auto* button = h.scene()->findPath(next)->getComponent<platform::UiButton>();
        ASSERT_TRUE(button && button->press());
        EXPECT_EQ(gm->SceneNumberForAD, "Trophy_2");
        EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
    }
    {
        support::Harness h;
        ASSERT_TRUE(h.loadScene("Trophy_6")) << h.lastError();
        EXPECT_FALSE(h.scene()->findPath(next)->activeSelf());
    }
}

// The first lessons' result menus are no way round the menu's locks: pressed with one star fewer
// than the menu asks for the next stage, the next-stage button says more stars are needed and
// stays; with the stars the menu asks, it leads on.
TEST(StageSeries, TheNextStageButtonAsksForTheStarsThatOpenTheNextStage) {
    struct Case {
        int stage;
        int starsNeeded;  // in the stages up to this one, for the next (docs/stages.md)
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 6}}) {
        for (const int stars : {c.starsNeeded - 1, c.starsNeeded}) {
            const std::string scene = "Stage_" + std::to_string(c.stage);
            SCOPED_TRACE(scene + " with " + std::to_string(stars) + " stars");
            support::Harness h;
            ASSERT_TRUE(h.loadScene(scene)) << h.lastError();
            auto* gm = h.findComponent<GameManager>();
            ASSERT_TRUE(gm && DataManager::Instance());
            std::vector<int>& record = DataManager::Instance()->dataSetting.stageStarCount;
            for (int i = 0, left = stars; i < c.stage; ++i, left -= 3)
                record[i] = std::clamp(left, 0, 3);
            h.scene()->findPath("StageRun/Interface/ResultMenu")->setActive(true);
            auto* button = h.scene()
                               ->findPath("StageRun/Interface/ResultMenu/Panel/NextStage")
                               ->getComponent<platform::UiButton>();
            ASSERT_TRUE(button && button->press());
            const bool opens = stars == c.starsNeeded;
            EXPECT_EQ(gm->SceneNumberForAD, opens ? "Stage_" + std::to_string(c.stage + 1) : "");
            EXPECT_EQ(h.scene()->findPath("StageRun/Interface/BlockLayer")->activeSelf(), !opens);
        }
    }
}

}  // namespace
