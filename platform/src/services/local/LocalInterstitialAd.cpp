/*
 * Passes an ad's show and canShow calls to its advertising service, and has the service forget the
 * ad on destruction.
 */
#include "services/local/LocalInterstitialAd.h"

#include "services/local/LocalAdvertising.h"

namespace platform {

LocalInterstitialAd::~LocalInterstitialAd() {
    ads_.forget(*this);
}

bool LocalInterstitialAd::canShow() const {
    return !spent_ && ads_.canShowInterstitial(*this);
}

void LocalInterstitialAd::show() {
    ads_.showInterstitial(*this);
}

}  // namespace platform
