/*
 * Ties the class names used in scene files to the C++ classes behind them, by adding each class to
 * a ComponentRegistry under a string. The two public functions differ only in whether the
 * platform's own classes are added first; registerAllComponents() calls registerGameComponents()
 * for the rest, so both give the same game and host classes. No state is kept here: everything
 * goes into the registry passed in, which has to be filled before a scene that names these classes
 * is loaded.
 */
#include "host/GameComponents.h"

#include "AnimationOffset.h"
#include "BallonEventCaller.h"
#include "CameraMoving.h"
#include "ChildFinderForRock.h"
#include "Clear.h"
#include "ColliderEventForwarder.h"
#include "ControlAssign.h"
#include "CountingCOde.h"
#include "DataManager.h"
#include "DragonDisableScript.h"
#include "DragonEventCaller.h"
#include "DragonObject.h"
#include "ErrorControl.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "HideBanner.h"
#include "HighResCapture.h"
#include "Hover.h"
#include "InstantiaterEventCaller.h"
#include "InstantiaterObject.h"
#include "IronEventCaller.h"
#include "LanguageText.h"
#include "LeftHandedLayout.h"
#include "LionEventCaller.h"
#include "LionMove.h"
#include "LockShaking.h"
#include "MenuManager.h"
#include "MusicControl.h"
#include "NeedleEventCaller.h"
#include "NeedleObject.h"
#include "OptionsMenu.h"
#include "PlayerControl.h"
#include "Propeller.h"
#include "ReferenceSave.h"
#include "ResultReveal.h"
#include "ResumeAnimation.h"
#include "RockBreak.h"
#include "RotationAnimationControl.h"
#include "RotationObject.h"
#include "RotationStopZone.h"
#include "SettingManager.h"
#include "ShardController.h"
#include "ShieldTrainEffect.h"
#include "SpikeScript.h"
#include "StageLimitor.h"
#include "StageManager.h"
#include "StageResetCall.h"
#include "StartLine.h"
#include "TestAd.h"
#include "TrainEventCaller.h"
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
#include "ironScript.h"
#include "ironSoundControl.h"
#include "platform/PlatformComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "realTimeStarChange.h"
#include "rotationEventCaller.h"
#include "speedUp.h"
#include "starCountSource.h"
#include "wallMonster.h"

namespace host {

namespace {

// The string is the name a scene file uses, and here it equals the class name in every entry. The
// compiler does not check that they agree: after renaming a class, keep the old string or change
// the scene files with it. A new component needs its header included above and a line here;
// without the line the program still builds, but the registry gets no entry for the name.
void registerGameClasses(platform::ComponentRegistry& registry) {
    registry.add<HighResCapture>("HighResCapture");
    registry.add<PlayerControl>("PlayerControl");
    registry.add<LeftHandedLayout>("LeftHandedLayout");
    registry.add<OptionsMenu>("OptionsMenu");
    registry.add<ControlAssign>("ControlAssign");
    registry.add<Propeller>("Propeller");
    registry.add<Hover>("Hover");
    registry.add<CameraMoving>("CameraMoving");
    registry.add<backgroundPara>("backgroundPara");
    registry.add<StartLine>("StartLine");
    registry.add<CountingCOde>("CountingCOde");
    // Odd capitals and spellings, here and in names such as ballonObject, are part of the key.
    // Tidying the string alone would part it from the scene files that use it.
    registry.add<GameOverZone>("GameOverZone");
    registry.add<Clear>("Clear");
    registry.add<ResultReveal>("ResultReveal");
    // Each class gets its own entry, even where the names are close: ballonObject and
    // ballonObject_Iron are separate keys for separate types.
    registry.add<ballonObject>("ballonObject");
    registry.add<ballonObject_Iron>("ballonObject_Iron");
    registry.add<ballon_deathZone_Normal>("ballon_deathZone_Normal");
    registry.add<ballon_deathZone_iron>("ballon_deathZone_iron");
    registry.add<BallonEventCaller>("BallonEventCaller");
    registry.add<ShieldTrainEffect>("ShieldTrainEffect");
    registry.add<TrainMoving>("TrainMoving");
    registry.add<ColliderEventForwarder>("ColliderEventForwarder");

    registry.add<RotationObject>("RotationObject");
    registry.add<RotationStopZone>("RotationStopZone");
    registry.add<RotationAnimationControl>("RotationAnimationControl");
    // Some names start with a small letter and their neighbours with a capital; copy the class's
    // own spelling when writing an entry.
    registry.add<rotationEventCaller>("rotationEventCaller");
    registry.add<ResumeAnimation>("ResumeAnimation");
    registry.add<AnimationOffset>("AnimationOffset");
    registry.add<LockShaking>("LockShaking");
    registry.add<LionMove>("LionMove");
    registry.add<LionEventCaller>("LionEventCaller");
    registry.add<InstantiaterObject>("InstantiaterObject");
    registry.add<InstantiaterEventCaller>("InstantiaterEventCaller");

    // Hazards and their reset callers.
    registry.add<NeedleObject>("NeedleObject");
    registry.add<SpikeScript>("SpikeScript");
    registry.add<DragonObject>("DragonObject");
    registry.add<DragonDisableScript>("DragonDisableScript");
    registry.add<ironScript>("ironScript");
    registry.add<ironSoundControl>("ironSoundControl");
    registry.add<wallMonster>("wallMonster");
    registry.add<NeedleEventCaller>("NeedleEventCaller");
    registry.add<DragonEventCaller>("DragonEventCaller");
    registry.add<IronEventCaller>("IronEventCaller");
    registry.add<StageResetCall>("StageResetCall");
    // Breakables: rocks with their shards and finder, wooden blocks with their parts.
    registry.add<RockBreak>("RockBreak");
    registry.add<ShardController>("ShardController");
    registry.add<ChildFinderForRock>("ChildFinderForRock");
    registry.add<WoodEventCaller>("WoodEventCaller");
    registry.add<WoodScript>("WoodScript");
    // The breakables end above; the entries from here to SettingManager stand under no heading of
    // their own.
    registry.add<GameManager>("GameManager");
    registry.add<StageLimitor>("StageLimitor");
    registry.add<starCountSource>("starCountSource");
    registry.add<realTimeStarChange>("realTimeStarChange");
    registry.add<DataManager>("DataManager");
    registry.add<adManager>("adManager");
    registry.add<HideBanner>("HideBanner");
    registry.add<TestAd>("TestAd");
    registry.add<SettingManager>("SettingManager");
    // The menu: its button targets, stage buttons, music, error panel, widget holder and the
    // texts that follow the language.
    registry.add<ReferenceSave>("ReferenceSave");
    registry.add<MenuManager>("MenuManager");
    registry.add<StageManager>("StageManager");
    registry.add<MusicControl>("MusicControl");
    registry.add<ErrorControl>("ErrorControl");
    registry.add<LanguageText>("LanguageText");

    // Trains and speed pads.
    registry.add<TrainEventCaller>("TrainEventCaller");
    registry.add<speedUp>("speedUp");
}

// Demonstrations that are neither platform nor game.
void registerHostComponents(platform::ComponentRegistry& registry) {
    // Its header lies in the host folder, unlike those of the game's classes. Further host
    // demonstrations belong here, so that registerGameClasses() stays a list of the game's classes
    // alone.
    registry.add<ShowcaseDemo>("ShowcaseDemo");
}

}  // namespace

// The game's part goes through the public registerGameComponents() and not the two helpers
// directly, so a group added there reaches both kinds of caller.
void registerAllComponents(platform::ComponentRegistry& registry) {
    platform::registerPlatformComponents(registry);
    registerGameComponents(registry);
}

// registerAllComponents() already includes this call. Using both on one registry would add the
// game's and the host's names twice.
void registerGameComponents(platform::ComponentRegistry& registry) {
    registerGameClasses(registry);
    registerHostComponents(registry);
}

}  // namespace host
