#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdScreen.h"
#include "platform/services/BannerAd.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/ServiceStatus.h"

namespace platform {

// What every ad request is made with.
struct AdRequestConfiguration {
    // Devices whose requests are served as test ads (32 upper-case hexadecimal digits each).
    std::vector<std::string> testDeviceIds;
};

// Banners and interstitials. Completions and ad events run on the game thread, at a frame's
// begin point, never inside the call. The UI draws what screen() describes and passes the
// player's presses to press(); the service itself draws nothing.
class Advertising {
public:
    virtual ~Advertising() = default;

    // Readies the ads; calling it again is allowed and completes again.
    virtual void initialise(std::function<void(ServiceStatus)> done) = 0;
    virtual void setRequestConfiguration(AdRequestConfiguration configuration) = 0;
    // This device's identifier, the form test device lists use.
    virtual std::string deviceId() const = 0;

    // A new bottom banner for `adUnit`, hidden and without an ad until load().
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& adUnit) = 0;
    // Requests an interstitial; `done` gets the ad, or a failure (no fill, offline…) and null.
    virtual void loadInterstitial(
        const std::string& adUnit,
        std::function<void(ServiceStatus, std::unique_ptr<InterstitialAd>)> done) = 0;
    // The service's own check before a show: the ad was made by this service and not shown yet,
    // and neither another card nor the ad inspector is on the screen.
    virtual bool canShowInterstitial(const InterstitialAd& ad) const = 0;

    // Opens the ad inspector, a debug overlay; `done` runs once it is closed.
    virtual void openAdInspector(std::function<void(ServiceStatus)> done) = 0;

    // The screen in pixels, for the banners' and the card's boxes.
    virtual void setScreenSize(int width, int height) = 0;
    // What to draw now.
    virtual AdScreen screen() const = 0;
    // A press at a screen point (pixels, origin bottom-left). True when an ad took it: the
    // inspector (closes), a shown card (the close button, once enabled, closes it; elsewhere a
    // click), a visible banner (a click). The local services feed every new touch here at the
    // frame's begin and take what an ad took out of the game's touches (Input::takeFinger), and
    // every finger while a card or the inspector covers the screen.
    virtual bool press(float x, float y) = 0;

    // Interstitials put on the screen since the service started (the run report).
    virtual int interstitialsShown() const = 0;
};

}  // namespace platform
