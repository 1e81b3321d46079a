#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ListenerList.h"
#include "platform/services/ServiceStatus.h"

namespace platform {

// A loaded full-screen ad, handed over by Advertising::loadInterstitial and owned by the caller.
// It can be shown once: a full-screen card that the player closes with its close button, which
// becomes usable after a short countdown. Every event runs on the game thread, at a frame's
// begin point. A shown ad raises, in this order: opened, impression, paid; then clicked for each
// press on the card, and closed when the player closes it. A show that cannot happen raises
// failedToOpen instead. It must not outlive the service that made it; destroying it while shown
// takes the card away without a closed event.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    // Whether show() would put the card up now: this ad was not shown yet and the service's own
    // check agrees (Advertising::canShowInterstitial).
    virtual bool canShow() const = 0;
    virtual void show() = 0;

    // Subscriptions live as long as their owner (null: as long as the ad).
    ListenerList<std::int64_t /*valueMicros*/, std::string /*currency*/> paid;
    ListenerList<> impressionRecorded;
    ListenerList<> clicked;
    ListenerList<> opened;
    ListenerList<> closed;
    ListenerList<ServiceStatus> failedToOpen;
};

}  // namespace platform
