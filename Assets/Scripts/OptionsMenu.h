#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LocalPreferences.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
class UiText;
}  // namespace platform

// The settings panel's page "MORE": the player's options that live on this device rather than in
// the save record (the preferences file). Each button changes one option, which applies at once
// and is written at once; the page shows the values in the player's language. The panel's MORE
// button opens it in place of the settings, its back control (and the back key) returns to
// them.
class ControlAssign;

class OptionsMenu : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<OptionsMenu>& t);

    platform::Ref<platform::SceneObject> MorePage;
    platform::Ref<platform::SceneObject> SettingMenu;
    platform::Ref<platform::SceneObject> LeftHandedCheck;
    platform::Ref<platform::UiText> SizeValue;
    platform::Ref<platform::UiText> OpacityValue;
    platform::Ref<platform::UiText> MusicValue;
    platform::Ref<platform::UiText> EffectsValue;
    platform::Ref<platform::UiText> TiltValue;
    // Says what the last press could not do (a write that failed); empty otherwise.
    platform::Ref<platform::UiText> Message;
    // The controls page, opened from this one: a button per action and kind, a reset.
    platform::Ref<platform::SceneObject> KeysPage;
    std::vector<platform::Ref<ControlAssign>> Assigners;
    platform::Ref<platform::UiText> KeysMessage;

    void OpenMore();
    void CloseMore();
    bool pageShown() const;
    // The back key: stops listening, else closes the controls page, else this one.
    void Back();

    void OpenKeys();
    void CloseKeys();
    // The next key (or gamepad button) pressed goes to `assigner`'s action, unless another
    // action has it; the keyboard's and gamepads' fingers are off meanwhile, so the press plays
    // nothing. Pressed again, it stops listening.
    void ListenFor(ControlAssign& assigner);
    // Every action back to its default keys and buttons.
    void ResetControls();

    void LeftHandedChange();
    void SizeUp();
    void SizeDown();
    void OpacityUp();
    void OpacityDown();
    void MusicUp();
    void MusicDown();
    void EffectsUp();
    void EffectsDown();
    // The device's roll now becomes level for tilt mode.
    void SetTiltLevel();

private:
    void onStart() override;
    void onFrame() override;
    // A menu left while the page listens gives the keys back.
    void onDisable() override;
    void assign(const std::string& name);
    void stopListening();
    void showControls();
    // `change` edits a copy of the preferences; a change that leaves them as they were does
    // nothing, not even the tick.
    template <class Change>
    void change(Change&& edit);
    void showValues();
    void say(const std::string& text);
    void sayOnKeys(const std::string& text);

    platform::Ref<ControlAssign> listening_;
    // The frame the listening began: a press fed with the tap that began it is not its answer.
    std::int64_t listenFrame_ = -1;
};
