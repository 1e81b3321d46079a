#pragma once

#include <string>

#include "platform/core/ListenerList.h"
#include "platform/services/ServiceStatus.h"

namespace platform {

// An anchored adaptive banner at the bottom of the screen: the full screen width, its height
// chosen by the service for the screen. Made by Advertising::createBanner and owned by the
// caller; destroying it takes it off the screen. It must not outlive the service that made it.
// show() and hide() take effect at once; a load shows the banner once it has an ad (unless hidden
// since), and its outcome arrives on the game thread as the loaded or failed event.
class BannerAd {
public:
    virtual ~BannerAd() = default;

    // Asks for a fresh ad; a banner that has one keeps showing it until the new one arrives.
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool hasAd() const = 0;
    virtual bool visible() const = 0;
    // Pixels of the screen the service was last told of.
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
    // What served the last ad, as text (empty before the first).
    virtual std::string responseInfo() const = 0;

    // Subscriptions live as long as their owner (null: as long as the banner).
    ListenerList<> loaded;
    ListenerList<ServiceStatus> failedToLoad;
};

}  // namespace platform
