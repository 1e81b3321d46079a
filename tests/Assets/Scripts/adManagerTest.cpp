#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HideBanner.h"
#include "StageRunScene.h"
#include "TestAd.h"
#include "platform/services/Advertising.h"
#include "platform/services/BannerAd.h"

namespace stage_run_test {
namespace {

// The player stays signed out: no first load, so no menu update starts the ads beside the
// test's own start.
platform::LocalServicesSettings failingFirst(int requests) {
    platform::LocalServicesSettings settings;
    settings.adLoadFailuresFirst = requests;
    settings.failures.signIn = true;
    return settings;
}

// A stage with the ad manager started as the menu starts it, on services whose first
// interstitial requests fail as the test says.
class AdStage : public ::testing::Test {
public:
    // The services get their failures when the harness is constructed, before a test body runs.
    // That is why the derived fixtures hand their number up through this constructor.
    explicit AdStage(int failingRequests = 0) : h({}, failingFirst(failingRequests)) {}

    void load() {
        ASSERT_TRUE(h.loadSceneText(stageSceneText({}), "Stage_1")) << h.lastError();
        h.step();
        ads = adManager::_instance();
        gm = h.component<GameManager>("GameManager");
        line = h.component<StartLine>("StartZone");
        data = DataManager::Instance();
        ASSERT_TRUE(ads && gm && line && data);
    }
    void startAds() {
        ads->InitializeAds();
        // Three frames are enough for the service to get ready and for the first interstitial to
        // be loaded.
        h.step(3);
    }
    int count(const std::string& text) const { return h.logCount(text); }
    // Closes the card as a player does: waits out its countdown and touches its close button.
    void closeCard() {
        platform::Advertising* service = h.engine().service<platform::Advertising>();
        ASSERT_TRUE(service->screen().cardShown);
        // The countdown goes on at time scale 0 as well, which the tests that close a card during
        // a pause rely on.
        h.stepSeconds(3.1);
        // The close button's place is asked for after the countdown, and the touch goes to its
        // centre, so the helper does not depend on the card's layout.
        const platform::ScreenBox close = service->screen().card.closeBox;
        h.touchDown(9, {close.x + close.width / 2, close.y + close.height / 2});
        h.step();
        h.touchUp(9, {close.x + close.width / 2, close.y + close.height / 2});
        ASSERT_FALSE(service->screen().cardShown);
    }
    float timeScale() { return h.engine().time().timeScale(); }

    support::Harness h;
    adManager* ads = nullptr;
    GameManager* gm = nullptr;
    StartLine* line = nullptr;
    DataManager* data = nullptr;
};

TEST_F(AdStage, TheBannerShowsOnceLoadedAndFollowsShowAndHide) {
    load();
    ads->ShowBannerAD();  // none made yet
    EXPECT_FALSE(ads->isBannerShown());
    ads->MakeBannerAd();
    EXPECT_FALSE(ads->isBannerShown()) << "shown before its ad arrived";
    h.step();
    EXPECT_TRUE(ads->isBannerShown());
    ads->HideBannerAd();
    EXPECT_FALSE(ads->isBannerShown());
    ads->ShowBannerAD();
    EXPECT_TRUE(ads->isBannerShown());
    // The address is kept for comparison: a second MakeBannerAd has to load into this view rather
    // than build another.
    platform::BannerAd* banner = ads->_bannerView.get();
    ads->MakeBannerAd();  // a fresh ad into the same banner
    h.step();
    EXPECT_EQ(ads->_bannerView.get(), banner);
    EXPECT_TRUE(ads->isBannerShown());
    ads->CreateBannerView();  // a new banner replaces the old one, without an ad yet
    EXPECT_FALSE(ads->isBannerShown());
    EXPECT_EQ(h.engine().service<platform::Advertising>()->screen().banners.size(), 0u);

    ads->MakeBannerAd();
    h.step();
    h.find("GameManager")->addComponent<HideBanner>().hideBanner();
    EXPECT_FALSE(ads->isBannerShown());
}

TEST_F(AdStage, NothingLoadedShowsNothingAndKeepsTheCallersAction) {
    load();
    h.step(20);  // the launch's sign-in and first load, which log their steps
    const std::size_t lines = h.logLines().size();
    // 2 asks for the main menu, so an action carried out without an ad would show as a changed
    // scene or a cleared Switching.
    ads->Switching = 2;
    ads->ShowInterstitialAd();
    h.step(5);
    EXPECT_EQ(h.logLines().size(), lines);
    EXPECT_EQ(ads->Switching, 2);
    EXPECT_EQ(h.scene()->name(), "Stage_1");
}

TEST_F(AdStage, AStartWhileALoadIsOnItsWayAsksOnce) {
    load();
    // The service readies itself before it answers the load: its completion finds the load
    // still on its way.
    ads->InitializeAds();
    // Asks while the start's own load may still be pending. The two requests together must end in
    // a single success line.
    ads->LoadInterstitialAd();
    h.step(4);
    EXPECT_EQ(count("Interstitial ad loaded successfully."), 1);
    EXPECT_TRUE(ads->canShowInterstitial());
}

// One series of loads: how many requests fail from the first on, the waits expected between
// answers, and whether an interstitial is held at the end. There is one more answer than there are
// waits, since the first request is not preceded by one.
struct Backoff {
    int failingRequests;
    std::vector<double> retryDelays;  // between one failed answer and the next answer
    bool heldAtEnd;
};

class AdRetries : public AdStage, public ::testing::WithParamInterface<Backoff> {
protected:
    AdRetries() : AdStage(GetParam().failingRequests) {}
};

// Each failed load waits 2 to the power of the failures so far on the scaled clock, up to five
// retries; then the series ends with the error line and no further request.
TEST_P(AdRetries, FailedLoadsAreRetriedWithDoublingDelays) {
    load();
    ads->InitializeAds();
    std::vector<double> answers;
    int seen = 0;
    // 100 s at 30 frames a second, enough for the longest series, which waits 2 + 4 + 8 + 16 + 32
    // = 62 s.
    for (int frame = 0; frame < 30 * 100; ++frame) {
        h.step();
        const int now =
            count("the interstitial did not load") + count("Interstitial ad loaded successfully.");
        // Failures and successes are counted together, so a rise in the sum marks an answer of
        // either kind, stamped with the game clock.
        if (now > seen) answers.push_back(h.engine().time().time());
        seen = now;
    }
    const std::vector<double>& delays = GetParam().retryDelays;
    ASSERT_EQ(answers.size(), delays.size() + 1);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const double waited = answers[i + 1] - answers[i];
        EXPECT_GE(waited, delays[i]) << "retry " << i + 1;
        // An answer may come up to 0.1 s, or three frames, late, as the request itself takes
        // frames to be answered.
        EXPECT_LE(waited, delays[i] + 0.1) << "retry " << i + 1;
    }
    EXPECT_EQ(ads->canShowInterstitial(), GetParam().heldAtEnd);
    // The count is back at 0 both after a success and after giving up, so a later load starts a
    // new series with the short waits.
    EXPECT_EQ(ads->failedLoadsInARow(), 0);
    EXPECT_FALSE(ads->isLoadingInterstitial());
    EXPECT_EQ(count("Interstitial ad failed to load after 5 attempts. Stopping retries."),
              GetParam().heldAtEnd ? 0 : 1);
}

// With 1 failure the first retry succeeds after 2 s. With 6, the first request and all five
// retries fail; a seventh would succeed, so holding nothing shows that none was answered. 7 must
// look the same as 6.
INSTANTIATE_TEST_SUITE_P(Series, AdRetries,
                         ::testing::Values(Backoff{1, {2}, true},
                                           Backoff{6, {2, 4, 8, 16, 32}, false},
                                           Backoff{7, {2, 4, 8, 16, 32}, false}),
                         [](const ::testing::TestParamInfo<Backoff>& info) {
                             return "FirstFailing" + std::to_string(info.param.failingRequests);
                         });

class AdRetriesPaused : public AdStage {
protected:
    AdRetriesPaused() : AdStage(1) {}
};

TEST_F(AdRetriesPaused, NoRetryWhileTheGameIsPaused) {
    load();
    ads->InitializeAds();
    h.step(3);
    ASSERT_EQ(count("the interstitial did not load"), 1);
    h.engine().time().setTimeScale(0.0f);
    // Far longer than the 2 s of the first retry, but on a stopped clock none of it counts.
    h.stepSeconds(10);
    EXPECT_FALSE(ads->canShowInterstitial());
    h.engine().time().setTimeScale(1.0f);
    // Only now does the wait run down, with 0.1 s to spare for the answer.
    h.stepSeconds(2.1);
    EXPECT_TRUE(ads->canShowInterstitial());
}

// What the player pressed before the ad comes once it is closed, 0.1 s of real time later.
TEST_F(AdStage, NextStageAfterTheAd) {
    load();
    startAds();
    // At 4 a press for the next stage or the menu brings an ad, whereas a stage reset needs 7.
    data->AD_Counter = 4;
    gm->NextStageButton();
    ASSERT_EQ(gm->SceneNumberForAD, "Stage_2");
    EXPECT_EQ(ads->Switching, 1);
    h.step();
    closeCard();
    EXPECT_TRUE(h.logContains("광고 닫기"));
    // Covers the 0.1 s between the closing of the card and the action.
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logContains("다음 스테이지 호출"));
    EXPECT_TRUE(h.logContains("Interstitial ad closed."));
    EXPECT_EQ(ads->Switching, 0);
    EXPECT_EQ(h.scene()->name(), "Stage_2");
    h.step(3);
    EXPECT_TRUE(ads->canShowInterstitial()) << "a fresh interstitial replaces the shown one";
}

TEST_F(AdStage, MenuFromThePauseMenuAfterTheAd) {
    load();
    startAds();
    gm->PauseGame();
    // The game is paused here, so the action after the ad can only come because its delay runs on
    // real time; going to the menu then sets the scale back to 1.
    ASSERT_EQ(timeScale(), 0.0f);
    data->AD_Counter = 4;
    gm->ExittoMainMenu();
    EXPECT_EQ(ads->Switching, 2);
    EXPECT_FALSE(ads->isBannerShown());
    h.step();
    closeCard();
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logContains("메인메뉴 호출"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(ads->Switching, 0);
}

TEST_F(AdStage, StageResetAfterTheAd) {
    load();
    startAds();
    data->AD_Counter = 7;
    line->Timer = 12.0f;
    // Stopped time again, which the reset after the ad has to undo.
    h.engine().time().setTimeScale(0.0f);
    line->ResetGame();
    EXPECT_EQ(ads->Switching, 3);
    h.step();
    EXPECT_EQ(line->Timer, 12.0f) << "the reset waits for the ad";
    closeCard();
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logContains("리셋리콜 호출"));
    EXPECT_TRUE(h.logContains("광고 후 리셋 호출"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(line->Timer, line->StartTimer);
    EXPECT_EQ(ads->Switching, 0);
}

TEST_F(AdStage, NoActionNamedOnlyWarns) {
    load();
    startAds();
    // No button was pressed, so closing the card finds no action: it logs a warning and the scene
    // stays.
    ads->Switching = 0;
    ads->ShowInterstitialAd();
    h.step();
    closeCard();
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logContains("No action defined for ad closed."));
    EXPECT_EQ(h.scene()->name(), "Stage_1");
    EXPECT_EQ(ads->Switching, 0);
}

TEST_F(AdStage, TheCardsTouchesNeverReachTheStage) {
    load();
    startAds();
    ads->Switching = 0;
    ads->ShowInterstitialAd();
    h.step();
    // The pause button's place: a press there while the card is up pauses nothing.
    h.touchDown(3, {40, 1040});
    h.step();
    h.touchUp(3, {40, 1040});
    h.step();
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_TRUE(h.engine().input().touches().empty());
}

// A retry left from an earlier failed series must not meet a shown card: the load it would
// start replaced the shown ad, the card vanished without its closed event and the press or the
// death before it came to nothing.
struct AfterTheAd {
    const char* name;
    std::function<void(AdStage&)> due;         // makes an interstitial due and shows it
    std::function<void(AdStage&)> expectDone;  // what the closed ad must have brought
};

void PrintTo(const AfterTheAd& row, std::ostream* os) {
    *os << row.name;
}

class StaleRetry : public AdStage, public ::testing::WithParamInterface<AfterTheAd> {
protected:
    StaleRetry() : AdStage(2) {}
};

TEST_P(StaleRetry, ASuccessfulLoadCancelsTheRetryAndTheShownAdStays) {
    load();
    startAds();
    h.stepSeconds(2.1);  // the first retry fails too; the next waits 4 s
    ASSERT_EQ(count("the interstitial did not load"), 2);
    ads->InitializeAds();  // a return to the menu starts the ads again
    h.step(3);
    ASSERT_TRUE(ads->canShowInterstitial());
    GetParam().due(*this);
    platform::Advertising* service = h.engine().service<platform::Advertising>();
    ASSERT_TRUE(service->screen().cardShown);
    h.stepSeconds(5);  // past the old retry's time
    ASSERT_TRUE(service->screen().cardShown) << "the card went without its closed event";
    ads->LoadInterstitialAd();  // a load asked for while the card shows keeps the card
    h.step();
    ASSERT_TRUE(service->screen().cardShown);
    closeCard();
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logContains("Interstitial ad closed."));
    GetParam().expectDone(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, StaleRetry,
    ::testing::Values(AfterTheAd{"NextStage",
                                 [](AdStage& t) {
                                     t.data->AD_Counter = 4;
                                     t.gm->NextStageButton();
                                     t.h.step();
                                 },
                                 [](AdStage& t) { EXPECT_EQ(t.h.scene()->name(), "Stage_2"); }},
                      AfterTheAd{"ResetAfterADeath",
                                 [](AdStage& t) {
                                     t.data->AD_Counter = 7;
                                     t.h.component<PlayerControl>("MainBody")->Dead();
                                     t.h.stepSeconds(3.0);  // the death's wait before the reset
                                 },
                                 [](AdStage& t) {
                                     EXPECT_FALSE(t.gm->MenuChecker) << "the stage stays frozen";
                                     EXPECT_EQ(t.line->Timer, t.line->StartTimer);
                                 }}),
    [](const ::testing::TestParamInfo<AfterTheAd>& info) { return info.param.name; });

TEST(TestAdComponent, LogsWhatTheBannerAnswers) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(
        R"({"objects": [{"name": "Check", "components": [{"type": "TestAd",
            "bannerAdUnitId": "unit-test"}]}]})"));
    h.step(2);
    EXPECT_TRUE(h.logContains("Start End"));
    EXPECT_TRUE(h.logContains("the advertising service is initialised"));
    TestAd* test = h.component<TestAd>("Check");
    // Nothing has been shown yet, so there is no view to hide; the component logs this instead of
    // failing.
    test->HideBannerAd();
    EXPECT_TRUE(h.logContains("Attempted to hide a null banner view."));
    test->ShowBannerAd();
    h.step();
    EXPECT_TRUE(h.logContains("Loading banner ad."));
    EXPECT_TRUE(h.logContains("Banner view loaded an ad with response : house ad for unit-test"));
    EXPECT_TRUE(h.logContains("Ad Height: "));
    // Copied by value, so it keeps the screen as it was at this moment, before the banner is
    // hidden and destroyed below.
    const platform::AdScreen screen = h.engine().service<platform::Advertising>()->screen();
    ASSERT_EQ(screen.banners.size(), 1u);
    EXPECT_NE(screen.banners[0].label.find("Test ad"), std::string::npos)
        << "this device is the test device";
    test->HideBannerAd();
    EXPECT_TRUE(h.logContains("Banner ad hidden."));
    // Hiding keeps the view; only destroying it leaves _bannerView null.
    test->DestroyBannerAd();
    EXPECT_TRUE(h.logContains("Destroying banner view."));
    EXPECT_EQ(test->_bannerView, nullptr);

    platform::ServiceFailures noFill;
    noFill.noFill = true;
    // The failure is switched on after a successful load, so the next ShowBannerAd takes the
    // failing path within the same scene.
    h.services().setFailures(noFill);
    test->ShowBannerAd();
    h.step();
    EXPECT_TRUE(h.logContains("Banner view failed to load an ad with error : no fill"));
}

}  // namespace
}  // namespace stage_run_test
