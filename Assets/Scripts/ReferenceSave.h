#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
class SoundSource;
class UiImage;
class UiText;
}  // namespace platform

class ErrorControl;
class StageManager;

// The menu scene's widgets as the persistent DataManager needs them: on every return to the
// menu it takes them from here (the object tagged "ReferenceTag"), since the ones it held went
// with the previous copy of the menu. Holds references only, all set in the scene.
class ReferenceSave : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ReferenceSave>& t);

    platform::Ref<platform::UiText> Language_Type1;
    platform::Ref<platform::UiImage> OnAndOff1;
    platform::Ref<platform::UiText> Sensitive_Number1;
    platform::Ref<platform::UiText> Volume_Number1;
    platform::Ref<platform::SceneObject> MainMenu1;
    platform::Ref<platform::SceneObject> SettingMenu1;
    platform::Ref<platform::SceneObject> StageMenu1;
    platform::Ref<platform::UiImage> image1;
    platform::Ref<platform::UiText> Text_StartGame1;
    platform::Ref<platform::UiText> Text_ExitGame1;
    platform::Ref<platform::UiText> Text_Setting1;
    platform::Ref<platform::UiText> Text_Language1;
    platform::Ref<platform::UiText> Text_TilMode1;
    platform::Ref<platform::UiText> Text_Volume1;
    platform::Ref<platform::UiText> Text_Sensitive1;
    platform::Ref<platform::UiText> StarCount;
    platform::Ref<platform::UiText> Text_11StageStarCount1;
    platform::Ref<platform::UiText> Text_21StageStarCount1;
    platform::Ref<platform::SoundSource> BackgroundSound1;
    platform::Ref<ErrorControl> ErrorControlHere1;
    std::vector<platform::Ref<StageManager>> All_Of_Stage_Manager_Script1;
    platform::Ref<platform::SceneObject> BronzeStar1;
    platform::Ref<platform::SceneObject> BronzeNum1;
    platform::Ref<platform::UiImage> BronzeTrophy1;
    platform::Ref<platform::UiText> BronzeUserName1;
};
