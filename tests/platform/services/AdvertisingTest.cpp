/*
 * Exercises the local ads service through a headless engine: full-screen cards, banners, touch
 * routing, failed loads and the ad inspector. Loads and ad events are answered at a later engine
 * frame, so a test makes a request, steps the harness, then examines the screen snapshot or the
 * recorded events. Showing, hiding and closing change the snapshot straight away, before their
 * events arrive. Tests that measure boxes set the screen size first, as boxes and presses are in
 * those pixels.
 */
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"

using namespace platform;

namespace {

class AdvertisingTest : public services_test::ServicesFixture {
protected:
    // Turns the callback into a return value by stepping frames until the answer comes. A failed
    // load gives null, and its reason is copied to `reason` when the caller passed one.
    std::unique_ptr<InterstitialAd> loadAd(std::string* reason = nullptr) {
        std::optional<bool> answered;
        std::unique_ptr<InterstitialAd> held;
        services_->ads().loadInterstitial("unit-i",
                                          [&](ServiceStatus s, std::unique_ptr<InterstitialAd> ad) {
                                              // Success and a non-null ad must go together, which
                                              // lets the tests judge a load by the pointer alone.
                                              EXPECT_EQ(s.ok(), ad != nullptr);
                                              if (reason) *reason = s.reason();
                                              held = std::move(ad);
                                              answered = true;
                                          });
        await(answered);
        return held;
    }

    // Records the ad's events in the order they arrive.
    void record(InterstitialAd& ad) {
        // The handlers capture the fixture, so an ad recorded here must not outlive it; the tests
        // hold theirs in local variables, which go first.
        ad.opened.add(nullptr, [this] { events_.push_back("opened"); });
        ad.impressionRecorded.add(nullptr, [this] { events_.push_back("impression"); });
        ad.paid.add(nullptr, [this](std::int64_t value, std::string currency) {
            events_.push_back("paid " + std::to_string(value) + " " + currency);
        });
        ad.clicked.add(nullptr, [this] { events_.push_back("clicked"); });
        ad.closed.add(nullptr, [this] { events_.push_back("closed"); });
        ad.failedToOpen.add(nullptr, [this](ServiceStatus s) {
            events_.push_back("failed to open: " + s.reason());
        });
    }

    // Presses one pixel inside the corner of the close box, read afresh from the snapshot. A true
    // result means the card took the press, not that it closed: during the countdown the press is
    // taken too and the card stays.
    void pressClose() {
        const AdScreen::Card card = services_->ads().screen().card;
        EXPECT_TRUE(services_->ads().press(card.closeBox.x + 1, card.closeBox.y + 1));
    }

    std::vector<std::string> events_;
};

TEST_F(AdvertisingTest, AShownInterstitialIsACardThePlayerClosesAfterItsCountdown) {
    services_->ads().setScreenSize(1920, 1080);
    std::unique_ptr<InterstitialAd> ad = loadAd();
    ASSERT_TRUE(ad);
    record(*ad);
    EXPECT_TRUE(ad->canShow());
    // The card goes up at once but its events wait for the next frame, so code after this call
    // runs before any handler.
    ad->show();
    EXPECT_TRUE(events_.empty()) << "an event ran inside show()";
    AdScreen screen = services_->ads().screen();
    ASSERT_TRUE(screen.cardShown);
    EXPECT_EQ(screen.card.box.width, 1920);
    EXPECT_EQ(screen.card.box.height, 1080);
    EXPECT_FALSE(screen.card.closeEnabled);
    EXPECT_FLOAT_EQ(screen.card.secondsUntilClose, 3.0f);
    EXPECT_NE(screen.card.label.find("house ad"), std::string::npos);
    EXPECT_FALSE(ad->canShow());  // once only
    harness_.step();
    EXPECT_EQ(events_, (std::vector<std::string>{"opened", "impression", "paid 0 USD"}));

    // A press on the card is a click; on the close button before the countdown, nothing.
    EXPECT_TRUE(services_->ads().press(960, 540));
    // The countdown lasts 3 s and a frame is 1/30 s. One frame has run since show(), so this
    // brings it to about 2.83 s, just short of enabling the close button.
    harness_.stepSeconds(2.8);
    EXPECT_GT(services_->ads().screen().card.secondsUntilClose, 0.0f);
    pressClose();
    harness_.step();
    EXPECT_TRUE(services_->ads().screen().cardShown);
    EXPECT_EQ(events_.back(), "clicked");

    // With the frame in between, about 2.87 s have gone; another 0.25 s makes about 3.12 s, past
    // the countdown.
    harness_.stepSeconds(0.25);
    EXPECT_TRUE(services_->ads().screen().card.closeEnabled);
    pressClose();
    EXPECT_FALSE(services_->ads().screen().cardShown);
    harness_.step();
    EXPECT_EQ(events_.back(), "closed");
    EXPECT_EQ(services_->ads().interstitialsShown(), 1);
    EXPECT_FALSE(services_->ads().press(960, 540));  // nothing left to take the press
}

TEST_F(AdvertisingTest, ThePlayersTouchesReachTheCard) {
    // Engine and ads service each keep a screen size; giving both the same one makes a touch
    // position and a card's box use the same pixels.
    harness_.setScreenSize(1280, 720);
    services_->ads().setScreenSize(1280, 720);
    std::unique_ptr<InterstitialAd> ad = loadAd();
    ASSERT_TRUE(ad);
    record(*ad);
    ad->show();
    harness_.stepSeconds(3.1);
    const ScreenBox close = services_->ads().screen().card.closeBox;
    harness_.touchDown(1, {close.x + close.width / 2, close.y + close.height / 2});
    harness_.step();
    EXPECT_FALSE(services_->ads().screen().cardShown);
    harness_.step();
    EXPECT_EQ(events_.back(), "closed");
}

// The game reads no finger an ad took: a held finger ends for it as cancelled when the card
// covers the screen, one that begins on the card never reaches it, not even once the card has
// gone, and the finger that closes the card is the card's.
TEST_F(AdvertisingTest, TheGameReadsNoFingerTheCardTakes) {
    harness_.setScreenSize(1280, 720);
    services_->ads().setScreenSize(1280, 720);
    // Lists the fingers the game can see, as id and phase, from touches(). The raw list in
    // screenTouches() also holds those an ad has taken.
    auto gameFingers = [this] {
        std::vector<std::string> seen;
        for (const Touch& t : harness_.engine().input().touches())
            seen.push_back(std::to_string(t.fingerId) + " " + touchPhaseName(t.phase));
        return seen;
    };
    std::unique_ptr<InterstitialAd> ad = loadAd();
    ASSERT_TRUE(ad);
    harness_.touchDown(1, {100, 100});
    harness_.step();
    EXPECT_EQ(gameFingers(), (std::vector<std::string>{"1 Began"}));
    ad->show();
    harness_.step();
    EXPECT_EQ(gameFingers(), (std::vector<std::string>{"1 Canceled"}));
    harness_.touchDown(2, {600, 300});
    harness_.step();
    EXPECT_TRUE(gameFingers().empty());
    EXPECT_EQ(harness_.engine().input().screenTouches().size(), 2u);

    harness_.stepSeconds(3.1);
    const ScreenBox close = services_->ads().screen().card.closeBox;
    harness_.touchDown(3, {close.x + close.width / 2, close.y + close.height / 2});
    harness_.step();
    ASSERT_FALSE(services_->ads().screen().cardShown);
    EXPECT_TRUE(gameFingers().empty()) << "the fingers under the card are still held";
    harness_.touchUp(1, {100, 100});
    harness_.touchUp(2, {600, 300});
    harness_.touchUp(3, {close.x, close.y});
    harness_.step();
    EXPECT_TRUE(gameFingers().empty());
    // A fresh finger where finger 2 was reaches the game again, so the block goes with the finger,
    // not with the place.
    harness_.touchDown(4, {600, 300});
    harness_.step();
    EXPECT_EQ(gameFingers(), (std::vector<std::string>{"4 Began"}));
}

TEST_F(AdvertisingTest, OnlyOneCardAtATimeAndABlockedShowFailsToOpen) {
    std::unique_ptr<InterstitialAd> first = loadAd(), second = loadAd();
    ASSERT_TRUE(first && second);
    // Only the second ad is recorded, which keeps the first ad's opening events out of the count
    // of one below.
    record(*second);
    first->show();
    EXPECT_FALSE(second->canShow());
    EXPECT_FALSE(services_->ads().canShowInterstitial(*second));
    second->show();
    harness_.step();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_NE(events_[0].find("failed to open"), std::string::npos);
    EXPECT_EQ(services_->ads().interstitialsShown(), 1);

    // Destroying the shown ad takes its card away; the other may then show.
    first.reset();
    EXPECT_FALSE(services_->ads().screen().cardShown);
    // The refused show did not use the ad up; "once only" applies to an ad that really opened.
    EXPECT_TRUE(second->canShow());
}

TEST_F(AdvertisingTest, FailedLoadsComeBackAfterTheLatencyWithAReason) {
    LocalServicesSettings settings;
    settings.adLoadFailuresFirst = 2;
    settings.latencySeconds = 0.2;
    restart(settings);
    std::string reason;
    const double before = harness_.engine().time().realTime();
    EXPECT_FALSE(loadAd(&reason));
    EXPECT_GE(harness_.engine().time().realTime() - before, 0.2 - 1e-6);
    EXPECT_NE(reason.find("no fill"), std::string::npos) << reason;
    EXPECT_FALSE(loadAd());
    EXPECT_TRUE(loadAd());

    ServiceFailures failures;
    failures.noFill = true;
    services_->setFailures(failures);
    EXPECT_FALSE(loadAd(&reason));
    EXPECT_NE(reason.find("no fill"), std::string::npos) << reason;
    // Clears noFill so that offline is the only flag set and the reason can come from nothing
    // else.
    failures = {};
    failures.offline = true;
    services_->setFailures(failures);
    EXPECT_FALSE(loadAd(&reason));
    EXPECT_NE(reason.find("offline"), std::string::npos) << reason;
}

TEST_F(AdvertisingTest, TheFillRateIsDrawnFromTheSeed) {
    // Restarting gives a new service whose draws begin again from the seed, so each call covers
    // the same first 16 loads. One character stands for each load: `+` for an ad, `-` for none.
    auto fills = [&](std::uint64_t seed) {
        LocalServicesSettings settings;
        settings.adFillRate = 0.5;
        settings.adSeed = seed;
        restart(settings);
        std::string pattern;
        for (int i = 0; i < 16; ++i) pattern += loadAd() ? '+' : '-';
        return pattern;
    };
    const std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    // At a rate of 0.5, sixteen independent draws come out all alike about once in 33,000 seeds.
    // The seed is fixed, so the outcome does not vary from run to run.
    EXPECT_NE(a.find('+'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(AdvertisingTest, ABannerShowsAtTheBottomOnceLoadedAndHidesAtOnce) {
    services_->ads().setScreenSize(1280, 720);
    std::unique_ptr<BannerAd> banner = services_->ads().createBanner("unit-b");
    int loaded = 0;
    banner->loaded.add(nullptr, [&] { ++loaded; });
    EXPECT_TRUE(services_->ads().screen().banners.empty());
    banner->load();
    harness_.step();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->visible());
    ASSERT_EQ(services_->ads().screen().banners.size(), 1u);
    const AdScreen::Banner shown = services_->ads().screen().banners[0];
    // y counts up from the bottom of the screen, so a box at 0, 0 lies along the bottom edge.
    EXPECT_EQ(shown.box.x, 0);
    EXPECT_EQ(shown.box.y, 0);
    EXPECT_EQ(shown.box.width, 1280);
    EXPECT_EQ(shown.box.height, banner->heightPixels());
    EXPECT_GE(banner->heightPixels(), 32);
    EXPECT_LE(banner->heightPixels(), 90);
    EXPECT_NE(shown.label.find("Advertisement"), std::string::npos);
    // The banner is 32 to 90 pixels high, so y = 10 falls inside it and y = 400 well above.
    EXPECT_TRUE(services_->ads().press(640, 10));
    EXPECT_FALSE(services_->ads().press(640, 400));

    banner->hide();
    EXPECT_TRUE(services_->ads().screen().banners.empty());
    banner->show();
    EXPECT_EQ(services_->ads().screen().banners.size(), 1u);
    banner.reset();
    EXPECT_TRUE(services_->ads().screen().banners.empty());

    // A banner that finds no ad says why and stays off the screen.
    ServiceFailures failures;
    failures.noFill = true;
    services_->setFailures(failures);
    std::unique_ptr<BannerAd> empty = services_->ads().createBanner("unit-b");
    std::string why;
    empty->failedToLoad.add(nullptr, [&](ServiceStatus s) { why = s.reason(); });
    empty->load();
    harness_.step();
    EXPECT_NE(why.find("no fill"), std::string::npos);
    EXPECT_FALSE(empty->visible());
}

// A load shows the banner when its ad arrives, even one hidden before the load; a hide while
// the ad is on its way keeps it hidden.
TEST_F(AdvertisingTest, ALoadShowsAHiddenBannerOnceItsAdArrives) {
    std::unique_ptr<BannerAd> banner = services_->ads().createBanner("unit-b");
    banner->load();
    harness_.step();
    banner->hide();
    banner->load();
    EXPECT_FALSE(banner->visible()) << "shown before the fresh ad arrived";
    harness_.step();
    EXPECT_TRUE(banner->visible());
    banner->load();
    banner->hide();
    harness_.step();
    EXPECT_FALSE(banner->visible());
}

TEST_F(AdvertisingTest, TestDevicesAreLabelledAndTheInspectorClosesOnAPress) {
    // Naming this device's own id makes it a test device, which changes the label checked below.
    services_->ads().setRequestConfiguration({{services_->ads().deviceId()}});
    EXPECT_EQ(services_->ads().deviceId().size(), 32u);
    std::unique_ptr<BannerAd> banner = services_->ads().createBanner("unit-b");
    banner->load();
    harness_.step();
    // Searching backwards from position 0 can match only there, so this checks that the label
    // begins with the text.
    EXPECT_EQ(services_->ads().screen().banners.at(0).label.rfind("Test ad", 0), 0u);

    std::optional<bool> closed;
    services_->ads().openAdInspector([&](ServiceStatus s) { closed = s.ok(); });
    AdScreen screen = services_->ads().screen();
    ASSERT_TRUE(screen.inspectorShown);
    EXPECT_FALSE(screen.inspector.lines.empty());
    std::unique_ptr<InterstitialAd> ad = loadAd();
    EXPECT_FALSE(ad->canShow());  // the inspector is in the way
    EXPECT_TRUE(services_->ads().press(1, 1));
    EXPECT_TRUE(await(closed));
    EXPECT_FALSE(services_->ads().screen().inspectorShown);
    EXPECT_TRUE(ad->canShow());
}

}  // namespace
