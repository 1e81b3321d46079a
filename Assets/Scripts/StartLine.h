#pragma once

#include <string_view>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class CircleCollider;
class ParticleEffect;
class PolygonCollider;
class SceneObject;
class SoundSource;
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

class BallonEventCaller;
class InstantiaterEventCaller;
class LionEventCaller;
class DragonEventCaller;
class IronEventCaller;
class NeedleEventCaller;
class TrainEventCaller;
class ChildFinderForRock;
class Clear;
class GameManager;
class GameOverZone;
class PlayerControl;
class rotationEventCaller;

// The start zone and the owner of one run: counts the run timer down once the character's body
// leaves the zone, colours and shakes the timer text, ends the run with a time over at 0, and
// puts the stage back to its starting state on a retry (with the retries' ad pacing).
class StartLine : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<StartLine>& t);

    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::Body> PlayerRigidBody;
    platform::Ref<platform::Body> PlayerPropellerBody;
    bool GameStart = false;
    float Timer = 0.0f;
    platform::Ref<platform::SceneObject> StopMenu;
    platform::Ref<platform::SceneObject> ClearMenu;
    platform::Ref<Clear> ClearScriptHere;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<platform::UiText> timerText;
    platform::Ref<platform::UiRect> timerPosition;
    platform::Ref<platform::Animator> TimerAnimation;
    platform::Ref<platform::Animator> CharacterGameOverAnimation;
    platform::Ref<platform::SceneObject> flagPos;
    platform::Ref<platform::SoundSource> TouchSound;
    platform::Ref<platform::SoundSource> TimerSound;
    platform::Ref<platform::SoundSource> LoseSound;
    platform::Ref<platform::Animator> ScoreShower_Ani;
    float StartTimer = 0.0f;
    platform::Ref<platform::Animator> TimeOver_Ani;
    platform::Ref<platform::ParticleEffect> RestartElectricParticle;
    platform::Ref<platform::UiImage> PauseImage_1;
    platform::Ref<PlayerControl> ControlScript;
    platform::Ref<platform::PolygonCollider> PropellerScript;
    platform::Ref<platform::CircleCollider> PlayerCollider;
    platform::Ref<GameOverZone> gameOverZone;
    platform::Ref<ChildFinderForRock> childForRockScriptHere;
    std::vector<platform::Ref<platform::SceneObject>> woodObjectList;
    platform::Ref<LionEventCaller> lionObjectList;
    platform::Ref<BallonEventCaller> ballonObjectList;
    platform::Ref<IronEventCaller> IronObjectList;
    platform::Ref<DragonEventCaller> dragonObjectList;
    platform::Ref<NeedleEventCaller> needleObjectList;
    platform::Ref<rotationEventCaller> rotationObjectList;
    platform::Ref<TrainEventCaller> trainObjectList;
    platform::Ref<InstantiaterEventCaller> instantiaterObjectList;
    std::vector<platform::Ref<platform::Animator>> animatorsToControl;

    // Called at the end of every stage reset, after the reset callers: how a scene binds an
    // object that no reset caller knows (a wall monster) to the reset (see StageResetCall).
    platform::ListenerList<> stageReset;

    void ResetGame();
    void ResetGameRecall();
    void ResetAndStopAllAnimations();
    void StopAllSpeedUpBoosts();

    // True from a time over until the reset: blocks a second time over and a stuck death.
    bool overTimerRunning() const { return bool(overTimerHandle); }

    // Run figures since the scene loaded, not save data: time overs, and resets of the stage
    // (after a death, a time over or a retry button; one reset held behind an ad counts when it
    // happens).
    int timeOvers() const { return timeOverCount_; }
    int resets() const { return resetCount_; }

private:
    void onStart() override;
    void onFrame() override;
    // An overlap counts from its first physics step: the engine reports that step as its begin
    // and only the later ones as continuing.
    void onOverlapBegin(const platform::Overlap& overlap) override { onOverlapContinue(overlap); }
    void onOverlapContinue(const platform::Overlap& overlap) override;
    void onOverlapEnd(const platform::Overlap& overlap) override;

    void UpdateTimerDisplay();
    void ApplyShakeEffect();
    platform::Routine OverTimer();
    void ResetTextPosition();
    void resetBody();
    void finishReset();

    bool Ani_Checker = false;
    platform::Vec2 originalTextPosition;
    platform::RoutineHandle overTimerHandle;
    bool goldtimer = false;
    bool silvertimer = false;
    bool normaltimer = false;
    bool redtimer = false;
    int timeOverCount_ = 0;
    int resetCount_ = 0;
    // The character's turn and its propeller's place on it when the scene started: the reset
    // puts them back with the character, so a retry starts from the pose the first try did.
    float playerStartRotation_ = 0.0f;
    platform::Vec3 propellerStartPosition_;
    float propellerStartRotation_ = 0.0f;
};
