/*
 * Plays the part of an ad network with house ads. Load requests wait in the context's queue, and
 * fillFailure() decides their result only when they run, so the settings in force at that moment
 * count. The service lists ads by raw pointer while the game owns them; forget() takes an ad off
 * its list, and work queued for an ad tests its lifetime token before touching it. At most one
 * interstitial is on the screen: showInterstitial() puts it there, screen() describes it for
 * drawing, and press() leads to closeCard().
 */
#include "services/local/LocalAdvertising.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/local/LocalBannerAd.h"
#include "services/local/LocalContext.h"
#include "services/local/LocalInterstitialAd.h"

namespace platform {

namespace {

// Xor before multiply is the FNV-1a order, and the unsigned product wraps at 64 bits. The starting
// value is a parameter so that deviceId() can draw two different hashes from one path.
std::uint64_t fnv(std::string_view text, std::uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

LocalAdvertising::LocalAdvertising(LocalContext& context)
    : context_(context), fill_(context.settings.adSeed) {}

void LocalAdvertising::initialise(std::function<void(ServiceStatus)> done) {
    context_.later([this, done = std::move(done)] {
        ready_ = true;
        if (done) done(ServiceStatus::success());
    });
}

void LocalAdvertising::setRequestConfiguration(AdRequestConfiguration configuration) {
    configuration_ = std::move(configuration);
}

std::string LocalAdvertising::deviceId() const {
    // Stable for one data path: the form an ad network's test device list expects.
    const std::string path = context_.settings.dataPath.string();
    // Two halves of 16 hexadecimal digits make 32 characters, and one more is needed for the
    // terminating zero.
    char text[33];
    std::snprintf(text, sizeof text, "%016llX%016llX",
                  static_cast<unsigned long long>(fnv(path, 14695981039346656037ull)),
                  static_cast<unsigned long long>(fnv(path, 0x84222325cbf29ce4ull)));
    return text;
}

std::string LocalAdvertising::label(const std::string& adUnit) const {
    const auto& ids = configuration_.testDeviceIds;
    const bool test = std::find(ids.begin(), ids.end(), deviceId()) != ids.end();
    return std::string(test ? "Test ad" : "Advertisement") + ": Skyrotor house ad (" + adUnit + ")";
}

// The request is counted before the tests, so one that fails as offline also uses up a place among
// the first failures. With adLoadFailuresFirst at 2, requests 1 and 2 fail and request 3 goes on
// to the fill rate.
std::string LocalAdvertising::fillFailure() {
    ++requests_;
    if (context_.failures().offline) return "offline: no network connection";
    if (context_.failures().noFill) return "no fill (injected failure)";
    if (requests_ <= context_.settings.adLoadFailuresFirst)
        return "no fill (request " + std::to_string(requests_) + " of the first " +
               std::to_string(context_.settings.adLoadFailuresFirst) + " set to fail)";
    // With a rate of 0.25, a draw of 0.10 fills and 0.30 does not; a rate of 0 refuses every draw.
    // No number is drawn at a rate of 1 or for a request refused earlier, so those do not advance
    // the seeded sequence.
    if (context_.settings.adFillRate < 1.0 &&
        std::uniform_real_distribution<double>(0.0, 1.0)(fill_) >= context_.settings.adFillRate)
        return "no fill";
    return {};
}

std::unique_ptr<BannerAd> LocalAdvertising::createBanner(const std::string& adUnit) {
    auto banner = std::make_unique<LocalBannerAd>(*this, adUnit);
    // The caller owns the banner, and this pointer stays valid because the banner's destructor
    // calls forget(). The service therefore has to outlive its banners.
    banners_.push_back(banner.get());
    return banner;
}

void LocalAdvertising::requestBanner(LocalBannerAd& banner) {
    context_.later([this, &banner, alive = banner.lifetimeToken()] {
        // The game may drop the banner while the request waits. Such a request ends here, before
        // it is counted or uses a random number.
        if (alive.expired()) return;
        const std::string reason = fillFailure();
        banner.receive(
            reason.empty(),
            reason.empty() ? ServiceStatus::success() : ServiceStatus::failure(reason),
            "house ad for " + banner.adUnit() + ", request " + std::to_string(requests_));
    });
}

void LocalAdvertising::loadInterstitial(
    const std::string& adUnit,
    std::function<void(ServiceStatus, std::unique_ptr<InterstitialAd>)> done) {
    context_.later([this, adUnit, done = std::move(done)] {
        const std::string reason = fillFailure();
        if (!reason.empty()) {
            if (done) done(ServiceStatus::failure(reason), nullptr);
            return;
        }
        auto ad = std::make_unique<LocalInterstitialAd>(*this, adUnit);
        // Listed before ownership passes to the callback, so the callback can show the ad right
        // away: canShowInterstitial() requires it to be in this list.
        interstitials_.push_back(ad.get());
        if (done) done(ServiceStatus::success(), std::move(ad));
    });
}

bool LocalAdvertising::canShowInterstitial(const InterstitialAd& ad) const {
    // An ad of another implementation casts to null and is refused before anything is asked of it.
    const auto* local = dynamic_cast<const LocalInterstitialAd*>(&ad);
    return local && &local->service() == this && !local->spent() && !onScreen_ &&
           !inspectorShown_ &&
           std::find(interstitials_.begin(), interstitials_.end(), local) != interstitials_.end();
}

void LocalAdvertising::showInterstitial(LocalInterstitialAd& ad) {
    auto alive = ad.lifetimeToken();
    if (!canShowInterstitial(ad)) {
        // The reason is chosen now, because the state may have changed by the time the event is
        // delivered.
        const std::string reason = ad.spent()  ? "this ad was already shown"
                                   : onScreen_ ? "another full-screen ad is on the screen"
                                               : "the ad cannot be shown now";
        context_.soon([&ad, alive, reason] {
            if (!alive.expired()) ad.failedToOpen.call(ServiceStatus::failure(reason));
        });
        return;
    }
    // The ad is spent when it is shown and not when it closes, so a second attempt is refused even
    // while the first is still up. shownAt_ starts the countdown that cardNow() measures.
    ad.spend();
    onScreen_ = &ad;
    shownAt_ = context_.now();
    ++shown_;
    // Any handler may destroy the ad, so the token is tested again before each further event.
    context_.soon([&ad, alive] {
        if (alive.expired()) return;
        ad.opened.call();
        if (alive.expired()) return;
        ad.impressionRecorded.call();
        // House ads earn nothing.
        if (!alive.expired()) ad.paid.call(0, "USD");
    });
}

void LocalAdvertising::forget(const LocalBannerAd& banner) {
    std::erase(banners_, &banner);
}

void LocalAdvertising::forget(const LocalInterstitialAd& ad) {
    std::erase(interstitials_, &ad);
    // Without this, screen() and press() would go on using an ad that no longer exists. The card
    // leaves the screen with no closed event.
    if (onScreen_ == &ad) onScreen_ = nullptr;
}

void LocalAdvertising::openAdInspector(std::function<void(ServiceStatus)> done) {
    // Only one completion is held, so reopening answers the earlier caller with a failure before
    // its place is taken.
    if (inspectorShown_ && inspectorDone_) {
        auto previous = std::move(inspectorDone_);
        context_.soon(
            [previous] { previous(ServiceStatus::failure("the inspector was reopened")); });
    }
    inspectorShown_ = true;
    inspectorDone_ = std::move(done);
}

void LocalAdvertising::setScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

int LocalAdvertising::bannerHeight() const {
    // Adaptive: a band of the short side, within what a phone banner ranges over.
    const double band = std::round(std::min(width_, height_) * 0.08);
    return static_cast<int>(std::clamp(band, 32.0, 90.0));
}

AdScreen::Card LocalAdvertising::cardNow() const {
    AdScreen::Card card;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    card.box = {0, 0, w, h};
    // At 1920 by 1080 the side is 108 and the margin 27, which puts the close box at 1785, 945.
    const float side = std::round(std::min(w, h) * 0.1f), margin = std::round(side * 0.25f);
    card.closeBox = {w - side - margin, h - side - margin, side, side};
    card.label = label(onScreen_ ? onScreen_->adUnit() : std::string());
    // With a countdown of 5 seconds and an ad shown at 10, the clock at 12 leaves 3 and the box is
    // disabled; from 15 on it is enabled.
    const double left = context_.settings.closeCountdownSeconds - (context_.now() - shownAt_);
    card.secondsUntilClose = left > 0 ? static_cast<float>(left) : 0.0f;
    card.closeEnabled = left <= 0;
    return card;
}

AdScreen LocalAdvertising::screen() const {
    AdScreen screen;
    // Visible banners all get the same band from the origin, which is also the area that press()
    // tests.
    for (const LocalBannerAd* banner : banners_)
        if (banner->visible())
            screen.banners.push_back(
                {{0, 0, static_cast<float>(width_), static_cast<float>(bannerHeight())},
                 label(banner->adUnit())});
    if (onScreen_) {
        screen.cardShown = true;
        screen.card = cardNow();
    }
    if (inspectorShown_) {
        screen.inspectorShown = true;
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        screen.inspector.box = {w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f};
        const auto& ids = configuration_.testDeviceIds;
        const bool test = std::find(ids.begin(), ids.end(), deviceId()) != ids.end();
        const auto& s = context_.settings;
        int visible = 0;
        for (const LocalBannerAd* banner : banners_) visible += banner->visible() ? 1 : 0;
        screen.inspector.lines = {
            "Ad inspector: local house ads",
            "initialised: " + yesNo(ready_),
            "device " + deviceId() + (test ? " (a test device)" : " (not a test device)"),
            "test devices listed: " + std::to_string(ids.size()),
            "fill rate " + std::to_string(s.adFillRate) + ", first failures " +
                std::to_string(s.adLoadFailuresFirst) + ", latency " +
                std::to_string(s.latencySeconds) + " s",
            "requests: " + std::to_string(requests_),
            "banners: " + std::to_string(banners_.size()) + " (" + std::to_string(visible) +
                " visible)",
            "interstitials held: " + std::to_string(interstitials_.size()) +
                ", shown: " + std::to_string(shown_),
            "press anywhere to close",
        };
    }
    return screen;
}

void LocalAdvertising::closeCard() {
    // Needs a card on the screen, since the token is taken through this pointer. onScreen_ is
    // cleared before the event is queued, so a closed handler can show another ad.
    LocalInterstitialAd* ad = onScreen_;
    onScreen_ = nullptr;
    context_.soon([ad, alive = ad->lifetimeToken()] {
        if (!alive.expired()) ad->closed.call();
    });
}

bool LocalAdvertising::press(float x, float y) {
    // The inspector comes before the card, so the press that closes it does not also reach a card
    // below.
    if (inspectorShown_) {
        inspectorShown_ = false;
        if (auto done = std::move(inspectorDone_))
            context_.soon([done] { done(ServiceStatus::success()); });
        // A moved-from std::function has unspecified contents, so it is emptied explicitly.
        inspectorDone_ = nullptr;
        return true;
    }
    if (onScreen_) {
        const AdScreen::Card card = cardNow();
        if (card.closeBox.contains(x, y)) {
            // During the countdown a press on the close box is still taken, but it neither closes
            // the card nor counts as a click.
            if (card.closeEnabled) closeCard();
        } else {
            LocalInterstitialAd* ad = onScreen_;
            context_.soon([ad, alive = ad->lifetimeToken()] {
                if (!alive.expired()) ad->clicked.call();
            });
        }
        return true;
    }
    // A banner takes the press away from the game without raising an event. The far edges lie
    // outside: at a height of 86, y = 85.9 hits and y = 86 misses.
    const float top = static_cast<float>(bannerHeight());
    for (const LocalBannerAd* banner : banners_)
        if (banner->visible() && y >= 0 && y < top && x >= 0 && x < width_) return true;
    return false;
}

}  // namespace platform
