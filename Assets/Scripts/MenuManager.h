#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class SceneObject;
class UiText;
}  // namespace platform

// The target of the menu's buttons. Each press goes on to the persistent DataManager, so the
// buttons of every fresh copy of the menu reach the one that owns the record. Also runs the
// trophy panel, which opens from 45 stars on, and its localised warnings. The back key closes
// the panel in front, as its own close or back control does: the trophy panel, else the
// settings or the stage selection; on the main menu, or while the network error panel blocks the
// menu, it does nothing.
class MenuManager : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<MenuManager>& t);

    platform::Ref<platform::SceneObject> BronzePanel;
    platform::Ref<platform::Animator> BronzeAni;
    platform::Ref<platform::UiText> TrophyWarningText;
    std::string EnglishAndKoreanFont;  // font names
    std::string ChineseFont;
    platform::Ref<platform::SceneObject> BlockLayer;

    void saveGame();
    void DeleteGameData();
    void VolumeUp();
    void VolumeDown();
    void ChangeLanguageUP();
    void ChangeLanguageDown();
    void SensitiveUp();
    void SensitiveDown();
    void ModeChange();
    void OpenSetting();
    void BacktoMenu();
    void OpenStage();
    void QuitGame();
    void PlayOffline();

    void OpenBronze();
    void OpenComingsoon();
    void CloseBronze();

    static constexpr int starsForTrophies = 45;

private:
    void onFrame() override;
    void warn(const char* const (&texts)[4]);
};
