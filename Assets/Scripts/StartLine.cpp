/*
 * Runs the stage's timer as a cycle. Once the character's body leaves the zone, each frame takes
 * its time off Timer and calls UpdateTimerDisplay, which picks the colour band, shakes the text
 * and, at zero, freezes the character and starts the OverTimer routine. That routine waits and
 * calls ResetGame, which either leaves the reset to an ad or runs resetBody and finishReset at
 * once; ResetGameRecall runs the same pair without asking for an ad. While overTimerHandle is set,
 * no second time over starts and the text is not shaken.
 */
#include "StartLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "BallonEventCaller.h"
#include "ChildFinderForRock.h"
#include "Clear.h"
#include "DataManager.h"
#include "DragonEventCaller.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "InstantiaterEventCaller.h"
#include "IronEventCaller.h"
#include "LionEventCaller.h"
#include "NeedleEventCaller.h"
#include "PlayerControl.h"
#include "TrainEventCaller.h"
#include "WoodEventCaller.h"
#include "adManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "rotationEventCaller.h"
#include "speedUp.h"

namespace {

// Two decimals, so 7.5 gives "7.50". The largest float has 39 digits before the point, so 64 bytes
// hold any value with its sign, decimals and terminator.
std::string fixed2(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
    return buffer;
}

void switchOn(platform::Component* component, bool enabled) {
    if (component) component->setEnabled(enabled);
}

}  // namespace

void StartLine::describe(platform::ComponentTypeBuilder<StartLine>& t) {
    t.field("Player", &StartLine::Player);
    t.field("PlayerRigidBody", &StartLine::PlayerRigidBody);
    t.field("PlayerPropellerBody", &StartLine::PlayerPropellerBody);
    t.field("GameStart", &StartLine::GameStart);
    t.field("Timer", &StartLine::Timer);
    t.field("StopMenu", &StartLine::StopMenu);
    t.field("ClearMenu", &StartLine::ClearMenu);
    t.field("ClearScriptHere", &StartLine::ClearScriptHere);
    t.field("gameManagerScriptHere", &StartLine::gameManagerScriptHere);
    t.field("timerText", &StartLine::timerText);
    t.field("timerPosition", &StartLine::timerPosition);
    t.field("TimerAnimation", &StartLine::TimerAnimation);
    t.field("CharacterGameOverAnimation", &StartLine::CharacterGameOverAnimation);
    t.field("flagPos", &StartLine::flagPos);
    t.field("TouchSound", &StartLine::TouchSound);
    t.field("TimerSound", &StartLine::TimerSound);
    t.field("LoseSound", &StartLine::LoseSound);
    t.field("ScoreShower_Ani", &StartLine::ScoreShower_Ani);
    t.field("StartTimer", &StartLine::StartTimer);
    t.field("TimeOver_Ani", &StartLine::TimeOver_Ani);
    t.field("RestartElectricParticle", &StartLine::RestartElectricParticle);
    t.field("PauseImage_1", &StartLine::PauseImage_1);
    t.field("ControlScript", &StartLine::ControlScript);
    t.field("PropellerScript", &StartLine::PropellerScript);
    t.field("PlayerCollider", &StartLine::PlayerCollider);
    t.field("gameOverZone", &StartLine::gameOverZone);
    t.field("childForRockScriptHere", &StartLine::childForRockScriptHere);
    t.field("woodObjectList", &StartLine::woodObjectList);
    t.field("lionObjectList", &StartLine::lionObjectList);
    t.field("ballonObjectList", &StartLine::ballonObjectList);
    t.field("IronObjectList", &StartLine::IronObjectList);
    t.field("dragonObjectList", &StartLine::dragonObjectList);
    t.field("needleObjectList", &StartLine::needleObjectList);
    t.field("rotationObjectList", &StartLine::rotationObjectList);
    t.field("trainObjectList", &StartLine::trainObjectList);
    t.field("instantiaterObjectList", &StartLine::instantiaterObjectList);
    t.field("animatorsToControl", &StartLine::animatorsToControl);
    t.operation("ResetGame", &StartLine::ResetGame);
    t.operation("ResetGameRecall", &StartLine::ResetGameRecall);
    t.operation("ResetAndStopAllAnimations", &StartLine::ResetAndStopAllAnimations);
    t.operation("StopAllSpeedUpBoosts", &StartLine::StopAllSpeedUpBoosts);
}

void StartLine::onStart() {
    // The resting place of the timer text: the shake is always worked out from this offset, so the
    // jitter of one frame never adds to that of the next.
    if (timerPosition) originalTextPosition = timerPosition->offset();
    Ani_Checker = false;
    DataManager::ApplyVolumeSetting(TouchSound.get());
    DataManager::ApplyVolumeSetting(TimerSound.get());
    DataManager::ApplyVolumeSetting(LoseSound.get());
    // StartTimer alone sets the length of a run; a Timer value set in the scene is overwritten
    // here.
    Timer = StartTimer;
    if (timerText) timerText->setText(fixed2(StartTimer));
    if (TimerAnimation) TimerAnimation->setSpeed(0.5f);
    if (Player) playerStartRotation_ = Player->localRotation();
    if (PlayerPropellerBody) {
        propellerStartPosition_ = PlayerPropellerBody->object().localPosition();
        propellerStartRotation_ = PlayerPropellerBody->object().localRotation();
    }
}

void StartLine::onOverlapContinue(const platform::Overlap& overlap) {
    // Overlaps continue step after step, but Ani_Checker lets only the first one of a stay set the
    // animator's flags; the end of the overlap arms it again.
    if (!overlap.other || !overlap.other->compareTag("mainBody") || Ani_Checker) return;
    Ani_Checker = true;
    if (ScoreShower_Ani) {
        ScoreShower_Ani->setBool("in", true);
        ScoreShower_Ani->setBool("out", false);
    }
}

void StartLine::onOverlapEnd(const platform::Overlap& overlap) {
    if (!overlap.other || !overlap.other->compareTag("mainBody")) return;
    if (Ani_Checker) {
        Ani_Checker = false;
        if (ScoreShower_Ani) {
            ScoreShower_Ani->setBool("out", true);
            ScoreShower_Ani->setBool("in", false);
        }
    }
    // The countdown starts on leaving the zone, whether or not the score display was shown. The
    // "Back" trigger fired by the reset is withdrawn in case it is still pending, so it cannot act
    // in the middle of the run.
    GameStart = true;
    if (CharacterGameOverAnimation) CharacterGameOverAnimation->clearTrigger("Back");
}

void StartLine::onFrame() {
    if (!GameStart) return;
    // Nothing here clears GameStart before the reset, so Timer goes on falling below zero while
    // the time over waits; the display code has to cope with negative values.
    Timer -= engine().time().deltaTime();
    UpdateTimerDisplay();
}

void StartLine::UpdateTimerDisplay() {
    // The last 15 percent of the run: with a StartTimer of 60 the limit is 9 seconds.
    // ApplyShakeEffect works out the same limit and must agree with this one.
    const float redLimit = StartTimer * 0.15f;
    const Clear* clear = ClearScriptHere.get();
    bool* flag;
    platform::Color colour;
    float speed = -1.0f;  // negative: the band leaves the pulse as it is
    bool red = false;
    // The order decides: a medal band wins over red. With StartTimer 60, Gold 40 and Silver 20, 45
    // is green, 25 yellow, 15 grey and 9 red; with Silver 5, 8 is still yellow and red begins only
    // below 5. Without a Clear script only grey and red remain.
    if (clear && Timer >= clear->Gold) {
        flag = &goldtimer;
        colour = {0.0f, 1.0f, 0.0f, 0.8f};
        speed = 0.5f;
    } else if (clear && Timer >= clear->Silver) {
        flag = &silvertimer;
        colour = {1.0f, 1.0f, 0.0f, 0.8f};
        speed = 1.0f;
    } else if (Timer <= redLimit) {
        flag = &redtimer;
        colour = {1.0f, 0.0f, 0.0f, 0.8f};
        speed = 2.0f;
        red = true;
    } else {
        flag = &normaltimer;
        colour = {0.84f, 0.84f, 0.84f, 0.8f};
    }
    // Colour and pulse speed are written only on entering a band. The flags of the bands already
    // passed stay set until resetBody clears them together, so each band is applied once between
    // resets.
    if (!*flag) {
        if (timerText) timerText->setColor(colour);
        if (speed >= 0.0f && TimerAnimation) TimerAnimation->setSpeed(speed);
        *flag = true;
    }

    GameManager* gm = gameManagerScriptHere.get();
    if (red && !overTimerHandle) {
        // The sound is started again whenever it has run out, which repeats it through the red
        // band. An open menu keeps it from starting but does not stop the shake.
        if (!(gm && gm->MenuChecker) && TimerSound && !TimerSound->isPlaying())
            GameManager::PlayEffect(gm, TimerSound.get());
        ApplyShakeEffect();
    }

    // Strictly above zero, so a negative time is never written; the time over writes "0.00"
    // itself, and that text then stays until the reset.
    if (Timer > 0.0f && timerText) timerText->setText(fixed2(Timer));

    // A stuck death whose time has come takes precedence over the time over, so one run does not
    // end in both ways. overTimerRunning() serves the opposite case.
    const bool stuckDeathDue =
        gameOverZone && gameOverZone->stuckTimer >= gameOverZone->stuckTimeThreshold;
    if (Timer <= 0.0f && !overTimerHandle && !stuckDeathDue) {
        ++timeOverCount_;
        GameManager::PlayEffect(gm, LoseSound.get());
        switchOn(ControlScript.get(), false);
        switchOn(PlayerCollider.get(), false);
        switchOn(PropellerScript.get(), false);
        switchOn(PauseImage_1.get(), false);
        if (ClearScriptHere) ClearScriptHere->MovePossible = 0;
        if (PlayerRigidBody) {
            // Stopped first and then made kinematic, so that neither the last speed nor gravity
            // carries the character on during the wait. resetBody makes the body dynamic again.
            PlayerRigidBody->setVelocity({0.0f, 0.0f});
            PlayerRigidBody->setKinematic(true);
        }
        if (gm) gm->MenuChecker = true;
        // From here the handle blocks this branch: without it, every further frame at or below
        // zero would count another time over and start another routine.
        overTimerHandle = startRoutine(OverTimer());
        if (TimeOver_Ani) TimeOver_Ani->play("TimeOver", 0);
        if (CharacterGameOverAnimation)
            CharacterGameOverAnimation->play("GameOverCharacterAnimation", 1);
        if (timerText) timerText->setText("0.00");
    }
}

void StartLine::ApplyShakeEffect() {
    if (!timerPosition) return;
    platform::Random& random = engine().random();
    const float k = random.range(0.8f, 1.2f);
    const float r = random.range(-1.0f, 1.0f);
    const float redLimit = StartTimer * 0.15f;
    // Falls from 1 at the red limit to 0 at time zero, so g grows from 2 to 4. With a limit of 9
    // and 4.5 seconds left, share is 0.5 and g is 3. A StartTimer of 0 takes the other branch
    // instead of dividing by zero.
    const float share = redLimit > 0.0f ? std::clamp(Timer / redLimit, 0.0f, 1.0f) : 0.0f;
    const float g = (2.0f - share) * 2.0f;
    const float t = float(engine().time().time());
    const float jx = random.range(-0.5f, 0.5f);
    const float jy = random.range(-0.5f, 0.5f);
    // Both axes share k and r but swing at different rates, 21 and 25.2 radians per second, so the
    // text does not simply circle. The largest shift on an axis is 0.5 + 1.2 * 2 * 4 = 10.1.
    timerPosition->setOffset(
        {originalTextPosition.x + jx + k * (r + std::sin(21.0f * t)) * g,
         originalTextPosition.y + jy + k * (r + std::cos(21.0f * 1.2f * t)) * g});
}

platform::Routine StartLine::OverTimer() {
    co_await platform::seconds(3.3);
    ResetTextPosition();
    // Has to stay the last step: resetBody stops overTimerHandle, which is this very routine, so
    // code after the call could not count on running.
    ResetGame();
}

void StartLine::ResetTextPosition() {
    if (!timerPosition) return;
    timerPosition->setOffset(originalTextPosition);
    timerPosition->setOffset({240.0f, -108.0f});
}

void StartLine::ResetGame() {
    GameManager::PlayEffect(gameManagerScriptHere.get(), TouchSound.get());
    // With no interstitial to show, no closed ad would ever bring the reset: a death or a time
    // over would leave the stage frozen. An ad that is due but cannot be shown resets now too.
    if (adManager::interstitialBefore(7, 3)) return;
    // Reached only when no interstitial takes over the reset. A scene without an ad manager skips
    // the banner and resets all the same.
    if (adManager* ads = adManager::_instance()) ads->HideBannerAd();
    resetBody();
    finishReset();
}

// The reset that an ad held back: the same two steps as in ResetGame, but without the touch sound
// and without asking for an ad again, which could put the reset off once more.
void StartLine::ResetGameRecall() {
    log().info("광고 후 리셋 호출");
    resetBody();
    finishReset();
}

void StartLine::resetBody() {
    ++resetCount_;
    // Has to be restored before finishReset refreshes the display: with Timer still at or below
    // zero and the handle stopped, that refresh would start a new time over at once.
    Timer = StartTimer;
    if (timerText) timerText->setText(fixed2(StartTimer));
    if (StopMenu) StopMenu->setActive(false);
    if (ClearMenu) ClearMenu->setActive(false);
    engine().time().setTimeScale(1.0f);
    if (PlayerRigidBody) PlayerRigidBody->setKinematic(false);
    if (Clear* clear = ClearScriptHere.get()) {
        clear->MovePossible = 1;
        clear->GameClear = false;
        if (clear->StartImage_2) clear->StartImage_2->setSprite(clear->StartImage_Yellow);
        if (clear->StartImage_3) clear->StartImage_3->setSprite(clear->StartImage_Yellow);
    }
    // Holds the countdown at StartTimer until the body leaves the zone again.
    GameStart = false;
    if (CharacterGameOverAnimation) CharacterGameOverAnimation->fireTrigger("Back");
    if (RestartElectricParticle) RestartElectricParticle->play();
    if (Player && flagPos) {
        Player->setPosition(flagPos->position());
        Player->setLocalRotation(playerStartRotation_);
    }
    if (PlayerRigidBody) {
        // Moving the character does not take its speed away; without this it would leave the start
        // with the motion of the last try.
        PlayerRigidBody->setVelocity({0.0f, 0.0f});
        PlayerRigidBody->setAngularVelocity(0.0f);
    }
    // The propeller hangs on the character by joints: left as the last try bent it, it would
    // swing back from there.
    if (PlayerPropellerBody) {
        PlayerPropellerBody->object().setLocalPosition(propellerStartPosition_);
        PlayerPropellerBody->object().setLocalRotation(propellerStartRotation_);
        PlayerPropellerBody->setVelocity({0.0f, 0.0f});
        PlayerPropellerBody->setAngularVelocity(0.0f);
    }
    if (gameManagerScriptHere) gameManagerScriptHere->MenuChecker = false;
    // A retry that comes while the time over still waits (a death just before it, say) must not
    // be followed by a second reset from the time over.
    stopRoutine(overTimerHandle);
    // With the flags cleared, the next refresh applies colour and pulse again even if the new run
    // starts in the band where the last one ended.
    goldtimer = silvertimer = normaltimer = redtimer = false;
    // The counterpart of the switches thrown at a time over; whatever is switched off there has to
    // be switched on again here.
    switchOn(PauseImage_1.get(), true);
    switchOn(ControlScript.get(), true);
    switchOn(PropellerScript.get(), true);
    switchOn(PlayerCollider.get(), true);
    if (GameOverZone* zone = gameOverZone.get()) {
        zone->isStuck = false;
        zone->stuckTimer = 0.0f;
        // An obstacle left over from the last run would keep the list from emptying, and the zone
        // would go on counting as stuck.
        zone->collidingObstacles.clear();
        switchOn(zone->deadzone.get(), true);
    }
    if (ControlScript) ControlScript->GameOverParticleSystem();
    StopAllSpeedUpBoosts();
    // The reset callers in their order: rocks, lions, the balloons that hold them, the iron
    // they may drop, dragons, needles, rotating objects, trains, and the spawners last.
    if (childForRockScriptHere) childForRockScriptHere->CallFunctionToAllChildren();
    if (lionObjectList) lionObjectList->LionResetCaller();
    if (ballonObjectList) ballonObjectList->BallonResetCaller();
    if (IronObjectList) IronObjectList->IronResetCaller();
    if (dragonObjectList) dragonObjectList->DragonResetCaller();
    if (needleObjectList) needleObjectList->NeedleResetCaller();
    if (rotationObjectList) rotationObjectList->RotationResetCaller();
    if (trainObjectList) trainObjectList->TrainResetCaller();
    if (instantiaterObjectList) instantiaterObjectList->InstantiaterResetCaller();
    if (!animatorsToControl.empty()) ResetAndStopAllAnimations();
    // The entries are group objects, not the callers themselves; the callers are looked up below
    // each group at every reset.
    for (const platform::Ref<platform::SceneObject>& group : woodObjectList) {
        if (!group) continue;
        for (WoodEventCaller* wood : group->getComponentsInChildren<WoodEventCaller>())
            wood->resetSetting();
    }
    // With everything back where the load put it, the physics starts over as at the load too:
    // no time gathered toward a step, and a world that keeps nothing of the run before (a joint
    // stretched while the stage stood frozen would hand its load back to the character).
    engine().restartPhysicsSteps();
    // Comes after the reset callers, so the new world is built from the restored places. The
    // stageReset listeners run after it: whatever they move is moved in the rebuilt world.
    platform::PhysicsWorld::of(scene()).rebuild();
    stageReset.call();
}

void StartLine::finishReset() {
    // The green lasts only until the next line: with the flags just cleared, the refresh sets the
    // colour of the band that StartTimer falls in, for instance grey if it lies below both medal
    // times.
    if (timerText) timerText->setColor({0.0f, 1.0f, 0.0f, 0.8f});
    UpdateTimerDisplay();
}

void StartLine::ResetAndStopAllAnimations() {
    for (const platform::Ref<platform::Animator>& entry : animatorsToControl) {
        platform::Animator* animator = entry.get();
        if (!animator || !animator->object().activeInHierarchy() || !animator->enabled()) continue;
        const std::string state = animator->currentState(0).name;
        // Rewinds the state that layer 0 is in now, which need not be the one it began with. A
        // playSpeed of 0 then holds it on its first frame, provided the state scales its speed by
        // that parameter.
        if (!state.empty()) animator->play(state, 0, 0.0f);
        animator->setFloat("playSpeed", 0.0f);
    }
}

void StartLine::StopAllSpeedUpBoosts() {
    for (speedUp* pad : scene().findComponents<speedUp>())
        pad->StopBoost();  // a pad switched off mid-boost still boosts until stopped
}
