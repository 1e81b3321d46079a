/*
 * Declares a single-use ad that holds a reference to its service. The service must outlive the ad,
 * because the ad's destructor calls it.
 */
#pragma once

#include "platform/core/Lifetime.h"
#include "platform/services/InterstitialAd.h"

namespace platform {

class LocalAdvertising;

// A house interstitial; shown once, as the service's full-screen card.
class LocalInterstitialAd final : public InterstitialAd, public Lifetime {
public:
    LocalInterstitialAd(LocalAdvertising& ads, std::string adUnit)
        : ads_(ads), adUnit_(std::move(adUnit)) {}
    ~LocalInterstitialAd() override;

    bool canShow() const override;
    void show() override;

    const LocalAdvertising& service() const { return ads_; }
    const std::string& adUnit() const { return adUnit_; }
    bool spent() const { return spent_; }
    // Nothing in this class resets the flag, so canShow is false from here on.
    void spend() { spent_ = true; }

private:
    LocalAdvertising& ads_;
    std::string adUnit_;
    bool spent_ = false;
};

}  // namespace platform
