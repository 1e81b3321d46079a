// The menu: its panels, the settings buttons, its texts in the chosen language and its update
// once the record is loaded.
#include <algorithm>

#include "DataManager.h"
#include "DataManagerShared.h"
#include "Localised.h"
#include "StageManager.h"
#include "adManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// The menu's texts, one row per language code 1 to 4 (their spaces centre them on the buttons).
struct MenuTexts {
    const char* languageType;
    const char* startGame;
    const char* exitGame;
    const char* language;
    const char* sensitive;
    const char* setting;
    const char* tiltMode;
    const char* volume;
};

// The initialisers are positional: each row lists its strings in the order of the struct's fields.
// A field added or moved there needs the same change in all four rows.
const MenuTexts menuTexts[4] = {
    {"English", "START GAME", "          EXIT          ", "LANGUAGE", "SENSITIVE",
     "     SETTING     ", "TILT MODE", "VOLUME"},
    {"한글", "         시작         ", "         종료         ", "언어", "민감도",
     "         설정         ", "회전모드", "사운드 크기"},
    {"中文(简体)", "   开始游戏   ", "   结束游戏   ", "语言", "灵敏度", "       设定       ",
     "旋转模式", "音量"},
    {"中文(繁體)", "   開始遊戲   ", "   結束遊戲   ", "語言", "靈敏度", "       設定       ",
     "旋轉模式", "音量"},
};

// A null label is skipped here, as a null source is in play, so callers pass optional references
// on without checking them first.
void setText(platform::UiText* text, const std::string& value) {
    if (text) text->setText(value);
}

void play(platform::SoundSource* source) {
    if (source) source->play();
}

}  // namespace

using DataManagerShared::setActive;
using DataManagerShared::settingsLine;

// Hides the other panels before activating the chosen one, so no two of the three end up active
// together. With a null argument all three are hidden and nothing is shown.
void DataManager::showPanel(platform::SceneObject* shown) {
    play(TouchSound.get());
    for (platform::SceneObject* panel : {MainMenu.get(), SettingMenu.get(), StageMenu.get()})
        if (panel != shown) setActive(panel, false);
    setActive(shown, true);
}

void DataManager::OpenStage() {
    showPanel(StageMenu.get());
}

void DataManager::OpenSetting() {
    showPanel(SettingMenu.get());
}

void DataManager::BacktoMenu() {
    showPanel(MainMenu.get());
}

void DataManager::QuitGame() {
    play(TouchSound.get());
    log().info("quitting the game");
    engine().quit();
}

void DataManager::playTick() {
    play(TicSound.get());
}

// The menu's tick and click follow the setting as the music does; SensitiveUp's own fading of
// the tick starts again from here.
void DataManager::applyVolume() {
    // The three products start from kept base volumes, not from the source's current volume, so
    // calling this again does not compound the factor. A base of 0.5 at Volume 4 gives 0.5 * 4 *
    // 0.1 = 0.2, which ApplyShare then scales by the player's share for music or effects.
    if (BackgroundSound)
        BackgroundSound->setVolume(
            ApplyShare(originalSound * float(dataSetting.Volume) * 0.1f, SoundKind::Music));
    if (TicSound)
        TicSound->setVolume(
            ApplyShare(tickVolume_ * float(dataSetting.Volume) * 0.1f, SoundKind::Effect));
    if (TouchSound)
        TouchSound->setVolume(
            ApplyShare(touchVolume_ * float(dataSetting.Volume) * 0.1f, SoundKind::Effect));
}

void DataManager::VolumeUp() {
    // At the upper limit the press is silent as well as without effect. The sensitivity and
    // language buttons differ: they tick even when their value stays put.
    if (dataSetting.Volume >= 10) return;
    playTick();
    ++dataSetting.Volume;
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    applyVolume();
}

void DataManager::VolumeDown() {
    // Volume stops at 0, where the factor in applyVolume is 0 and the music, tick and click are
    // silent.
    if (dataSetting.Volume <= 0) return;
    playTick();
    --dataSetting.Volume;
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    applyVolume();
}

void DataManager::ChangeLanguageUP() {
    playTick();
    // The code stops at 4 and does not wrap round to 1. The texts are applied again even then, so
    // languageApplied also fires for a press that changed nothing.
    if (dataSetting.languageSetting < 4) ++dataSetting.languageSetting;
    applyMenuTexts();
}

void DataManager::ChangeLanguageDown() {
    playTick();
    if (dataSetting.languageSetting > 1) --dataSetting.languageSetting;
    applyMenuTexts();
}

// At Volume 5 a tick standing at 0.8 plays at 0.4 on the first press and at 0.2 on the second; at
// Volume 10 the factor is 1 and it keeps its level.
void DataManager::SensitiveUp() {
    // The tick takes the volume factor again at every press, so below full volume it fades.
    if (TicSound) TicSound->setVolume(TicSound->volume() * 0.1f * float(dataSetting.Volume));
    playTick();
    // The limit is tested after the sound, so a press at 5 still ticks but leaves the number
    // alone.
    if (dataSetting.sensitive >= 5) return;
    ++dataSetting.sensitive;
    setText(Sensitive_Number.get(), std::to_string(dataSetting.sensitive));
}

void DataManager::SensitiveDown() {
    playTick();
    if (dataSetting.sensitive <= 1) return;
    --dataSetting.sensitive;
    setText(Sensitive_Number.get(), std::to_string(dataSetting.sensitive));
}

void DataManager::ModeChange() {
    playTick();
    dataSetting.RotationMode = !dataSetting.RotationMode;
    // The object is active exactly while RotationMode is false. UpdateUiAndData applies the same
    // inversion, and the two must stay in step.
    if (OnAndOff) OnAndOff->object().setActive(!dataSetting.RotationMode);
}

void DataManager::applyMenuTexts() {
    const int code = dataSetting.languageSetting;
    // Called before the font is looked up, so its listeners receive the code even when the menu's
    // own labels cannot be changed.
    languageApplied.call(code);
    const std::string* font = Localised::fontFor(code, KoreanAndEnglish, Chinese);
    // Without a font for the code the labels keep their former font and text, and menuTexts is
    // never indexed with that code's row.
    if (!font) return;
    const MenuTexts& texts = menuTexts[Localised::row(code)];
    const std::pair<platform::UiText*, const char*> labels[] = {
        {Language_Type.get(), texts.languageType}, {Text_StartGame.get(), texts.startGame},
        {Text_ExitGame.get(), texts.exitGame},     {Text_Language.get(), texts.language},
        {Text_Sensitive.get(), texts.sensitive},   {Text_Setting.get(), texts.setting},
        {Text_TilMode.get(), texts.tiltMode},      {Text_Volume.get(), texts.volume},
    };
    for (const auto& [label, text] : labels) {
        if (!label) continue;
        label->setFont(*font);
        label->setText(text);
    }
}

// Only stageStarCount is summed; the stars in TrophyStageStarCount do not enter this total.
int DataManager::starTotal() const {
    return dataSetting.starsOfFirstStages(DataSetting::StageCount);
}

// Spreads the work over three frames: first the settings and star texts, then the stage buttons
// and labels, then the ads and the music. It is a routine, so code after the first co_await does
// not run within the same frame as the start.
platform::Routine DataManager::UpdateUiAndData() {
    // A default record has every stage set to false, so without this line a new player's first
    // entry would stay false too.
    dataSetting.stageList[0] = true;
    if (OnAndOff) OnAndOff->object().setActive(!dataSetting.RotationMode);
    setText(Sensitive_Number.get(), std::to_string(dataSetting.sensitive));
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    // Has to come before the music is played at the end, so that it starts at the stored volume.
    applyVolume();
    totalStars = starTotal();
    setText(Text_StarCount.get(), std::to_string(totalStars));
    if (totalStars >= 1) {
        // The two counters stop at 25 and 50: a total of 30 shows 25 and 30. With no stars at all
        // the texts are left as they are.
        setText(Text_11StageStarCount.get(), std::to_string(std::min(totalStars, 25)));
        setText(Text_21StageStarCount.get(), std::to_string(std::min(totalStars, 50)));
    }
    if (totalStars >= 45) {
        setActive(BronzeStar.get(), false);
        setActive(BronzeNum.get(), false);
        if (BronzeTrophy) BronzeTrophy->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        if (platform::UiText* name = BronzeUserName.get()) {
            // Only the alpha is changed; the name keeps the red, green and blue it already has.
            platform::Color opaque = name->color();
            opaque.a = 1.0f;
            name->setColor(opaque);
            name->setText(userName);
        }
    }
    co_await platform::nextFrame();

    // Runs after stageList[0] and totalStars are set above, so a button that reads either one sees
    // the updated value.
    for (const platform::Ref<StageManager>& button : All_Of_Stage_Manager_Script)
        if (button) button->OndataLoad();
    applyMenuTexts();
    co_await platform::nextFrame();

    log().info("try load AD");
    // _adManager is preferred when it is set and the shared instance is the fallback. With
    // neither, the ads are skipped and the music still starts.
    if (adManager* ads = _adManager ? _adManager.get() : adManager::_instance()) {
        ads->MakeBannerAd();
        ads->InitializeAds();
    }
    play(BackgroundSound.get());
    log().info("Ui and Data Update Success :Loading Success  " + settingsLine(dataSetting));
}
