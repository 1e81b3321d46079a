#include "OptionsMenu.h"

#include <cmath>
#include <cstdio>

#include "DataManager.h"
#include "Localised.h"
#include "PlayerControl.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace {

const char* const kSizeNames[3][4] = {
    {"SMALL", "작게", "小", "小"},
    {"MEDIUM", "보통", "中", "中"},
    {"LARGE", "크게", "大", "大"},
};
const char* const kNotSaved[4] = {
    "Not saved on this device: it lasts until the game ends",
    "기기에 저장되지 않았습니다: 게임을 끝낼 때까지만 유지됩니다",
    "未能保存到此设备: 仅在本次游戏中有效",
    "未能儲存到此裝置: 僅在本次遊戲中有效",
};

void setText(platform::UiText* text, const std::string& value) {
    if (text) text->setText(value);
}

bool shown(const platform::SceneObject* object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void OptionsMenu::describe(platform::ComponentTypeBuilder<OptionsMenu>& t) {
    t.field("MorePage", &OptionsMenu::MorePage)
        .field("SettingMenu", &OptionsMenu::SettingMenu)
        .field("LeftHandedCheck", &OptionsMenu::LeftHandedCheck)
        .field("SizeValue", &OptionsMenu::SizeValue)
        .field("OpacityValue", &OptionsMenu::OpacityValue)
        .field("MusicValue", &OptionsMenu::MusicValue)
        .field("EffectsValue", &OptionsMenu::EffectsValue)
        .field("TiltValue", &OptionsMenu::TiltValue)
        .field("Message", &OptionsMenu::Message);
    t.operation("OpenMore", &OptionsMenu::OpenMore)
        .operation("CloseMore", &OptionsMenu::CloseMore)
        .operation("LeftHandedChange", &OptionsMenu::LeftHandedChange)
        .operation("SizeUp", &OptionsMenu::SizeUp)
        .operation("SizeDown", &OptionsMenu::SizeDown)
        .operation("OpacityUp", &OptionsMenu::OpacityUp)
        .operation("OpacityDown", &OptionsMenu::OpacityDown)
        .operation("MusicUp", &OptionsMenu::MusicUp)
        .operation("MusicDown", &OptionsMenu::MusicDown)
        .operation("EffectsUp", &OptionsMenu::EffectsUp)
        .operation("EffectsDown", &OptionsMenu::EffectsDown)
        .operation("SetTiltLevel", &OptionsMenu::SetTiltLevel);
}

void OptionsMenu::onStart() {
    showValues();
    if (DataManager* data = DataManager::Instance())
        data->languageApplied.add(this, [this](int) { showValues(); });
}

bool OptionsMenu::pageShown() const {
    return shown(MorePage.get());
}

void OptionsMenu::OpenMore() {
    DataManager* data = DataManager::Instance();
    if (data && data->TouchSound) data->TouchSound->play();
    say("");
    showValues();
    if (SettingMenu) SettingMenu->setActive(false);
    if (MorePage) MorePage->setActive(true);
}

void OptionsMenu::CloseMore() {
    DataManager* data = DataManager::Instance();
    if (data && data->TouchSound) data->TouchSound->play();
    if (MorePage) MorePage->setActive(false);
    if (SettingMenu) SettingMenu->setActive(true);
}

template <class Change>
void OptionsMenu::change(Change&& edit) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    LocalPreferences next = data->preferences();
    edit(next);
    if (next == data->preferences()) return;
    if (data->TicSound) data->TicSound->play();
    std::string error;
    const bool written = data->SetPreferences(next, error);
    const int row = Localised::row(Localised::languageCode());
    say(written || row < 0 ? "" : kNotSaved[row]);
    showValues();
}

void OptionsMenu::LeftHandedChange() {
    change([](LocalPreferences& p) { p.leftHanded = !p.leftHanded; });
}

void OptionsMenu::SizeUp() {
    change([](LocalPreferences& p) {
        p.controlSize = std::min(p.controlSize + 1, LocalPreferences::maxControlSize);
    });
}

void OptionsMenu::SizeDown() {
    change([](LocalPreferences& p) {
        p.controlSize = std::max(p.controlSize - 1, LocalPreferences::minControlSize);
    });
}

void OptionsMenu::OpacityUp() {
    change([](LocalPreferences& p) {
        p.controlOpacity = std::min(p.controlOpacity + 1, LocalPreferences::maxControlOpacity);
    });
}

void OptionsMenu::OpacityDown() {
    change([](LocalPreferences& p) {
        p.controlOpacity = std::max(p.controlOpacity - 1, LocalPreferences::minControlOpacity);
    });
}

void OptionsMenu::MusicUp() {
    change([](LocalPreferences& p) {
        p.musicVolume = std::min(p.musicVolume + 1, LocalPreferences::maxVolume);
    });
}

void OptionsMenu::MusicDown() {
    change([](LocalPreferences& p) { p.musicVolume = std::max(p.musicVolume - 1, 0); });
}

void OptionsMenu::EffectsUp() {
    change([](LocalPreferences& p) {
        p.effectsVolume = std::min(p.effectsVolume + 1, LocalPreferences::maxVolume);
    });
}

void OptionsMenu::EffectsDown() {
    change([](LocalPreferences& p) { p.effectsVolume = std::max(p.effectsVolume - 1, 0); });
}

void OptionsMenu::SetTiltLevel() {
    const float roll = PlayerControl::DeviceRoll(engine().input().acceleration());
    change([roll](LocalPreferences& p) {
        p.tiltLevel =
            std::clamp(roll, -LocalPreferences::maxTiltLevel, LocalPreferences::maxTiltLevel);
    });
}

void OptionsMenu::showValues() {
    const LocalPreferences p = DataManager::Preferences();
    if (LeftHandedCheck) LeftHandedCheck->setActive(p.leftHanded);
    const int row = Localised::row(Localised::languageCode());
    if (row >= 0)
        setText(SizeValue.get(), kSizeNames[p.controlScale() < 1.0f   ? 0
                                            : p.controlScale() > 1.0f ? 2
                                                                      : 1][row]);
    setText(OpacityValue.get(), std::to_string(p.controlOpacity * 10) + "%");
    setText(MusicValue.get(), std::to_string(p.musicVolume));
    setText(EffectsValue.get(), std::to_string(p.effectsVolume));
    char level[16];
    std::snprintf(level, sizeof level, "%d°", int(std::lround(p.tiltLevel)));
    setText(TiltValue.get(), level);
}

void OptionsMenu::say(const std::string& text) {
    setText(Message.get(), text);
}
