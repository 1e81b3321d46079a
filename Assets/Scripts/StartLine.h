#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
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
class ChildFinderForRock;
class Clear;
class GameManager;
class GameOverZone;
class PlayerControl;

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
    // The reset callers of the kinds not built yet are reached by their classes' registered names
    // ("LionEventCaller", …): a scene names the object that carries one, and a caller class plugs
    // in by registering under its name.
    std::vector<platform::Ref<platform::SceneObject>> woodObjectList;
    platform::Ref<platform::SceneObject> lionObjectList;
    platform::Ref<BallonEventCaller> ballonObjectList;
    platform::Ref<platform::SceneObject> IronObjectList;
    platform::Ref<platform::SceneObject> dragonObjectList;
    platform::Ref<platform::SceneObject> needleObjectList;
    platform::Ref<platform::SceneObject> rotationObjectList;
    platform::Ref<platform::SceneObject> trainObjectList;
    platform::Ref<platform::SceneObject> instantiaterObjectList;
    std::vector<platform::Ref<platform::Animator>> animatorsToControl;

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
    // The first component of the class registered as `className` on `holder`; null when there is
    // none or no class of that name is registered yet.
    platform::Component* componentOfClass(platform::SceneObject& holder,
                                          std::string_view className) const;
    // Every such component on the active objects of `root`'s subtree, in hierarchy order.
    std::vector<platform::Component*> componentsOfClass(const platform::SceneObject& root,
                                                        std::string_view className) const;

    bool Ani_Checker = false;
    platform::Vec2 originalTextPosition;
    platform::RoutineHandle overTimerHandle;
    bool goldtimer = false;
    bool silvertimer = false;
    bool normaltimer = false;
    bool redtimer = false;
    int timeOverCount_ = 0;
    int resetCount_ = 0;
};
