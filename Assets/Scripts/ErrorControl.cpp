/*
 * Covers the screen with an error panel and lets the player retry once a waiting time has passed.
 * The login and the save paths share the panel and its messages, but each has its own retry button
 * and its own delay routine, which ErrorCall restarts. A retry disables its button, checks whether
 * the operation is possible now, and then either raises the error again or hides the panel and
 * loads or saves.
 */
#include "ErrorControl.h"

#include "DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace {

void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

void setButton(platform::UiButton* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

void ErrorControl::describe(platform::ComponentTypeBuilder<ErrorControl>& t) {
    t.field("ErrorImage", &ErrorControl::ErrorImage);
    t.field("BlockLayer", &ErrorControl::BlockLayer);
    t.field("Count_Ani", &ErrorControl::Count_Ani);
    t.field("ErrorButtonForLogin", &ErrorControl::ErrorButtonForLogin);
    t.field("ErrorButtonForSetting", &ErrorControl::ErrorButtonForSetting);
    t.field("SignInMessage", &ErrorControl::SignInMessage);
    t.field("SaveFailedMessage", &ErrorControl::SaveFailedMessage);
    t.field("UnreadableMessage", &ErrorControl::UnreadableMessage);
    t.field("DismissButton", &ErrorControl::DismissButton);
    t.operation("Login_Error_Call", &ErrorControl::Login_Error_Call);
    t.operation("Setting_Error_Call", &ErrorControl::Setting_Error_Call);
    t.operation("LoginRetry_forOpen", &ErrorControl::LoginRetry_forOpen);
    t.operation("LoginRetry_forSetting", &ErrorControl::LoginRetry_forSetting);
    t.operation("Dismiss", &ErrorControl::Dismiss);
}

// Both buttons start disabled; after this only Delay and Delay2 enable them.
void ErrorControl::onStart() {
    setButton(ErrorButtonForLogin.get(), false);
    setButton(ErrorButtonForSetting.get(), false);
}

// The handle is taken by reference because the new routine's handle replaces the old one in the
// caller's member. Each path passes its own, so one path's call does not cancel the other's wait.
void ErrorControl::ErrorCall(platform::RoutineHandle& handle, platform::Routine delay,
                             Problem problem) {
    DataManager* data = DataManager::Instance();
    if (data) data->Cloud_Login();
    problem_ = problem;
    // The messages are switched both on and off, so one left from an earlier problem disappears
    // when a different one is shown.
    setActive(SignInMessage.get(), problem == Problem::SignIn);
    setActive(SaveFailedMessage.get(), problem == Problem::SaveFailed);
    setActive(UnreadableMessage.get(), problem == Problem::Unreadable);
    // A player who asked for a sign-in while the cover offers offline play may still take it.
    setActive(DismissButton.get(), problem != Problem::SignIn || (data && data->offlineOffered()));
    setActive(ErrorImage.get(), true);
    setActive(BlockLayer.get(), true);
    if (platform::Animator* ani = Count_Ani.get()) {
        const platform::Animator::StateInfo state = ani->currentState(0);
        // Restarts the animation only if another state is playing or this one has finished, so a
        // repeated call does not throw a running one back to its start.
        if (state.name != "Error_Animation" || state.normalizedTime >= 1.0f)
            ani->play("Error_Animation", 0, 0.0f);
    }
    // A second call while the first still waits arms the button its own full wait later.
    stopRoutine(handle);
    handle = startRoutine(std::move(delay));
}

void ErrorControl::Login_Error_Call() {
    ErrorCall(delayHandle_, Delay(), Problem::SignIn);
}

void ErrorControl::Setting_Error_Call() {
    Save_Error_Call(Problem::SignIn);
}

void ErrorControl::Save_Error_Call(Problem problem) {
    ErrorCall(delay2Handle_, Delay2(), problem);
}

// problem_ keeps its last value after the panel is hidden, so the image's visibility decides
// whether it still counts.
std::optional<ErrorControl::Problem> ErrorControl::shownProblem() const {
    if (!ErrorImage || !ErrorImage->activeInHierarchy()) return std::nullopt;
    return problem_;
}

platform::Routine ErrorControl::Delay() {
    co_await platform::seconds(armDelay);
    setButton(ErrorButtonForLogin.get(), true);
}

platform::Routine ErrorControl::Delay2() {
    co_await platform::seconds(armDelay);
    setButton(ErrorButtonForSetting.get(), true);
}

void ErrorControl::LoginRetry_forOpen() {
    // Disabled at once so that a second press cannot start the retry twice. If the sign-in is
    // still lacking, the error call arms it again after the delay.
    setButton(ErrorButtonForLogin.get(), false);
    DataManager* data = DataManager::Instance();
    if (!data || !data->isSignedIn()) {
        Login_Error_Call();
        return;
    }
    // The panel is hidden before loading starts, so an error raised during LoadData can show it
    // again without being covered up here.
    setActive(ErrorImage.get(), false);
    setActive(BlockLayer.get(), false);
    data->LoadData();
}

void ErrorControl::LoginRetry_forSetting() {
    setButton(ErrorButtonForSetting.get(), false);
    DataManager* data = DataManager::Instance();
    // Offline play saves to the device, which needs no sign-in.
    if (!data || !data->canStore()) {
        // The panel now shows the sign-in message, even if it was opened for a failed save.
        Setting_Error_Call();
        return;
    }
    setActive(ErrorImage.get(), false);
    setActive(BlockLayer.get(), false);
    data->SaveData();
}

void ErrorControl::Dismiss() {
    // The waits are stopped first; one left running would enable its button after the panel has
    // closed. Dismissing neither loads nor saves.
    stopRoutine(delayHandle_);
    stopRoutine(delay2Handle_);
    setButton(ErrorButtonForLogin.get(), false);
    setButton(ErrorButtonForSetting.get(), false);
    setActive(ErrorImage.get(), false);
    setActive(BlockLayer.get(), false);
}
