/*
 * Drives a stage's countdown through the harness: waiting in the start zone, running down through
 * the colour bands, ending in a time over and being reset, with or without an ad in between. A
 * test calls load() first, disturbs the state it cares about, steps frames of 1/30 s and reads the
 * result from the components. ResetGame is the hub: the time over ends in the same reset that a
 * retry asks for directly, and a due ad postpones it until ResetGameRecall.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ChildFinderForRock.h"
#include "LionEventCaller.h"
#include "LionMove.h"
#include "RockBreak.h"
#include "StageRunScene.h"
#include "WoodEventCaller.h"
#include "platform/physics/BoxCollider.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "speedUp.h"

namespace stage_run_test {
namespace {

using platform::Color;

struct StartLineRun : StageRun {
    platform::UiRect* timerRect() const { return h.component<platform::UiRect>("Ui/Timer"); }
    platform::Animator* timerAnimation() const {
        return h.component<platform::Animator>("Ui/Timer");
    }
    // Lets the run go on from a chosen remaining time.
    void runFrom(float remaining) {
        // Setting GameStart directly skips leaving the start zone. The step then takes one frame
        // off the value, so 30 is judged as about 29.97; a value chosen right at a band's limit
        // would fall into the next band.
        line->Timer = remaining;
        line->GameStart = true;
        h.step();
    }
};

// The names are those of the bands, not of the hues: gold is a pure green and silver a yellow.
const Color gold{0.0f, 1.0f, 0.0f, 0.8f};
const Color silver{1.0f, 1.0f, 0.0f, 0.8f};
const Color grey{0.84f, 0.84f, 0.84f, 0.8f};
const Color red{1.0f, 0.0f, 0.0f, 0.8f};

TEST_F(StartLineRun, TimerWaitsInTheStartZoneAndRunsOnceTheBodyLeaves) {
    load();
    EXPECT_EQ(timerText->text(), "60.00");
    EXPECT_FLOAT_EQ(timerAnimation()->speed(), 0.5f);
    h.step(10);
    EXPECT_FALSE(line->GameStart);
    EXPECT_EQ(line->Timer, 60.0f);

    leaveStart();  // the score panel was never shown (no animator): the run starts anyway
    ASSERT_TRUE(line->GameStart);
    // Read after leaveStart, which may already have used up some time, so the difference covers
    // exactly the three frames that follow: 3/30 = 0.1 s.
    const float before = line->Timer;
    h.step(3);
    EXPECT_NEAR(before - line->Timer, 3.0f / 30.0f, 1e-4);
    // The expected text is formatted from the timer's current value rather than written out, as
    // the time spent leaving the start zone is not fixed here.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.2f", double(line->Timer));
    EXPECT_EQ(timerText->text(), expected);
}

TEST_F(StartLineRun, BandsColourThePulseOncePerRun) {
    load({.startTimer = 100.0f, .gold = 40.0f, .silver = 20.0f});
    // With gold at 40 and silver at 20, a remaining 50 is gold, 30 silver, 17 grey and 10 red. The
    // cases share one run and go downwards as a real countdown does; since a band's look is
    // applied once per run, a repeated band would not repaint.
    struct Case {
        float remaining;
        Color colour;
        float speed;
    };
    // The normal band leaves the pulse at the silver speed.
    const std::vector<Case> cases = {
        {50, gold, 0.5f}, {30, silver, 1.0f}, {17, grey, 1.0f}, {10, red, 2.0f}};
    for (const Case& c : cases) {
        runFrom(c.remaining);
        EXPECT_EQ(timerText->color(), c.colour) << c.remaining;
        EXPECT_FLOAT_EQ(timerAnimation()->speed(), c.speed) << c.remaining;
    }
    // Each band's look is applied once per run: a colour changed meanwhile is not repainted.
    timerText->setColor({0, 0, 1, 1});
    runFrom(50);
    EXPECT_EQ(timerText->color(), (Color{0, 0, 1, 1}));
}

TEST_F(StartLineRun, SilverAtOrBelowTheRedLimitGoesStraightToRed) {
    load({.startTimer = 100.0f, .gold = 40.0f, .silver = 10.0f});
    // Just above the silver limit of 10, so the run begins in the silver band although red is only
    // a few frames away.
    runFrom(10.2f);
    EXPECT_EQ(timerText->color(), silver);
    // About 20 frames lead from here to 9.5, crossing 10 on the way. The colour is checked after
    // each one, so even a single grey frame between silver and red fails the test.
    while (line->Timer > 9.5f) {
        h.step();
        EXPECT_NE(timerText->color(), grey) << line->Timer;
    }
    EXPECT_EQ(timerText->color(), red);
}

TEST_F(StartLineRun, RedBandWarningWaitsForTheMenuButTheShakeGoesOn) {
    load({.startTimer = 100.0f});
    platform::SoundSource* warning = sound("TimerWarning");
    // An open menu holds the warning sound back; the flag has to be set before the first red
    // frame, or the sound would already be playing.
    gm->MenuChecker = true;
    runFrom(10);
    EXPECT_FALSE(warning->isPlaying());
    const platform::Vec2 shaken = timerRect()->offset();
    EXPECT_NE(shaken, platform::Vec2(10, 20));
    // Bounded by jitter 0.5 + k (1.2) × (|r| + 1) × g (at most 4).
    EXPECT_LE(std::abs(shaken.x - 10.0f), 0.5f + 1.2f * 2.0f * 4.0f);
    h.step();
    // A new offset is drawn in the next frame too, so the shake goes on rather than being a single
    // displacement.
    EXPECT_NE(timerRect()->offset(), shaken);
    EXPECT_FALSE(warning->isPlaying());

    gm->MenuChecker = false;
    h.step();
    EXPECT_TRUE(warning->isPlaying());
}

// A stuck death that is already due wins over the time over: the time over waits while the
// stuck timer has reached its threshold.
TEST_F(StartLineRun, ADueStuckDeathKeepsTheTimeOverBack) {
    load();
    leaveStart();
    zone->setEnabled(false);  // hold the death itself back, so only the time over could act
    zone->isStuck = true;
    // Set to exactly the threshold: reaching it already counts as due, without having to exceed
    // it.
    zone->stuckTimer = zone->stuckTimeThreshold;
    // Less than one frame's 0.033 s, so the single step below is enough to use the time up.
    line->Timer = 0.01f;
    h.step();
    EXPECT_LE(line->Timer, 0.0f);
    EXPECT_FALSE(line->overTimerRunning());
    EXPECT_FALSE(sound("Lose")->isPlaying());
    zone->stuckTimer = 0.0f;  // no longer due: the time over follows
    h.step();
    EXPECT_TRUE(line->overTimerRunning());
}

TEST_F(StartLineRun, TimeOverAtExactlyZeroFreezesAndResetsLater) {
    load();
    leaveStart();
    const float dt = 1.0f / 30.0f;
    // Two frames' worth of time. The first step leaves one frame, 0.033, which shows as "0.03";
    // the second lands on exactly 0, the boundary at which the time over has to begin.
    line->Timer = 2.0f * dt;
    h.step();
    EXPECT_GT(line->Timer, 0.0f);
    EXPECT_EQ(timerText->text(), "0.03");
    h.step();
    ASSERT_EQ(line->Timer, 0.0f);
    EXPECT_EQ(timerText->text(), "0.00");
    EXPECT_TRUE(line->overTimerRunning());
    // The run still counts as started during the freeze; GameStart falls only with the reset that
    // follows.
    EXPECT_TRUE(line->GameStart);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(goal->MovePossible, 0);
    EXPECT_TRUE(gm->MenuChecker);
    EXPECT_TRUE(sound("Lose")->isPlaying());
    EXPECT_FALSE(h.component<platform::CircleCollider>("MainBody")->enabled());
    EXPECT_FALSE(h.component<platform::UiImage>("Ui/Pause")->enabled());
    EXPECT_FALSE(player->enabled());

    h.stepSeconds(3.2);
    EXPECT_TRUE(line->overTimerRunning());  // the text stays "0.00" and no second time over
    EXPECT_EQ(timerText->text(), "0.00");
    // The two waits bracket the reset: it has not come 3.2 s after the time over and has come by
    // 3.4 s, so the test does not depend on one exact frame.
    h.stepSeconds(0.2);
    EXPECT_FALSE(line->overTimerRunning());
    EXPECT_FALSE(line->GameStart);
    EXPECT_EQ(line->Timer, 60.0f);
    EXPECT_EQ(timerText->text(), "60.00");
    EXPECT_EQ(timerText->color(), gold);
    EXPECT_EQ(timerRect()->offset(), platform::Vec2(240, -108));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(goal->MovePossible, 1);
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_TRUE(player->enabled());
    // The counter starts at 4, so the reset after a time over counts towards the next ad just as a
    // pressed retry does.
    EXPECT_EQ(data->AD_Counter, 5);
}

// Builds a speed pad, rocks, a lion and wooden blocks beside the stage, moves all of it and the
// stage's own state away from the starting values, and calls ResetGame once. Most checks come
// before any further frame and so cover what the reset does at once; those after h.step(3) cover
// what needs frames to settle.
TEST_F(StartLineRun, ResetPutsTheStageBack) {
    load();
    platform::Scene& scene = *h.scene();
    auto& pad = scene.createObject("Pad").addComponent<speedUp>();
    pad.TriggerLightEffect();
    // The handle is copied before the reset so that the routine itself can be asked about
    // afterwards, whatever becomes of the pad's field.
    const platform::RoutineHandle boost = pad.lightEffectHandle;
    platform::SceneObject& rocks = scene.createObject("Rocks");
    line->childForRockScriptHere = &rocks.addComponent<ChildFinderForRock>();
    auto& rock = rocks.createChild("Rock").addComponent<RockBreak>();
    rock.collisionCount = 2;
    platform::SceneObject& lions = scene.createObject("Lions");
    line->lionObjectList = &lions.addComponent<LionEventCaller>();
    platform::SceneObject& lion = lions.createChild("Lion");
    auto& walker = lion.addComponent<LionMove>();
    walker.OriginalPosition = &lions.createChild("LionStart");
    // The marker stays at the origin, so moving the lion away makes its return visible as position
    // (0, 0, 0).
    lion.setPosition({4, 2, 0});
    platform::SceneObject& woods = scene.createObject("Woods");
    // Gives a block the state of a broken one by switching its hit box off. The box being on again
    // later is the sign that the reset reached that block.
    auto brokenWood = [](platform::SceneObject& block) -> platform::BoxCollider& {
        auto& hitBox = block.addComponent<platform::BoxCollider>();
        block.addComponent<WoodEventCaller>().hitBox = &hitBox;
        hitBox.setEnabled(false);
        return hitBox;
    };
    const platform::BoxCollider& woodA = brokenWood(woods.createChild("WoodA"));
    platform::SceneObject& hidden = woods.createChild("Hidden");
    const platform::BoxCollider& woodB = brokenWood(hidden.createChild("WoodB"));
    hidden.setActive(false);  // under an inactive object: keeps its state
    // Comes after the hidden branch, so it also shows that the inactive object does not end the
    // walk over the children.
    const platform::BoxCollider& woodC = brokenWood(woods.createChild("WoodC"));
    line->woodObjectList = {&woods};
    h.step();
    leaveStart();
    moveCharacter({7, 3});
    body->setVelocity({2, 1});
    h.scene()->findPath("Menus/Stop")->setActive(true);
    // Time stands still as in a pause, so the reset must do its work without scaled time passing
    // and set the scale back to 1.
    h.engine().time().setTimeScale(0.0f);
    goal->GameClear = true;
    goal->MovePossible = 0;
    h.component<platform::UiImage>("Ui/Star2")->setSprite("StarBlack");
    zone->isStuck = true;
    zone->stuckTimer = 0.1f;
    h.component<platform::CircleCollider>("MainBody/DeadZone")->setEnabled(false);
    gm->MenuChecker = true;

    pad.setEnabled(false);  // switched off mid-boost: the boost goes on until stopped
    ASSERT_TRUE(h.engine().routines().isRunning(boost));
    line->ResetGame();
    EXPECT_FALSE(h.engine().routines().isRunning(boost)) << "the speed pads' routines stop";
    EXPECT_EQ(h.find("Lions/Lion")->position(), platform::Vec3(0, 0, 0)) << "back at its marker";
    EXPECT_TRUE(woodA.enabled());
    EXPECT_FALSE(woodB.enabled());
    EXPECT_TRUE(woodC.enabled());
    EXPECT_EQ(rock.collisionCount, 2) << "the rocks come back after the reset has finished";
    // find passes over inactive objects, whereas scene()->findPath above returns them; finding
    // nothing here means that the menu is closed again.
    EXPECT_FALSE(h.find("Menus/Stop"));
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(goal->GameClear);
    EXPECT_EQ(goal->MovePossible, 1);
    EXPECT_EQ(h.component<platform::UiImage>("Ui/Star2")->sprite(), "Star");
    EXPECT_FALSE(line->GameStart);
    EXPECT_EQ(body->velocity(), platform::Vec2(0, 0));
    EXPECT_EQ(h.find("MainBody")->position().x, 0.0f);
    EXPECT_FALSE(zone->isStuck);
    EXPECT_EQ(zone->stuckTimer, 0.0f);
    EXPECT_TRUE(h.component<platform::CircleCollider>("MainBody/DeadZone")->enabled());
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_TRUE(player->enabled());
    h.step(3);
    EXPECT_FALSE(line->GameStart);  // back in the start zone: the timer waits again
    EXPECT_EQ(line->Timer, 60.0f);
    EXPECT_EQ(rock.collisionCount, 0);
}

// The reset rewinds the listed scene animations to the start of their state; one on an inactive
// object, one switched off and a lost entry are left alone.
TEST_F(StartLineRun, ResetRewindsTheListedAnimations) {
    load();
    platform::Scene& scene = *h.scene();
    auto animated = [&](const char* name) -> platform::Animator& {
        platform::SceneObject& o = scene.createObject(name);
        o.addComponent<platform::UiText>();  // what the pulse animates
        auto& a = o.addComponent<platform::Animator>();
        a.setController("TimerPulse");
        return a;
    };
    platform::Animator& running = animated("Running");
    platform::Animator& hidden = animated("Hidden");
    platform::Animator& off = animated("Off");
    platform::Animator& lost = animated("Lost");
    h.step();
    // The 0.4 is a mark for the checks below. The next step carries the animations beyond it, so 0
    // afterwards means rewound and more than 0.4 means untouched.
    for (platform::Animator* a : {&running, &hidden, &off, &lost}) a->play("Beat", 0, 0.4f);
    h.step();
    // Hidden and switched off only after the step above, as both must have moved past 0.4 first.
    hidden.object().setActive(false);
    off.setEnabled(false);
    line->animatorsToControl = {&running, &hidden, &off, &lost};
    // Destroyed after being listed, with a step to let it go, so the reset meets an entry whose
    // object no longer exists.
    scene.destroy(lost.object());
    h.step();

    line->ResetGame();
    EXPECT_EQ(running.currentState(0).name, "Beat");
    EXPECT_FLOAT_EQ(running.currentState(0).normalizedTime, 0.0f);
    EXPECT_GT(off.currentState(0).normalizedTime, 0.4f);
    EXPECT_GT(hidden.currentState(0).normalizedTime, 0.4f);
}

TEST_F(StartLineRun, FourthRetryFromTheStartingCounterAsksForAnAd) {
    load();
    ASSERT_EQ(data->AD_Counter, 4);
    // From 4 the counter goes to 5, 6 and 7 with an immediate reset each time. The timer is set to
    // 1 beforehand so that reading 60 proves the reset took place.
    for (int expected : {5, 6, 7}) {
        line->Timer = 1;
        line->ResetGame();
        EXPECT_EQ(data->AD_Counter, expected);
        EXPECT_EQ(line->Timer, 60.0f);
    }
    // An interstitial is ready: the reset waits for it to close.
    ads->InitializeAds();
    h.step(3);
    ASSERT_TRUE(ads->canShowInterstitial());
    line->Timer = 1;
    line->ResetGame();
    EXPECT_EQ(data->AD_Counter, 1);
    // 3 names the stage reset as the action to carry out once the ad is closed. The counter has
    // already gone back to 1, and the timer keeps its 1 until then.
    EXPECT_EQ(ads->Switching, 3);
    EXPECT_EQ(line->Timer, 1.0f);
    // Called directly in place of closing the ad, which keeps this test to the reset's own half of
    // the exchange.
    line->ResetGameRecall();
    EXPECT_TRUE(h.logContains("광고 후 리셋 호출"));
    EXPECT_EQ(line->Timer, 60.0f);
    EXPECT_EQ(data->AD_Counter, 1);  // the recall neither clicks nor counts
}

TEST_F(StartLineRun, DueAdWithNothingToShowStillResets) {
    load();
    // At 7 the next retry is due for an ad, but the ads were never started, so none is loaded. The
    // counter still goes back to 1, no action is left in Switching and the reset happens at once.
    data->AD_Counter = 7;
    leaveStart();
    line->Timer = 1;
    line->ResetGame();
    EXPECT_EQ(data->AD_Counter, 1);
    EXPECT_EQ(ads->Switching, 0);
    EXPECT_EQ(line->Timer, 60.0f);
    EXPECT_FALSE(line->GameStart);
}

TEST_F(StartLineRun, RetryBannerIsHidden) {
    load();
    ads->MakeBannerAd();
    // The banner shows only once its ad has arrived, which takes a frame.
    h.step();
    ASSERT_TRUE(ads->isBannerShown());
    line->ResetGame();
    EXPECT_FALSE(ads->isBannerShown());
}

}  // namespace
}  // namespace stage_run_test
