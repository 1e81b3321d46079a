/*
 * Readies the advertising service with at most one test device and drives a single banner by hand.
 * onStart requests the initialisation and sets the request configuration without waiting for the
 * answer. The banner calls share _bannerView, which ShowBannerAd creates on demand and
 * DestroyBannerAd frees, so a later show makes a new one. Without a service the banner stays null
 * and nothing is loaded.
 */
#include "TestAd.h"

#include <cctype>

#include "platform/app/Engine.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Advertising.h"

namespace {

// Lower-case a to f is refused. The cast matters because isdigit is undefined for negative values,
// which a plain char above 127 may have.
bool isDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

}  // namespace

// Defined here and not in the header, where BannerAd is only declared: the unique_ptr needs the
// complete type to delete it.
TestAd::TestAd() = default;
TestAd::~TestAd() = default;

void TestAd::describe(platform::ComponentTypeBuilder<TestAd>& t) {
    t.field("bannerAdUnitId", &TestAd::bannerAdUnitId);
    t.field("testDeviceId", &TestAd::testDeviceId);
    t.operation("CreateBannerView", &TestAd::CreateBannerView);
    t.operation("ShowBannerAd", &TestAd::ShowBannerAd);
    t.operation("HideBannerAd", &TestAd::HideBannerAd);
    t.operation("DestroyBannerAd", &TestAd::DestroyBannerAd);
    t.operation("callInspector", &TestAd::callInspector);
}

platform::Advertising* TestAd::ads() const {
    return engine().service<platform::Advertising>();
}

void TestAd::onStart() {
    platform::Advertising* service = ads();
    if (!service) {
        log().warning("TestAd: this run has no advertising service");
        return;
    }
    service->initialise(
        platform::whileAlive(this, [](TestAd& self, const platform::ServiceStatus& s) {
            self.log().info(s.ok() ? "the advertising service is initialised"
                                   : "the advertising service failed to initialise: " + s.reason());
        }));
    std::string device = testDeviceId.empty() ? service->deviceId() : testDeviceId;
    if (!isDeviceId(device)) {
        log().warning("TestAd " + object().path() + ": testDeviceId " + platform::inQuotes(device) +
                      " is not 32 upper-case hexadecimal digits; no test device is set");
        // An id that fails the check is dropped, not sent; the configuration is still set, with an
        // empty list of test devices.
        device.clear();
    }
    platform::AdRequestConfiguration configuration;
    if (!device.empty()) configuration.testDeviceIds.push_back(device);
    service->setRequestConfiguration(std::move(configuration));
    log().info("Start End");
}

void TestAd::CreateBannerView() {
    log().info("Creating banner view");
    if (_bannerView) DestroyBannerAd();
    if (platform::Advertising* service = ads()) _bannerView = service->createBanner(bannerAdUnitId);
}

void TestAd::ShowBannerAd() {
    if (!_bannerView) CreateBannerView();
    // Still null when the run has no advertising service.
    if (!_bannerView) return;
    // The listeners go on before load(), so an answer that comes at once is not missed.
    _bannerView->loaded.add(this, [this] { OnBannerAdLoaded(); });
    _bannerView->failedToLoad.add(
        this, [this](const platform::ServiceStatus& error) { OnBannerAdLoadFailed(error); });
    log().info("Loading banner ad.");
    _bannerView->load();
}

void TestAd::HideBannerAd() {
    if (!_bannerView) {
        log().warning("Attempted to hide a null banner view.");
        return;
    }
    _bannerView->hide();
    log().info("Banner ad hidden.");
}

void TestAd::DestroyBannerAd() {
    if (!_bannerView) return;
    log().info("Destroying banner view.");
    _bannerView.reset();
}

void TestAd::callInspector() {
    // The inspector's answer is ignored; the generic lambda takes whatever arguments it brings.
    if (platform::Advertising* service = ads()) service->openAdInspector([](auto&&...) {});
}

void TestAd::OnBannerAdLoaded() {
    // Needs no null check: the call comes from the loaded event of this very banner.
    log().info("Banner view loaded an ad with response : " + _bannerView->responseInfo());
    log().info("Ad Height: " + std::to_string(_bannerView->heightPixels()) +
               ", width: " + std::to_string(_bannerView->widthPixels()));
}

void TestAd::OnBannerAdLoadFailed(const platform::ServiceStatus& error) {
    log().error("Banner view failed to load an ad with error : " + error.reason());
}
