/*
 * Passes load requests to the service and takes the answers back in receive(), which tells the
 * game through events.
 */
#include "services/local/LocalBannerAd.h"

#include <utility>

#include "services/local/LocalAdvertising.h"

namespace platform {

LocalBannerAd::LocalBannerAd(LocalAdvertising& ads, std::string adUnit)
    : ads_(ads), adUnit_(std::move(adUnit)) {}

LocalBannerAd::~LocalBannerAd() {
    ads_.forget(*this);
}

void LocalBannerAd::load() {
    showOnArrival_ = true;
    ads_.requestBanner(*this);
}

int LocalBannerAd::widthPixels() const {
    return ads_.screenWidth();
}

int LocalBannerAd::heightPixels() const {
    return ads_.bannerHeight();
}

void LocalBannerAd::receive(bool filled, const ServiceStatus& status, std::string response) {
    // A failed reload leaves an earlier ad and its response in place.
    if (!filled) {
        failedToLoad.call(status);
        return;
    }
    hasAd_ = true;
    // The wish to show is used up by one arrival. hide() clears it, so a banner hidden while
    // loading stays hidden.
    if (std::exchange(showOnArrival_, false)) shown_ = true;
    response_ = std::move(response);
    loaded.call();
}

}  // namespace platform
