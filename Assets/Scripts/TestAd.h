#pragma once

#include <memory>
#include <string>

#include "platform/scene/ComponentType.h"

namespace platform {
class Advertising;
class BannerAd;
class ServiceStatus;
}  // namespace platform

// A stand-alone banner check for a test scene, independent of the ad manager: it readies the
// ads with this device as a test device and offers the banner's calls and the ad inspector to
// the scene's controls, logging what the ads answer.
class TestAd : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<TestAd>& t);
    TestAd();
    ~TestAd() override;

    std::string bannerAdUnitId;
    std::unique_ptr<platform::BannerAd> _bannerView;
    // The device whose requests are served as test ads: 32 upper-case hexadecimal digits.
    // Empty: this device, as the ads name it.
    std::string testDeviceId;

    void CreateBannerView();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void callInspector();

private:
    void onStart() override;
    void OnBannerAdLoaded();
    void OnBannerAdLoadFailed(const platform::ServiceStatus& error);
    platform::Advertising* ads() const;
};
