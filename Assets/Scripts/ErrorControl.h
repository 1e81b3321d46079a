#pragma once

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class SceneObject;
class UiButton;
}  // namespace platform

// The menu's network error panel. An error call asks for a new sign-in, shows the panel and
// arms its retry button 3.5 s (scaled) later; the retry repeats the failed operation once the
// player is signed in, or starts over. Two variants share the panel: the opening one retries
// the load, the settings one the save.
class ErrorControl : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ErrorControl>& t);

    platform::Ref<platform::SceneObject> ErrorImage;
    platform::Ref<platform::SceneObject> BlockLayer;
    platform::Ref<platform::Animator> Count_Ani;
    platform::Ref<platform::UiButton> ErrorButtonForLogin;
    platform::Ref<platform::UiButton> ErrorButtonForSetting;

    void Login_Error_Call();
    void Setting_Error_Call();
    void LoginRetry_forOpen();
    void LoginRetry_forSetting();

    static constexpr double armDelay = 3.5;

private:
    void onStart() override;
    void ErrorCall(platform::RoutineHandle& handle, platform::Routine delay);
    platform::Routine Delay();
    platform::Routine Delay2();

    platform::RoutineHandle delayHandle_;
    platform::RoutineHandle delay2Handle_;
};
