/*
 * Takes an interstitial from request to the action that waits behind it. A caller enters through
 * interstitialBefore, which puts the wanted action in Switching and shows the held ad; its closed
 * or failed-to-open event then leads to OnInterstitialDone, which starts the delayed action and
 * requests the next ad. isAdLoading and adOnScreen_ hold back a second request in the meantime,
 * and insideAdEvent_ delays the destruction of an ad that is still calling its listeners. The
 * next-stage and reset actions need a live GameManager or StartLine reference when they run, or
 * they end in a warning.
 */
#include "adManager.h"

#include <cmath>

#include "DataManager.h"
#include "GameManager.h"
#include "PersistentInstance.h"
#include "StartLine.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Advertising.h"

adManager::adManager() = default;
// The held ads call back into the service when destroyed; they go with the manager.
adManager::~adManager() = default;

void adManager::describe(platform::ComponentTypeBuilder<adManager>& t) {
    t.field("bannerAdUnitId", &adManager::bannerAdUnitId);
    t.field("interstitialAdUnitId", &adManager::interstitialAdUnitId);
    t.field("Switching", &adManager::Switching);
    t.field("gameManagerScriptHere", &adManager::gameManagerScriptHere);
    t.field("startLineScriptHere", &adManager::startLineScriptHere);
    t.operation("InitializeAds", &adManager::InitializeAds);
    t.operation("MakeBannerAd", &adManager::MakeBannerAd);
    t.operation("CreateBannerView", &adManager::CreateBannerView);
    t.operation("ShowBannerAD", &adManager::ShowBannerAD);
    t.operation("HideBannerAd", &adManager::HideBannerAd);
    t.operation("DestroyBannerAd", &adManager::DestroyBannerAd);
    t.operation("LoadInterstitialAd", &adManager::LoadInterstitialAd);
    t.operation("ShowInterstitialAd", &adManager::ShowInterstitialAd);
    t.operation("DestroyInterstitialAd", &adManager::DestroyInterstitialAd);
}

adManager* adManager::_instance() {
    return PersistentInstance<adManager>::get();
}

void adManager::onCreate() {
    PersistentInstance<adManager>::claim(*this);
}

platform::Advertising* adManager::ads() const {
    return engine().service<platform::Advertising>();
}

// The first interstitial is requested only after the service reports success. A failed
// initialisation is logged and not tried again here, because the retry series covers loads, not
// the service itself.
void adManager::InitializeAds() {
    platform::Advertising* service = ads();
    if (!service) return;
    service->initialise(platform::whileAlive(this, [](adManager& a,
                                                      const platform::ServiceStatus& status) {
        if (!status.ok()) {
            a.log().error("the advertising service could not be initialised: " + status.reason());
            return;
        }
        a.LoadInterstitialAd();
    }));
}

// The first call creates the view and later calls load again into the same one. The second test is
// needed because CreateBannerView leaves the pointer null when there is no service.
void adManager::MakeBannerAd() {
    if (!_bannerView) CreateBannerView();
    if (_bannerView) _bannerView->load();
}

void adManager::CreateBannerView() {
    // The old banner goes before the service is looked up, so without a service the manager ends
    // up with no banner at all.
    if (_bannerView) DestroyBannerAd();
    if (platform::Advertising* service = ads()) _bannerView = service->createBanner(bannerAdUnitId);
}

void adManager::ShowBannerAD() {
    if (_bannerView) _bannerView->show();
}

void adManager::HideBannerAd() {
    if (_bannerView) _bannerView->hide();
}

void adManager::DestroyBannerAd() {
    _bannerView.reset();
}

bool adManager::isBannerShown() const {
    return _bannerView && _bannerView->visible();
}

void adManager::retire(std::unique_ptr<platform::InterstitialAd> ad) {
    // An ad must not be destroyed while it is calling its own listeners; the closed one waits
    // here until the next ad replaces it.
    if (insideAdEvent_)
        retired_ = std::move(ad);
    else
        ad.reset();
}

void adManager::DestroyInterstitialAd() {
    // The move empties _interstitialAd whether the ad is destroyed now or kept in retired_, so
    // canShowInterstitial is false from here until a load succeeds.
    retire(std::move(_interstitialAd));
}

void adManager::LoadInterstitialAd() {
    // The ad on the screen is the one held: replacing it would take the card away without its
    // closed event, and the action after the ad with it. Its close loads the next one.
    if (isAdLoading || adOnScreen_) return;
    platform::Advertising* service = ads();
    if (!service) return;
    // Set only once a service is known, since without a request no answer would come to clear it,
    // and before the request, so that an answer arriving inside the call is not overwritten with
    // true.
    isAdLoading = true;
    DestroyInterstitialAd();
    service->loadInterstitial(
        interstitialAdUnitId,
        platform::whileAlive(this, [](adManager& a, const platform::ServiceStatus& status,
                                      std::unique_ptr<platform::InterstitialAd> ad) {
            a.OnInterstitialLoaded(status.ok(), status.reason(), std::move(ad));
        }));
}

void adManager::OnInterstitialLoaded(bool ok, const std::string& reason,
                                     std::unique_ptr<platform::InterstitialAd> ad) {
    // A success that brings no ad counts as a failure and goes through the retry path below.
    if (ok && ad) {
        log().info("Interstitial ad loaded successfully.");
        // A retry left from a failed series would replace this ad, even while it is shown.
        stopRoutine(retryHandle_);
        _interstitialAd = std::move(ad);
        RegisterEventHandlers(*_interstitialAd);
        retryAttempt = 0;
        isAdLoading = false;
        return;
    }
    // Counted before the wait is worked out: the first failure waits 2^1 = 2 s and the fifth 2^5 =
    // 32 s. A sixth makes 6 > MAX_RETRY_COUNT, which ends the series and sets the count back to 0
    // for the next one.
    ++retryAttempt;
    log().info("the interstitial did not load: " + reason);
    // isAdLoading is false while a retry waits, so another caller's load can fail in that time.
    // Stopping the old wait keeps at most one retry pending.
    stopRoutine(retryHandle_);
    if (retryAttempt <= MAX_RETRY_COUNT) {
        retryHandle_ = startRoutine(RetryLoadAfter(std::pow(2.0, retryAttempt)));
    } else {
        log().error("Interstitial ad failed to load after " + std::to_string(MAX_RETRY_COUNT) +
                    " attempts. Stopping retries.");
        retryAttempt = 0;
    }
    isAdLoading = false;
}

platform::Routine adManager::RetryLoadAfter(double seconds) {
    co_await platform::seconds(seconds);
    // If another load is running or an ad is on the screen by now, this call does nothing; that
    // load's result or the ad's close carries on instead.
    LoadInterstitialAd();
}

bool adManager::canShowInterstitial() const {
    return _interstitialAd && _interstitialAd->canShow();
}

void adManager::ShowInterstitialAd() {
    // With nothing to show, no after-ad action runs and Switching keeps what the caller set.
    if (!canShowInterstitial()) return;
    // Set before show(), so that an event raised inside the call can clear it. Set afterwards, it
    // would stay true and block all further loads.
    adOnScreen_ = true;
    _interstitialAd->show();
}

void adManager::RegisterEventHandlers(platform::InterstitialAd& interstitialAd) {
    interstitialAd.paid.add(this, [this](std::int64_t value, const std::string& currency) {
        log().info("Interstitial ad earned " + std::to_string(value) + " " + currency + ".");
    });
    interstitialAd.impressionRecorded.add(this, [] {});
    interstitialAd.clicked.add(this, [this] { log().info("Interstitial ad was clicked."); });
    interstitialAd.opened.add(this, [] {});
    interstitialAd.closed.add(this, [this] { OnInterstitialDone(); });
    // An ad that cannot open ends like a closed one, so the action in Switching still runs for the
    // caller that stopped to wait for it.
    interstitialAd.failedToOpen.add(this, [this](const platform::ServiceStatus& status) {
        log().info("the interstitial could not be shown: " + status.reason());
        OnInterstitialDone();
    });
}

void adManager::OnInterstitialDone() {
    // Must be cleared before LoadInterstitialAd below, which returns at once while an ad counts as
    // on the screen.
    adOnScreen_ = false;
    startRoutine(DelayedActionAfterAdClosed());
    // The load retires the very ad whose event is running; the flag makes retire() keep it alive
    // until its listeners have returned.
    insideAdEvent_ = true;
    LoadInterstitialAd();
    insideAdEvent_ = false;
}

platform::Routine adManager::DelayedActionAfterAdClosed() {
    log().info("광고 닫기");
    // Real time: the pause menu may have stopped the scaled clock.
    co_await platform::realSeconds(0.1);
    platform::Engine& game = engine();
    // Read after the wait, so the value that counts is the one held now, not the one at the moment
    // of closing.
    switch (Switching) {
        case 2:
            log().info("메인메뉴 호출");
            game.time().setTimeScale(1.0f);
            game.loadScene("Menu");
            break;
        case 1:
            log().info("다음 스테이지 호출");
            if (GameManager* stage = gameManagerScriptHere.get())
                game.loadScene(stage->SceneNumberForAD);
            else
                log().warning("the next stage is not known: its stage is gone");
            break;
        case 3:
            log().info("리셋리콜 호출");
            game.time().setTimeScale(1.0f);
            if (StartLine* line = startLineScriptHere.get())
                line->ResetGameRecall();
            else
                log().warning("the stage to reset is gone");
            break;
        default:
            log().warning("No action defined for ad closed.");
            break;
    }
    // Cleared so that an ad closed later without a new choice falls to the default case instead of
    // repeating this action.
    Switching = 0;
    log().info("Interstitial ad closed.");
}

// With dueAt 3 and the counter at 1, two calls return false and raise it to 3; the third returns
// true and sets it back to 1. The test is >= because a caller with a higher limit may already have
// pushed the shared counter past this one.
bool adManager::countTowardsInterstitial(int dueAt) {
    DataManager* data = DataManager::Instance();
    if (!data) return false;
    if (data->AD_Counter >= dueAt) {
        data->AD_Counter = 1;
        return true;
    }
    ++data->AD_Counter;
    return false;
}

bool adManager::interstitialBefore(int dueAt, int afterClose) {
    // The count comes first, so a due transition starts the counter again at 1 even when no ad can
    // be shown, and the next try comes a full round later.
    if (!countTowardsInterstitial(dueAt)) return false;
    adManager* ads = _instance();
    if (!ads || !ads->canShowInterstitial()) return false;
    ads->Switching = afterClose;
    // Nothing in this class shows the banner again after the ad; that is left to whoever calls
    // ShowBannerAD.
    ads->HideBannerAd();
    ads->ShowInterstitialAd();
    return true;
}

void adManager::SetGameManager(GameManager* gameManager) {
    gameManagerScriptHere = gameManager;
    log().info("GameManager할당완료");
}

void adManager::SetStartLine(StartLine* startLine) {
    startLineScriptHere = startLine;
    log().info("Startline할당완료");
}
