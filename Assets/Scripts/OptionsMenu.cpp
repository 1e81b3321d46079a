/*
 * Edits the device's preferences from two pages, one for values and one for key and button
 * assignments. Option buttons pass a small edit to change, which applies it to a copy, hands the
 * copy to DataManager when it differs and redraws the values. An assignment takes several frames:
 * ListenFor marks one ControlAssign and switches the bindings off, onFrame waits for a press of
 * the right kind, and assign refuses or stores it. They share listening_, which stopListening
 * clears as it restores the bindings, so the two must change together.
 */
#include "OptionsMenu.h"

#include <cmath>
#include <cstdio>

#include "ControlAssign.h"
#include "ControlLayout.h"
#include "DataManager.h"
#include "Localised.h"
#include "PlayerControl.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace {

// The first index is the size, small to large, and the second the language row.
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

struct ActionName {
    const char* action;
    const char* names[4];
};
const ActionName kActionNames[] = {
    {"stickLeft", {"STEER LEFT", "왼쪽으로", "向左", "向左"}},
    {"stickRight", {"STEER RIGHT", "오른쪽으로", "向右", "向右"}},
    {"lift", {"LIFT", "상승", "上升", "上升"}},
    {"rollLeft", {"TILT LEFT", "왼쪽 기울이기", "向左倾斜", "向左傾斜"}},
    {"rollRight", {"TILT RIGHT", "오른쪽 기울이기", "向右倾斜", "向右傾斜"}},
    {"back", {"BACK", "뒤로", "返回", "返回"}},
};
const char* const kPressKey[4] = {"Press a key", "키를 누르세요", "请按下按键", "請按下按鍵"};
const char* const kPressButton[4] = {"Press a gamepad button", "게임패드 버튼을 누르세요",
                                     "请按下手柄按钮", "請按下手把按鈕"};
// Said as: name, the text, the action.
const char* const kTaken[4] = {" is already used for ", ": 이미 사용 중 - ", " 已用于", " 已用於"};
const char* const kReset[4] = {"Back to the defaults", "기본값으로 돌렸습니다", "已恢复默认",
                               "已恢復預設"};

// An action missing from the table is shown under its internal name. The row must be 0 to 3, so
// callers rule out -1 first.
std::string actionName(const std::string& action, int row) {
    for (const ActionName& n : kActionNames)
        if (action == n.action) return n.names[row];
    return action;
}

// Two names "A" and "B" become "A / B"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " / ") + n;
    return out;
}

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
        .field("Message", &OptionsMenu::Message)
        .field("KeysPage", &OptionsMenu::KeysPage)
        .field("Assigners", &OptionsMenu::Assigners)
        .field("KeysMessage", &OptionsMenu::KeysMessage);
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
        .operation("SetTiltLevel", &OptionsMenu::SetTiltLevel)
        .operation("OpenKeys", &OptionsMenu::OpenKeys)
        .operation("CloseKeys", &OptionsMenu::CloseKeys)
        .operation("ResetControls", &OptionsMenu::ResetControls);
}

// The values are drawn again whenever a language is applied, because the size is shown as a word
// in that language.
void OptionsMenu::onStart() {
    showValues();
    if (DataManager* data = DataManager::Instance())
        data->languageApplied.add(this, [this](int) { showValues(); });
    showControls();
}

bool OptionsMenu::pageShown() const {
    return shown(MorePage.get()) || shown(KeysPage.get());
}

// Each press undoes one level: a pending assignment is dropped first and the controls page stays
// open, and only the next press closes it.
void OptionsMenu::Back() {
    if (listening_) {
        stopListening();
        showControls();
        sayOnKeys("");
    } else if (shown(KeysPage.get())) {
        CloseKeys();
    } else {
        CloseMore();
    }
}

void OptionsMenu::OpenKeys() {
    DataManager* data = DataManager::Instance();
    if (data && data->TouchSound) data->TouchSound->play();
    sayOnKeys("");
    showControls();
    if (MorePage) MorePage->setActive(false);
    if (KeysPage) KeysPage->setActive(true);
}

void OptionsMenu::CloseKeys() {
    DataManager* data = DataManager::Instance();
    if (data && data->TouchSound) data->TouchSound->play();
    // Leaving the page in the middle of an assignment must give the bindings back, or the controls
    // would stay off.
    stopListening();
    if (KeysPage) KeysPage->setActive(false);
    if (MorePage) MorePage->setActive(true);
}

void OptionsMenu::ListenFor(ControlAssign& assigner) {
    // Compared before stopListening, which clears listening_ and would make the answer always
    // false.
    const bool again = listening_.get() == &assigner;
    stopListening();
    // Nothing is listening at this point, so a previous assigner still showing "..." gets its
    // names back.
    showControls();
    if (again) {
        sayOnKeys("");
        return;
    }
    listening_ = &assigner;
    listenFrame_ = engine().time().frameCount();
    // Off while listening: a key would otherwise press the stick or lift finger on the page.
    engine().input().setControls({});
    setText(assigner.Value.get(), "...");
    const int row = Localised::row(Localised::languageCode());
    if (row >= 0) sayOnKeys(assigner.gamepad ? kPressButton[row] : kPressKey[row]);
}

// Does nothing unless an assignment is pending, so callers can use it freely. The bindings are
// rebuilt from the current preferences and not from a saved copy.
void OptionsMenu::stopListening() {
    if (!listening_) return;
    listening_ = nullptr;
    engine().input().setControls(ControlLayout::Make(DataManager::Preferences()));
}

void OptionsMenu::onDisable() {
    stopListening();
}

// If listening began on frame 100, a press seen on frame 100 is ignored and one on 101 counts. A
// press of the other kind, such as a key while a gamepad button is awaited, leaves the listening
// on.
void OptionsMenu::onFrame() {
    const auto& pressed = engine().input().controlPressed();
    if (!listening_ || !pressed || engine().time().frameCount() <= listenFrame_) return;
    if (pressed->gamepad != listening_->gamepad) return;
    assign(pressed->name);
}

// Needs listening_ to be set, which onFrame has checked. The reference is to the ControlAssign
// itself, so it stays usable after stopListening clears listening_.
void OptionsMenu::assign(const std::string& name) {
    ControlAssign& assigner = *listening_;
    const int row = Localised::row(Localised::languageCode());
    DataManager* data = DataManager::Instance();
    const std::string holder =
        data ? ControlLayout::Holder(data->preferences(), assigner.gamepad, assigner.action, name)
             : std::string();
    if (!holder.empty()) {
        // Refused: two actions on one key would leave one of them unreachable.
        if (row >= 0) sayOnKeys(name + kTaken[row] + actionName(holder, row));
        log().info("controls: " + name + " stays with " + holder + ", not " + assigner.action);
        // Must come before showControls, which skips the listening assigner and would leave its
        // "..." standing.
        stopListening();
        showControls();
        return;
    }
    stopListening();
    const std::string action = assigner.action;
    const bool gamepad = assigner.gamepad;
    sayOnKeys("");
    // Replaces the action's earlier entry in the map of its kind: with "lift" on "E", storing "Q"
    // leaves only "Q". The map of the other kind is untouched.
    change([&](LocalPreferences& p) { (gamepad ? p.buttons : p.keys)[action] = name; });
    showControls();
}

void OptionsMenu::ResetControls() {
    stopListening();
    // The maps hold only what the player assigned, so emptying them brings the defaults back. If
    // they were empty already, change returns early, yet the message below still appears.
    change([](LocalPreferences& p) {
        p.keys.clear();
        p.buttons.clear();
    });
    const int row = Localised::row(Localised::languageCode());
    sayOnKeys(row >= 0 ? kReset[row] : "");
    showControls();
}

// The listening assigner is left out so that its "..." stays until the assignment ends.
void OptionsMenu::showControls() {
    const LocalPreferences p = DataManager::Preferences();
    for (const auto& assigner : Assigners)
        if (assigner && assigner.get() != listening_.get())
            setText(assigner->Value.get(),
                    joined(ControlLayout::Assigned(p, assigner->gamepad, assigner->action)));
}

void OptionsMenu::sayOnKeys(const std::string& text) {
    setText(KeysMessage.get(), text);
}

void OptionsMenu::OpenMore() {
    DataManager* data = DataManager::Instance();
    if (data && data->TouchSound) data->TouchSound->play();
    // Clears a notice left from an earlier visit before the page is shown.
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

// Comparing the copy with the current preferences is what makes a button at its limit silent:
// SizeUp at 3 computes min(4, 3) = 3, the copies are equal, and neither sound nor write follows. A
// failed write puts the notice in Message, and a successful one clears it.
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
        // The floor of 2 keeps the controls at 20% or more, so they cannot be faded out
        // completely.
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
    // The row of names follows from the scale: 0.75 gives 0, 1 gives 1 and 1.25 gives 2. For a
    // code without a language the old word stays, while the numbers below are still updated.
    if (row >= 0)
        setText(SizeValue.get(), kSizeNames[p.controlScale() < 1.0f   ? 0
                                            : p.controlScale() > 1.0f ? 2
                                                                      : 1][row]);
    // Stored in tenths, so 7 is shown as 70%.
    setText(OpacityValue.get(), std::to_string(p.controlOpacity * 10) + "%");
    setText(MusicValue.get(), std::to_string(p.musicVolume));
    setText(EffectsValue.get(), std::to_string(p.effectsVolume));
    char level[16];
    // Rounds halves away from zero, so -12.5 is shown as -13°. The stored value itself keeps its
    // fraction.
    std::snprintf(level, sizeof level, "%d°", int(std::lround(p.tiltLevel)));
    setText(TiltValue.get(), level);
}

void OptionsMenu::say(const std::string& text) {
    setText(Message.get(), text);
}
