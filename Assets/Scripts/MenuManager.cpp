/*
 * Passes menu presses on to the live DataManager and handles the trophy panel and its notices on
 * the spot. The record and page buttons go through forward, which looks the DataManager up at the
 * moment of the press, so this component holds no reference to it. OpenBronze reads the star total
 * and either raises the panel together with its block layer or calls warn, which OpenComingsoon
 * uses too. On a frame with a back press, onFrame closes at most one layer, testing from the front
 * one backwards.
 */
#include "MenuManager.h"

#include "DataManager.h"
#include "ErrorControl.h"
#include "Localised.h"
#include "OptionsMenu.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace {

const char* const needStarsTexts[4] = {
    "Need to collect at least 45 stars",
    "최소한 45개의 별을 모아야 합니다",
    "至少需要收集45颗星星",
    "至少需要收集45顆星星",
};

const char* const comingSoonTexts[4] = {
    "Stay tuned for our next update!",
    "다음 업데이트를 기대해주세요!",
    "敬请期待下一次更新!",
    "敬請期待下一次更新!",
};

// A scene reference that was left unset is skipped, so the panel and its block layer work
// independently of each other.
void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

bool shown(const platform::SceneObject* object) {
    return object && object->activeSelf();
}

// The operation is a template argument, so each button's method names its DataManager counterpart
// at compile time. Without a DataManager the press does nothing.
template <void (DataManager::*Operation)()>
void forward() {
    if (DataManager* data = DataManager::Instance()) (data->*Operation)();
}

}  // namespace

void MenuManager::describe(platform::ComponentTypeBuilder<MenuManager>& t) {
    t.field("BronzePanel", &MenuManager::BronzePanel);
    t.field("BronzeAni", &MenuManager::BronzeAni);
    t.field("TrophyWarningText", &MenuManager::TrophyWarningText);
    t.field("EnglishAndKoreanFont", &MenuManager::EnglishAndKoreanFont);
    t.field("ChineseFont", &MenuManager::ChineseFont);
    t.field("BlockLayer", &MenuManager::BlockLayer);
    t.operation("saveGame", &MenuManager::saveGame);
    t.operation("DeleteGameData", &MenuManager::DeleteGameData);
    t.operation("VolumeUp", &MenuManager::VolumeUp);
    t.operation("VolumeDown", &MenuManager::VolumeDown);
    t.operation("ChangeLanguageUP", &MenuManager::ChangeLanguageUP);
    t.operation("ChangeLanguageDown", &MenuManager::ChangeLanguageDown);
    t.operation("SensitiveUp", &MenuManager::SensitiveUp);
    t.operation("SensitiveDown", &MenuManager::SensitiveDown);
    t.operation("ModeChange", &MenuManager::ModeChange);
    t.operation("OpenSetting", &MenuManager::OpenSetting);
    t.operation("BacktoMenu", &MenuManager::BacktoMenu);
    t.operation("OpenStage", &MenuManager::OpenStage);
    t.operation("QuitGame", &MenuManager::QuitGame);
    t.operation("PlayOffline", &MenuManager::PlayOffline);
    t.operation("OpenBronze", &MenuManager::OpenBronze);
    t.operation("OpenComingsoon", &MenuManager::OpenComingsoon);
    t.operation("CloseBronze", &MenuManager::CloseBronze);
}

void MenuManager::saveGame() {
    forward<&DataManager::SaveData>();
}
void MenuManager::PlayOffline() {
    forward<&DataManager::PlayOffline>();
}
void MenuManager::DeleteGameData() {
    forward<&DataManager::deleteData>();
}
void MenuManager::VolumeUp() {
    forward<&DataManager::VolumeUp>();
}
void MenuManager::VolumeDown() {
    forward<&DataManager::VolumeDown>();
}
void MenuManager::ChangeLanguageUP() {
    forward<&DataManager::ChangeLanguageUP>();
}
void MenuManager::ChangeLanguageDown() {
    forward<&DataManager::ChangeLanguageDown>();
}
void MenuManager::SensitiveUp() {
    forward<&DataManager::SensitiveUp>();
}
void MenuManager::SensitiveDown() {
    forward<&DataManager::SensitiveDown>();
}
void MenuManager::ModeChange() {
    forward<&DataManager::ModeChange>();
}
void MenuManager::OpenSetting() {
    forward<&DataManager::OpenSetting>();
}
void MenuManager::BacktoMenu() {
    forward<&DataManager::BacktoMenu>();
}
void MenuManager::OpenStage() {
    forward<&DataManager::OpenStage>();
}
void MenuManager::QuitGame() {
    forward<&DataManager::QuitGame>();
}

// The parameter is a reference to an array of exactly four texts, which keeps every row from 0 to
// 3 in range. A non-null font also means the code has a row, so the one check on font covers the
// index: code 3 gives the Chinese font and row 2.
void MenuManager::warn(const char* const (&texts)[4]) {
    const int code = Localised::languageCode();
    const std::string* font = Localised::fontFor(code, EnglishAndKoreanFont, ChineseFont);
    if (TrophyWarningText && font) {
        TrophyWarningText->setFont(*font);
        TrophyWarningText->setText(texts[Localised::row(code)]);
    }
    // Outside the check above, so a language code without a row still plays the animation, with
    // the text left as it was.
    if (BronzeAni) BronzeAni->play("TrophyAnimation", 0, 0.0f);
}

void MenuManager::OpenBronze() {
    const DataManager* data = DataManager::Instance();
    // 45 stars open the panel and 44 give the warning; a missing DataManager counts as too few.
    if (data && data->totalStars >= starsForTrophies) {
        setActive(BlockLayer.get(), true);
        setActive(BronzePanel.get(), true);
        return;
    }
    warn(needStarsTexts);
}

void MenuManager::OpenComingsoon() {
    warn(comingSoonTexts);
}

void MenuManager::CloseBronze() {
    setActive(BlockLayer.get(), false);
    setActive(BronzePanel.get(), false);
}

void MenuManager::onFrame() {
    if (!engine().input().backPressed()) return;
    const DataManager* data = DataManager::Instance();
    // The error panel swallows the press, so nothing behind it closes.
    if (data && data->ErrorControlHere && shown(data->ErrorControlHere->ErrorImage.get())) return;
    if (shown(BronzePanel.get())) {
        CloseBronze();
        return;
    }
    if (auto* options = object().getComponent<OptionsMenu>(); options && options->pageShown()) {
        options->Back();
        return;
    }
    // Reached only when neither the trophy panel nor an options page took the press.
    if (data && (shown(data->SettingMenu.get()) || shown(data->StageMenu.get()))) BacktoMenu();
}
