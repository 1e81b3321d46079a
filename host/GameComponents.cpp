#include "host/GameComponents.h"

#include "BallonEventCaller.h"
#include "CameraMoving.h"
#include "ChildFinderForRock.h"
#include "Clear.h"
#include "ColliderEventForwarder.h"
#include "CountingCOde.h"
#include "DataManager.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "HighResCapture.h"
#include "Hover.h"
#include "LionMove.h"
#include "PlayerControl.h"
#include "Propeller.h"
#include "RockBreak.h"
#include "SettingManager.h"
#include "ShardController.h"
#include "ShieldTrainEffect.h"
#include "StageLimitor.h"
#include "StartLine.h"
#include "TrainMoving.h"
#include "WoodEventCaller.h"
#include "WoodScript.h"
#include "adManager.h"
#include "backgroundPara.h"
#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "ballon_deathZone_Normal.h"
#include "ballon_deathZone_iron.h"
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
    registry.add<LionMove>("LionMove");
    registry.add<ballonObject>("ballonObject");
    registry.add<ballonObject_Iron>("ballonObject_Iron");
    registry.add<ballon_deathZone_Normal>("ballon_deathZone_Normal");
    registry.add<ballon_deathZone_iron>("ballon_deathZone_iron");
    registry.add<BallonEventCaller>("BallonEventCaller");
    registry.add<ShieldTrainEffect>("ShieldTrainEffect");
    registry.add<TrainMoving>("TrainMoving");
    registry.add<ColliderEventForwarder>("ColliderEventForwarder");
    // Breakables: rocks with their shards and finder, wooden blocks with their parts.
    registry.add<RockBreak>("RockBreak");
    registry.add<ShardController>("ShardController");
    registry.add<ChildFinderForRock>("ChildFinderForRock");
    registry.add<WoodEventCaller>("WoodEventCaller");
    registry.add<WoodScript>("WoodScript");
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
