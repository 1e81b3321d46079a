#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class SceneObject;
class SoundSource;
class UiImage;
class UiText;
}  // namespace platform

// Everything around the run in a stage scene: the menus' texts in the player's language, the
// how-to-play panel, pause, resume and quit, the stage's sound switch, and the next-stage button
// with its star rule and its interstitial rhythm. Owns the sound multiplier and the menu flag.
// Losing focus (another window, the background) pauses the stage as the pause button does; the
// back key opens the pause menu, or resumes when the pause menu is the one open. A quit to the
// menu whose "Menu" load fails (now or after its ad) puts the time scale and the banner back as
// they were, so a paused stage stays paused with its pause menu working.
class GameManager : public platform::Component {
public:
    GameManager();
    static void describe(platform::ComponentTypeBuilder<GameManager>& t);

    platform::Ref<platform::SceneObject> StopMenu;
    platform::Ref<platform::SceneObject> ClearMenu;
    int StageNumber = 0;
    bool NotAllow = false;
    int SpecialNumber = 0;
    bool MenuChecker = false;
    platform::Ref<platform::SoundSource> BackgroundMusic;
    platform::Ref<platform::SoundSource> TouchSound;
    platform::Ref<platform::SoundSource> TicSound;
    platform::Ref<platform::UiImage> PauseImage;
    platform::Ref<platform::UiText> Pause_Restart;
    platform::Ref<platform::UiText> Pause_QuitGame;
    platform::Ref<platform::UiText> Pause_Resume;
    platform::Ref<platform::UiText> Clear_Restart;
    platform::Ref<platform::UiText> Clear_QuitGame;
    platform::Ref<platform::UiText> Clear_NextStage;
    platform::Ref<platform::UiText> Error_Main;
    platform::Ref<platform::UiText> Error_Sub;
    platform::Ref<platform::UiText> Error_Description;
    platform::Ref<platform::UiText> Error_Gray_Text;
    std::string EnglishAndKorean;  // font names
    std::string Chinese;
    platform::Ref<platform::SceneObject> On_Image;
    platform::Ref<platform::SceneObject> Off_Image;
    platform::Ref<platform::Animator> StageAlarm_Ani;
    platform::Ref<platform::UiText> StageAlarm_Text;
    platform::Ref<platform::SceneObject> BlockLayer;
    int Sound_On_Off = 1;
    platform::Ref<platform::SceneObject> EnglishHowTo;
    platform::Ref<platform::SceneObject> KoreanHowTo;
    platform::Ref<platform::SceneObject> ChineseHowTo;
    platform::Ref<platform::SceneObject> TraditionalHowTo;
    std::string SceneNumberForAD;

    void PauseGame();
    void ResumeGame();
    void ExittoMainMenu();
    void SoundOnAndOff();
    void NextStageButton();
    void NextStage_Trophy();

    // The stage's way of playing an effect sound: the source's volume times Sound_On_Off is
    // stored back before it plays, so a sound played while the switch is off stays silent for the
    // rest of the scene. Null sources are skipped.
    void PlayEffect(platform::SoundSource* source) const;
    // The same for components that may have no GameManager: without one the multiplier is 1.
    static void PlayEffect(const GameManager* gameManager, platform::SoundSource* source);

    // True while the pause menu (not the result or game-over state) covers the stage.
    bool pauseMenuOpen() const;

private:
    void onStart() override;
    void onFrame() override;

    void ShowStageMessage(bool thankYou);
    void NextStageTransition();
    platform::Routine TurnOffBlockLyaer();

    void MenuLoadFailed();

    float OriginalSound = 0.0f;
    int unlockedStage = 24;
    // The time scale when the player last asked to quit to the menu; empty when no quit waits.
    std::optional<float> timeScaleBeforeExit_;
};
