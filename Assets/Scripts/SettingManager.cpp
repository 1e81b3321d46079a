#include "SettingManager.h"

#include "GameManager.h"
#include "StartLine.h"
#include "adManager.h"
#include "platform/core/Log.h"

void SettingManager::describe(platform::ComponentTypeBuilder<SettingManager>& t) {
    t.field("gameManager", &SettingManager::gameManager);
    t.field("startLine", &SettingManager::startLine);
}

bool SettingManager::handOver() {
    adManager* ads = adManager::_instance();
    if (!ads) return false;
    ads->SetGameManager(gameManager.get());
    ads->SetStartLine(startLine.get());
    log().info("adManager에 할당완료");
    handedOver_ = true;
    return true;
}

void SettingManager::onCreate() {
    handOver();
}

// A run started straight in a stage scene makes the ad manager only after the scene is created,
// so the hand-over waits for the scene to start.
void SettingManager::onStart() {
    if (!handedOver_) handOver();
}
