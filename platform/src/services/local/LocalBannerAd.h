#pragma once

#include "platform/core/Lifetime.h"
#include "platform/services/BannerAd.h"

namespace platform {

class LocalAdvertising;

// A house banner; the service lists it for drawing while it lives.
class LocalBannerAd final : public BannerAd, public Lifetime {
public:
    LocalBannerAd(LocalAdvertising& ads, std::string adUnit);
    ~LocalBannerAd() override;

    void load() override;
    void show() override { shown_ = true; }
    void hide() override {
        shown_ = false;
        showOnArrival_ = false;
    }
    bool hasAd() const override { return hasAd_; }
    bool visible() const override { return hasAd_ && shown_; }
    int widthPixels() const override;
    int heightPixels() const override;
    std::string responseInfo() const override { return response_; }

    const std::string& adUnit() const { return adUnit_; }
    void receive(bool filled, const ServiceStatus& status, std::string response);

private:
    LocalAdvertising& ads_;
    std::string adUnit_;
    std::string response_;
    bool hasAd_ = false;
    bool shown_ = true;
    // A load shows the banner once its ad arrives, unless it is hidden in between.
    bool showOnArrival_ = false;
};

}  // namespace platform
