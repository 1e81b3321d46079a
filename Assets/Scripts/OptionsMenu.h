#pragma once

#include <string>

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

    void OpenMore();
    void CloseMore();
    bool pageShown() const;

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
    // `change` edits a copy of the preferences; a change that leaves them as they were does
    // nothing, not even the tick.
    template <class Change>
    void change(Change&& edit);
    void showValues();
    void say(const std::string& text);
};
