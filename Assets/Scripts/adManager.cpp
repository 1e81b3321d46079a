#include "adManager.h"

#include "DataManager.h"
#include "GameManager.h"
#include "PersistentInstance.h"
#include "StartLine.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

void adManager::describe(platform::ComponentTypeBuilder<adManager>& t) {
    t.field("bannerAdUnitId", &adManager::bannerAdUnitId);
    t.field("interstitialAdUnitId", &adManager::interstitialAdUnitId);
    t.field("Switching", &adManager::Switching);
    t.field("gameManagerScriptHere", &adManager::gameManagerScriptHere);
    t.field("startLineScriptHere", &adManager::startLineScriptHere);
    t.operation("MakeBannerAd", &adManager::MakeBannerAd);
    t.operation("CreateBannerView", &adManager::CreateBannerView);
    t.operation("ShowBannerAD", &adManager::ShowBannerAD);
    t.operation("HideBannerAd", &adManager::HideBannerAd);
    t.operation("DestroyBannerAd", &adManager::DestroyBannerAd);
    t.operation("ShowInterstitialAd", &adManager::ShowInterstitialAd);
}

adManager* adManager::_instance() {
    return PersistentInstance<adManager>::get();
}

void adManager::onCreate() {
    PersistentInstance<adManager>::claim(*this);
}

void adManager::MakeBannerAd() {
    if (!_bannerView) CreateBannerView();
    // A banner shows itself once its ad has loaded; the stand-in's loads at once.
    _bannerView->shown = true;
    log().info("Banner ad requested (the advertising service is not connected yet)");
}

void adManager::CreateBannerView() {
    if (_bannerView) DestroyBannerAd();
    _bannerView = BannerView{};
}

void adManager::ShowBannerAD() {
    if (!_bannerView) return;
    _bannerView->shown = true;
}

void adManager::HideBannerAd() {
    if (!_bannerView) return;
    _bannerView->shown = false;
}

void adManager::DestroyBannerAd() {
    _bannerView.reset();
}

bool adManager::canShowInterstitial() const {
    return _interstitialAd.has_value();
}

void adManager::ShowInterstitialAd() {
    // Nothing is held until the advertising service loads interstitials; with nothing to show,
    // no after-ad action runs and Switching keeps what the caller set.
    if (!canShowInterstitial()) return;
    log().warning("ShowInterstitialAd: showing waits for the advertising service");
}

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

void adManager::showInterstitialThen(int afterClose) {
    Switching = afterClose;
    HideBannerAd();
    ShowInterstitialAd();
}

void adManager::SetGameManager(GameManager* gameManager) {
    gameManagerScriptHere = gameManager;
    log().info("GameManager할당완료");
}

void adManager::SetStartLine(StartLine* startLine) {
    startLineScriptHere = startLine;
    log().info("Startline할당완료");
}
