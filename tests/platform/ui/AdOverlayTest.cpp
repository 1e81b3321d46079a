/*
 * Renders ads through the presenter's overlay and reads pixels back, checking that the ads
 * service's banner and card appear where they belong. Each step changes the service, delivers
 * completions if a load was made, then draws and samples the result.
 */
#include "platform/render/RenderFixture.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/AdOverlay.h"

namespace {

using namespace rendertest;

class AdOverlayTest : public RenderFixture {
protected:
    AdOverlayTest() : services_(settings(root_)), overlay_(services_.ads()) {
        services_.setClock([this] { return clock_; });
        services_.ads().setScreenSize(screenWidth, screenHeight);
        presenter_->setOverlay(&overlay_);
    }
    // Detaches before the members are destroyed, so the presenter is not left pointing at a dead
    // overlay.
    ~AdOverlayTest() override { presenter_->setOverlay(nullptr); }
    static LocalServicesSettings settings(const std::filesystem::path& root) {
        LocalServicesSettings s;
        s.dataPath = root / "data";
        return s;
    }
    static Rgb rgbOf(Color c) {
        return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                int(std::lround(c.b * 255))};
    }

    // Order matters here: services_ reads clock_ and overlay_ is built from services_, and members
    // are constructed in this order and destroyed in reverse.
    double clock_ = 0;
    LocalServices services_;
    AdOverlay overlay_;
};

TEST_F(AdOverlayTest, DrawsTheBannerAlongTheBottomAndTheCardOverEverything) {
    draw();
    EXPECT_EQ(litPixels(0, 0, screenWidth, screenHeight), 0);

    std::unique_ptr<BannerAd> banner = services_.ads().createBanner("unit-b");
    banner->load();
    services_.deliver(clock_);
    draw();
    const int band = banner->heightPixels();
    // Top-left origin here: the banner is the bottom `band` rows, the whole width.
    EXPECT_EQ(pixel(1, screenHeight - 1), rgbOf(AdOverlay::bannerColor));
    // The row at screenHeight - band has the banner's colour and everything above it is dark,
    // which pins the banner's top edge exactly.
    EXPECT_EQ(pixel(screenWidth - 2, screenHeight - band), rgbOf(AdOverlay::bannerColor));
    EXPECT_EQ(litPixels(0, 0, screenWidth, screenHeight - band), 0);
    banner->hide();
    draw();
    EXPECT_EQ(litPixels(0, 0, screenWidth, screenHeight), 0);

    std::unique_ptr<InterstitialAd> ad;
    services_.ads().loadInterstitial(
        "unit-i", [&](ServiceStatus, std::unique_ptr<InterstitialAd> a) { ad = std::move(a); });
    services_.deliver(clock_);
    ASSERT_TRUE(ad);
    ad->show();
    draw();
    EXPECT_EQ(pixel(2, 2), rgbOf(AdOverlay::cardColor));
    EXPECT_EQ(pixel(2, screenHeight - 2), rgbOf(AdOverlay::cardColor));
}

}  // namespace
