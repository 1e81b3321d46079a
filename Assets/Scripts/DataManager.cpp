// The manager's start-up: the services, the sign-in, the hand-over on each return to the menu
// and the cover's fade.
#include "DataManager.h"

#include <algorithm>

#include "DataManagerShared.h"
#include "ErrorControl.h"
#include "PersistentInstance.h"
#include "ReferenceSave.h"
#include "StageManager.h"
#include "adManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesCore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using DataManagerShared::setActive;

// storedJson_ starts as the text of the freshly built record, so dataSetting has to be declared
// ahead of it in the class: members are initialised in declaration order, whatever the order
// written here.
DataManager::DataManager()
    : fileName("file.dat"), AD_Counter(4), storedJson_(dataSetting.ToJson()) {}

void DataManager::describe(platform::ComponentTypeBuilder<DataManager>& t) {
    t.field("Language_Type", &DataManager::Language_Type);
    t.field("OnAndOff", &DataManager::OnAndOff);
    t.field("Sensitive_Number", &DataManager::Sensitive_Number);
    t.field("Volume_Number", &DataManager::Volume_Number);
    t.field("MainMenu", &DataManager::MainMenu);
    t.field("SettingMenu", &DataManager::SettingMenu);
    t.field("StageMenu", &DataManager::StageMenu);
    t.field("_adManager", &DataManager::_adManager);
    t.field("image", &DataManager::image);
    t.field("OfflineOffer", &DataManager::OfflineOffer);
    t.field("duration", &DataManager::duration);
    t.field("Chinese", &DataManager::Chinese);
    t.field("KoreanAndEnglish", &DataManager::KoreanAndEnglish);
    t.field("Text_StartGame", &DataManager::Text_StartGame);
    t.field("Text_ExitGame", &DataManager::Text_ExitGame);
    t.field("Text_Setting", &DataManager::Text_Setting);
    t.field("Text_Language", &DataManager::Text_Language);
    t.field("Text_TilMode", &DataManager::Text_TilMode);
    t.field("Text_Volume", &DataManager::Text_Volume);
    t.field("Text_Sensitive", &DataManager::Text_Sensitive);
    t.field("Text_StarCount", &DataManager::Text_StarCount);
    t.field("Text_11StageStarCount", &DataManager::Text_11StageStarCount);
    t.field("Text_21StageStarCount", &DataManager::Text_21StageStarCount);
    t.field("TicSound", &DataManager::TicSound);
    t.field("TouchSound", &DataManager::TouchSound);
    t.field("BackgroundSound", &DataManager::BackgroundSound);
    t.field("ErrorControlHere", &DataManager::ErrorControlHere);
    t.field("All_Of_Stage_Manager_Script", &DataManager::All_Of_Stage_Manager_Script);
    t.field("AD_Counter", &DataManager::AD_Counter);
    t.field("RefFinder", &DataManager::RefFinder);
    t.field("totalStars", &DataManager::totalStars);
    t.field("BronzeStar", &DataManager::BronzeStar);
    t.field("BronzeNum", &DataManager::BronzeNum);
    t.field("BronzeTrophy", &DataManager::BronzeTrophy);
    t.field("BronzeUserName", &DataManager::BronzeUserName);
    t.operation("OpenStage", &DataManager::OpenStage);
    t.operation("OpenSetting", &DataManager::OpenSetting);
    t.operation("BacktoMenu", &DataManager::BacktoMenu);
    t.operation("QuitGame", &DataManager::QuitGame);
    t.operation("startFade", &DataManager::startFade);
    t.operation("VolumeUp", &DataManager::VolumeUp);
    t.operation("VolumeDown", &DataManager::VolumeDown);
    t.operation("ChangeLanguageUP", &DataManager::ChangeLanguageUP);
    t.operation("ChangeLanguageDown", &DataManager::ChangeLanguageDown);
    t.operation("SensitiveUp", &DataManager::SensitiveUp);
    t.operation("SensitiveDown", &DataManager::SensitiveDown);
    t.operation("ModeChange", &DataManager::ModeChange);
    t.operation("SaveData", &DataManager::SaveData);
    t.operation("LoadData", &DataManager::LoadData);
    t.operation("deleteData", &DataManager::deleteData);
    t.operation("Cloud_Login", &DataManager::Cloud_Login);
    t.operation("PlayOffline", &DataManager::PlayOffline);
}

DataManager* DataManager::Instance() {
    return PersistentInstance<DataManager>::get();
}

void DataManager::onCreate() {
    PersistentInstance<DataManager>::claim(*this);
}

void DataManager::onStart() {
    // Only the manager that Instance() returns goes on; another one would start the services, sign
    // in and register for scene loads a second time.
    if (Instance() != this) return;
    launchedInMenu_ = scene().name() == "Menu";
    preferences();
    if (TicSound) tickVolume_ = TicSound->volume();
    if (TouchSound) touchVolume_ = TouchSound->volume();
    // Taken before anything that waits: a sign-in and first load that come back before the
    // analytics check would otherwise scale the menu music from a base of 0.
    captureMusicVolume();
    auto* core = engine().service<platform::ServicesCore>();
    // With no services there is nothing to wait for, but later scene loads still have to reach
    // OnSceneLoaded, so the launch ends at once.
    if (!core) {
        endLaunch();
        return;
    }
    core->initialise(
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& status) {
            d.OnServicesInitialised(status);
        }));
}

void DataManager::OnServicesInitialised(const platform::ServiceStatus& status) {
    if (!status.ok()) {
        log().error("the services could not be initialised: " + status.reason());
        return;
    }
    log().info("services initialised");
    // The sign-in and the analytics check run side by side, and neither waits for the other. A
    // record that is already open needs no sign-in here.
    if (!forOpen) Cloud_Login();

    auto* analytics = engine().service<platform::Analytics>();
    if (!analytics) {
        endLaunch();
        return;
    }
    analytics->checkReady(
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& ready,
                                      platform::AnalyticsReadiness readiness) {
            if (!ready.ok()) {
                d.log().error("the analytics readiness check failed: " + ready.reason());
            } else if (readiness != platform::AnalyticsReadiness::Available) {
                d.log().error("analytics is not available (status NotAvailable)");
            } else if (auto* events = d.engine().service<platform::Analytics>()) {
                d.log().info("analytics ready");
                const platform::ServiceStatus logged = events->logEvent("app_start_test");
                if (!logged.ok())
                    d.log().error("the start event was not logged: " + logged.reason());
            }
            // Reached whatever the check answered: analytics is optional, the hand-over on later
            // scene loads is not.
            d.endLaunch();
        }));
}

// The end of the launch: from here on every scene load reaches the hand-over, so the menu the
// application opened with never hands over to itself. A manager that launched in another scene
// (a stage started directly) counts that scene as the load before, so its first menu is filled.
void DataManager::endLaunch() {
    captureMusicVolume();
    if (!launchedInMenu_) SceneLoadCounter = std::max(SceneLoadCounter, 1);
    engine().onSceneLoaded(this, [this](platform::Scene& loaded) { OnSceneLoaded(loaded); });
}

void DataManager::captureMusicVolume() {
    // Keeps the first reading, since a later one could already be scaled by the volume setting.
    // Without a BackgroundSound the flag stays false, so a later call can still take it.
    if (musicVolumeCaptured_ || !BackgroundSound) return;
    originalSound = BackgroundSound->volume();
    musicVolumeCaptured_ = true;
}

void DataManager::OnSceneLoaded(platform::Scene& loaded) {
    ++SceneLoadCounter;
    // With the counter at 0 after a launch in the menu, loading a stage makes it 1 and the return
    // to the menu 2, which is filled. After a launch in a stage it stands at 1, so the first menu
    // load already reaches 2.
    if (loaded.name() != "Menu" || SceneLoadCounter < 2) return;
    platform::SceneObject* holder = loaded.findWithTag("ReferenceTag");
    ReferenceSave* refs = holder ? holder->getComponent<ReferenceSave>() : nullptr;
    // Without the holder no reference changes, and the page, the fade and the update below are
    // skipped as well.
    if (!refs) {
        log().error("No ref for RefFinder");
        return;
    }
    // The manager outlives the menu scene, so its references have to move to the objects of the
    // newly loaded one. A further menu reference needs a line here and a member in ReferenceSave,
    // or it keeps pointing at the old menu. TicSound and TouchSound are not replaced.
    RefFinder = refs;
    Language_Type = refs->Language_Type1;
    OnAndOff = refs->OnAndOff1;
    Sensitive_Number = refs->Sensitive_Number1;
    Volume_Number = refs->Volume_Number1;
    MainMenu = refs->MainMenu1;
    SettingMenu = refs->SettingMenu1;
    StageMenu = refs->StageMenu1;
    image = refs->image1;
    Text_StartGame = refs->Text_StartGame1;
    Text_ExitGame = refs->Text_ExitGame1;
    Text_Setting = refs->Text_Setting1;
    Text_Language = refs->Text_Language1;
    Text_TilMode = refs->Text_TilMode1;
    Text_Volume = refs->Text_Volume1;
    Text_Sensitive = refs->Text_Sensitive1;
    Text_StarCount = refs->StarCount;
    Text_11StageStarCount = refs->Text_11StageStarCount1;
    Text_21StageStarCount = refs->Text_21StageStarCount1;
    BackgroundSound = refs->BackgroundSound1;
    ErrorControlHere = refs->ErrorControlHere1;
    All_Of_Stage_Manager_Script = refs->All_Of_Stage_Manager_Script1;
    BronzeStar = refs->BronzeStar1;
    BronzeNum = refs->BronzeNum1;
    BronzeTrophy = refs->BronzeTrophy1;
    BronzeUserName = refs->BronzeUserName1;
    // A manager that started outside the menu learns the music's own volume here.
    captureMusicVolume();
    // These follow the assignments because they work on the new menu: a fade started earlier would
    // take the old cover from image.
    OpenStage();
    startFade();
    startRoutine(UpdateUiAndData());
}

// The operation name serves only the log line. Cloud_Login and PlayOffline give up on null, which
// leaves the record in memory.
platform::GameServices* DataManager::games(const char* operation) const {
    auto* services = engine().service<platform::GameServices>();
    if (!services)
        log().info(std::string(operation) + ": this run has no game services; " + fileName +
                   " stays in memory");
    return services;
}

bool DataManager::isSignedIn() const {
    const auto* services = engine().service<platform::GameServices>();
    return services && services->signedIn();
}

// Returns before the sign-in is decided; the answer arrives in ProcessAuthentication. It can be
// called repeatedly, as the goal's error panel does on each round.
void DataManager::Cloud_Login() {
    platform::GameServices* services = games("Cloud_Login");
    if (!services) return;
    services->signIn(
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& status) {
            d.ProcessAuthentication(status);
        }));
    log().info("Cloud_Login: sign-in started");
}

// Sorts the answer by what the session has done so far: refused, offline until now, record already
// open, or first sign-in. The order matters: offline_ is tested before forOpen because offline
// play may have opened the record already, and the forOpen branch would then return without
// merging it.
void DataManager::ProcessAuthentication(const platform::ServiceStatus& status) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        userName = "Gpyzctdi5865";
        log().info("sign-in refused: " + status.reason());
        log().warning("login failed TT");
        // Offered only while no record is open, offline play has not begun and the offer is not up
        // yet. A refusal during a retry at the goal, with the record open, therefore brings up
        // nothing.
        if (!forOpen && !offline_ && OfflineOffer && !OfflineOffer->activeSelf()) {
            OfflineOffer->setActive(true);
            log().info("the cover offers to play offline");
        }
        return;
    }
    userName = services->playerName();
    if (offline_) {
        log().info("signed in: the progress played offline is merged with the cloud copy of " +
                   fileName);
        // Both flags change before OpenLoadGame, so the load it begins already sees a signed-in
        // session with a merge pending.
        offline_ = false;
        mergeDevice_ = true;
        OpenLoadGame();
        return;
    }
    if (forOpen) {
        // Loading again here would drop what the player did since the first load and has not
        // saved yet, such as the clear that asked for this sign-in.
        log().info("signed in again; the record was loaded before, so the live record stays");
        return;
    }
    setActive(OfflineOffer.get(), false);
    log().info("login success and load Data Start (first step)");
    if (preferences().offlineProgress)
        loadDeviceThenCloud();
    else
        OpenLoadGame();
}

void DataManager::PlayOffline() {
    // Ignored once a record is open or offline play has begun, so a repeated press cannot load
    // over live progress.
    if (forOpen || offline_) return;
    platform::GameServices* services = games("PlayOffline");
    if (!services) return;
    setActive(OfflineOffer.get(), false);
    log().info("playing offline: " + fileName + " is kept on this device until a sign-in");
    // Set ahead of the load so that it runs as an offline one. ProcessAuthentication clears the
    // flag when a sign-in succeeds, and starts the merge.
    offline_ = true;
    OpenLoadGame();
}

bool DataManager::offlineOffered() const {
    return OfflineOffer && OfflineOffer->activeInHierarchy();
}

// Starts the same two routines as the hand-over in OnSceneLoaded, but swaps no references, since
// loading data does not replace the scene's objects.
void DataManager::OnDataLoaded() {
    log().info("try update ui and data (second step)");
    startRoutine(UpdateUiAndData());
    startFade();
}

// A finished load and a return to the menu both come here. Stopping the earlier routine keeps two
// fades from writing the same alpha in turn, and the new one goes on from the alpha the old one
// reached if the cover is the same.
void DataManager::startFade() {
    stopRoutine(fadeHandle_);
    fadeHandle_ = startRoutine(FadeOut());
}

platform::Routine DataManager::FadeOut() {
    // A finished fade disables its cover, so a second fade on the same image ends here.
    if (!image || !image->enabled()) co_return;
    const platform::Color from = image->color();
    const float start = from.a;
    const float end = 0.0f;
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, so nothing is divided by zero and the cover clears at once.
    while (elapsed < duration) {
        elapsed += engine().time().deltaTime();
        // From alpha 1 over 2 seconds, 0.5 seconds elapsed gives t = 0.25 and alpha 0.75. The
        // clamp stops a long last frame from pushing alpha below 0.
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        platform::Color now = from;
        now.a = start + (end - start) * t;
        // Tested on each pass and again after the loop, because the reference can become empty
        // while the routine waits for the next frame.
        if (image) image->setColor(now);
        co_await platform::nextFrame();
    }
    if (!image) co_return;
    platform::Color clear = from;
    clear.a = 0.0f;
    image->setColor(clear);
    image->setEnabled(false);
}
