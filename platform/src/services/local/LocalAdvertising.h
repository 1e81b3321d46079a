#pragma once

#include <random>
#include <vector>

#include "platform/services/Advertising.h"

namespace platform {

struct LocalContext;
class LocalBannerAd;
class LocalInterstitialAd;

// The game's own house ads: a labelled banner and a full-screen card, with a configurable fill
// rate, failures and latency so that the game's retries can be watched.
class LocalAdvertising final : public Advertising {
public:
    explicit LocalAdvertising(LocalContext& context);

    void initialise(std::function<void(ServiceStatus)> done) override;
    void setRequestConfiguration(AdRequestConfiguration configuration) override;
    std::string deviceId() const override;
    std::unique_ptr<BannerAd> createBanner(const std::string& adUnit) override;
    void loadInterstitial(
        const std::string& adUnit,
        std::function<void(ServiceStatus, std::unique_ptr<InterstitialAd>)> done) override;
    bool canShowInterstitial(const InterstitialAd& ad) const override;
    void openAdInspector(std::function<void(ServiceStatus)> done) override;
    void setScreenSize(int width, int height) override;
    AdScreen screen() const override;
    // Whether the card or the inspector covers the screen: screen() without making its texts,
    // for the check at every frame's begin.
    bool coversScreen() const { return onScreen_ || inspectorShown_; }
    bool press(float x, float y) override;
    int interstitialsShown() const override { return shown_; }

    // For the local ads themselves.
    void requestBanner(LocalBannerAd& banner);
    void showInterstitial(LocalInterstitialAd& ad);
    void forget(const LocalBannerAd& banner);
    void forget(const LocalInterstitialAd& ad);
    int screenWidth() const { return width_; }
    int bannerHeight() const;

private:
    // Whether the next request gets an ad; the reason when not.
    std::string fillFailure();
    std::string label(const std::string& adUnit) const;
    AdScreen::Card cardNow() const;
    void closeCard();

    LocalContext& context_;
    AdRequestConfiguration configuration_;
    bool ready_ = false;
    std::vector<LocalBannerAd*> banners_;
    std::vector<LocalInterstitialAd*> interstitials_;
    LocalInterstitialAd* onScreen_ = nullptr;
    double shownAt_ = 0;
    std::function<void(ServiceStatus)> inspectorDone_;
    bool inspectorShown_ = false;
    std::mt19937_64 fill_;
    int requests_ = 0;
    int shown_ = 0;
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace platform
