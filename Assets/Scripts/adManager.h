#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

class GameManager;
class StartLine;

// The persistent owner of the banner and the interstitials, and of the action that follows a
// closed interstitial. Until the advertising service is wired in, the banner is a local stand-in
// (a flag and log lines) and no interstitial is ever loaded, so ShowInterstitialAd shows nothing.
class adManager : public platform::Component {
public:
    static constexpr int MAX_RETRY_COUNT = 5;

    // Stand-in for the service's banner: made by MakeBannerAd, shown and hidden in place.
    struct BannerView {
        bool shown = false;
    };
    // Stand-in for a loaded interstitial; none is ever held yet.
    struct InterstitialAd {};

    static void describe(platform::ComponentTypeBuilder<adManager>& t);

    // The single instance; null when there is none (or it was destroyed).
    static adManager* _instance();

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::optional<BannerView> _bannerView;
    std::optional<InterstitialAd> _interstitialAd;

private:
    bool isAdLoading = false;
    int retryAttempt = 0;

public:
    int Switching = 0;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<StartLine> startLineScriptHere;

    void MakeBannerAd();
    void CreateBannerView();
    void ShowBannerAD();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    // Whether ShowInterstitialAd would show one now.
    bool canShowInterstitial() const;
    // The pacing that retries and stage changes share through DataManager's AD_Counter, each
    // with its own limit: true when the counter has reached `dueAt`, which starts it again at 1;
    // otherwise it goes up by one. Without a DataManager no ad is ever due.
    static bool countTowardsInterstitial(int dueAt);
    // Hides the banner and shows the interstitial; `afterClose` goes into Switching and names
    // what the closed ad brings (1 the next stage, 2 the menu, 3 the stage reset).
    void showInterstitialThen(int afterClose);
    void SetGameManager(GameManager* gameManager);
    void SetStartLine(StartLine* startLine);

    bool isBannerShown() const { return _bannerView && _bannerView->shown; }

private:
    void onCreate() override;
};
