#include "host/GameComponents.h"

#include "CameraMoving.h"
#include "Clear.h"
#include "CountingCOde.h"
#include "DataManager.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "HighResCapture.h"
#include "Hover.h"
#include "PlayerControl.h"
#include "Propeller.h"
#include "SettingManager.h"
#include "StageLimitor.h"
#include "StartLine.h"
#include "adManager.h"
#include "backgroundPara.h"
#include "host/ShowcaseDemo.h"
#include "platform/PlatformComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "realTimeStarChange.h"
#include "starCountSource.h"

namespace host {

namespace {

void registerGameClasses(platform::ComponentRegistry& registry) {
    registry.add<HighResCapture>("HighResCapture");
    registry.add<PlayerControl>("PlayerControl");
    registry.add<Propeller>("Propeller");
    registry.add<Hover>("Hover");
    registry.add<CameraMoving>("CameraMoving");
    registry.add<backgroundPara>("backgroundPara");
    registry.add<StartLine>("StartLine");
    registry.add<CountingCOde>("CountingCOde");
    registry.add<GameOverZone>("GameOverZone");
    registry.add<Clear>("Clear");
    registry.add<GameManager>("GameManager");
    registry.add<StageLimitor>("StageLimitor");
    registry.add<starCountSource>("starCountSource");
    registry.add<realTimeStarChange>("realTimeStarChange");
    registry.add<DataManager>("DataManager");
    registry.add<adManager>("adManager");
    registry.add<SettingManager>("SettingManager");
}

// Demonstrations that are neither platform nor game.
void registerHostComponents(platform::ComponentRegistry& registry) {
    registry.add<ShowcaseDemo>("ShowcaseDemo");
}

}  // namespace

void registerAllComponents(platform::ComponentRegistry& registry) {
    platform::registerPlatformComponents(registry);
    registerGameComponents(registry);
}

void registerGameComponents(platform::ComponentRegistry& registry) {
    registerGameClasses(registry);
    registerHostComponents(registry);
}

}  // namespace host
