#pragma once

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Advertising;
class BannerAd;
class InterstitialAd;
}  // namespace platform

class GameManager;
class StartLine;

// The persistent owner of the bottom banner and the interstitials, and of the action that
// follows a closed interstitial (the next stage, the menu or the stage reset). The menu update
// starts it: MakeBannerAd, then InitializeAds, which loads the first interstitial. A failed load
// is retried after 2, 4, 8, 16 and 32 s of scaled time, then no more until the next
// initialisation or closed ad; a load that succeeds ends the series. No load replaces the ad
// on the screen. Without an advertising service every call does nothing.
class adManager : public platform::Component {
public:
    static constexpr int MAX_RETRY_COUNT = 5;

    adManager();
    ~adManager() override;
    static void describe(platform::ComponentTypeBuilder<adManager>& t);

    // The single instance; null when there is none (or it was destroyed).
    static adManager* _instance();

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::unique_ptr<platform::BannerAd> _bannerView;
    std::unique_ptr<platform::InterstitialAd> _interstitialAd;

private:
    bool isAdLoading = false;
    int retryAttempt = 0;

public:
    int Switching = 0;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<StartLine> startLineScriptHere;

    void InitializeAds();
    void MakeBannerAd();
    void CreateBannerView();
    void ShowBannerAD();
    void HideBannerAd();
    void DestroyBannerAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    // Whether ShowInterstitialAd would show one now: one is held and the service agrees.
    bool canShowInterstitial() const;
    // Counts a transition (countTowardsInterstitial) and, when an ad is due and one can be
    // shown, hides the banner and shows it with `afterClose` in Switching (1 the next stage, 2
    // the menu, 3 the stage reset), which the closed ad then brings. True when the ad was shown:
    // the caller stops there; otherwise it goes on at once, so a press is never lost to an ad
    // that is due but not there.
    static bool interstitialBefore(int dueAt, int afterClose);
    void SetGameManager(GameManager* gameManager);
    void SetStartLine(StartLine* startLine);

    bool isBannerShown() const;
    // Whether an interstitial request is on its way (not while a retry waits for its time).
    bool isLoadingInterstitial() const { return isAdLoading; }
    int failedLoadsInARow() const { return retryAttempt; }

private:
    // The pacing that retries and stage changes share through DataManager's AD_Counter, each
    // with its own limit: true when the counter has reached `dueAt`, which starts it again at 1;
    // otherwise it goes up by one. Without a DataManager no ad is ever due.
    static bool countTowardsInterstitial(int dueAt);
    void onCreate() override;
    platform::Advertising* ads() const;
    void OnInterstitialLoaded(bool ok, const std::string& reason,
                              std::unique_ptr<platform::InterstitialAd> ad);
    void RegisterEventHandlers(platform::InterstitialAd& interstitialAd);
    void OnInterstitialDone();
    platform::Routine RetryLoadAfter(double seconds);
    platform::Routine DelayedActionAfterAdClosed();
    // Destroys a replaced interstitial, or keeps it while its own event is being handled.
    void retire(std::unique_ptr<platform::InterstitialAd> ad);

    platform::RoutineHandle retryHandle_;
    std::unique_ptr<platform::InterstitialAd> retired_;
    bool insideAdEvent_ = false;
    // From a show until the ad's closed or failed-to-open event.
    bool adOnScreen_ = false;
};
