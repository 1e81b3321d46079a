/*
 * Runs the scene's start and the control's operation through one call, which does nothing without
 * an adManager.
 */
#include "HideBanner.h"

#include "adManager.h"

void HideBanner::describe(platform::ComponentTypeBuilder<HideBanner>& t) {
    t.operation("hideBanner", &HideBanner::hideBanner);
}

void HideBanner::hideBanner() {
    if (adManager* ads = adManager::_instance()) ads->HideBannerAd();
}

void HideBanner::onStart() {
    hideBanner();
}
