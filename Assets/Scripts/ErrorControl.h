#pragma once

#include <optional>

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
    // The panel's messages, one shown at a time (each optional): the game service cannot be
    // reached, the record could not be stored, the stored record could not be read.
    platform::Ref<platform::SceneObject> SignInMessage;
    platform::Ref<platform::SceneObject> SaveFailedMessage;
    platform::Ref<platform::SceneObject> UnreadableMessage;
    // Shown with the two messages about the store, and with a sign-in message while the cover
    // offers to play offline: a store that keeps failing must not keep the player from the menu,
    // where SAVE tries again, nor a network that is not there from offline play.
    platform::Ref<platform::SceneObject> DismissButton;

    enum class Problem { SignIn, SaveFailed, Unreadable };

    void Login_Error_Call();
    void Setting_Error_Call();
    // The settings variant saying `problem`; its retry saves again. Setting_Error_Call is the
    // SignIn one.
    void Save_Error_Call(Problem problem);
    // What the panel says while it is up; nothing while it is hidden.
    std::optional<Problem> shownProblem() const;
    void LoginRetry_forOpen();
    void LoginRetry_forSetting();
    // Hides the panel and disarms both retries.
    void Dismiss();

    static constexpr double armDelay = 3.5;

private:
    void onStart() override;
    void ErrorCall(platform::RoutineHandle& handle, platform::Routine delay, Problem problem);
    platform::Routine Delay();
    platform::Routine Delay2();

    platform::RoutineHandle delayHandle_;
    platform::RoutineHandle delay2Handle_;
    Problem problem_ = Problem::SignIn;
};
