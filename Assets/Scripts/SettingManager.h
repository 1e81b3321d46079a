#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

class GameManager;
class StartLine;

// Hands the stage's GameManager and StartLine to the ad manager, which needs them after an
// interstitial closes.
class SettingManager : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<SettingManager>& t);

    platform::Ref<GameManager> gameManager;
    platform::Ref<StartLine> startLine;

private:
    void onCreate() override;
    void onStart() override;
    bool handOver();

    bool handedOver_ = false;
};
