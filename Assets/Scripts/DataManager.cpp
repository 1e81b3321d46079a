#include "DataManager.h"

#include <algorithm>

#include "ControlLayout.h"
#include "ErrorControl.h"
#include "Localised.h"
#include "PersistentInstance.h"
#include "ReferenceSave.h"
#include "StageManager.h"
#include "adManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesCore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// Each stage keeps the better of the two: opened, best remaining time, stars. The settings are
// the played ones, the player's latest choice.
void mergeProgress(DataSetting& into, const DataSetting& stored) {
    for (int i = 0; i < DataSetting::StageCount; ++i) {
        if (stored.stageList[i]) into.stageList[i] = true;
        into.stageBestTime[i] = std::max(into.stageBestTime[i], stored.stageBestTime[i]);
        into.TrophyStageBestTime[i] =
            std::max(into.TrophyStageBestTime[i], stored.TrophyStageBestTime[i]);
        into.stageStarCount[i] = std::max(into.stageStarCount[i], stored.stageStarCount[i]);
        into.TrophyStageStarCount[i] =
            std::max(into.TrophyStageStarCount[i], stored.TrophyStageStarCount[i]);
    }
}

const char* trueFalse(bool b) {
    return b ? "True" : "False";
}

std::string settingsLine(const DataSetting& record) {
    return "volume" + std::to_string(record.Volume) + "+sensitive" +
           std::to_string(record.sensitive) + "+language" + std::to_string(record.languageSetting) +
           "+StageList[0]" + trueFalse(record.stageList[0]);
}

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

void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

void setText(platform::UiText* text, const std::string& value) {
    if (text) text->setText(value);
}

void play(platform::SoundSource* source) {
    if (source) source->play();
}

}  // namespace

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
    if (Instance() != this) return;
    launchedInMenu_ = scene().name() == "Menu";
    preferences();
    if (TicSound) tickVolume_ = TicSound->volume();
    if (TouchSound) touchVolume_ = TouchSound->volume();
    // Taken before anything that waits: a sign-in and first load that come back before the
    // analytics check would otherwise scale the menu music from a base of 0.
    captureMusicVolume();
    auto* core = engine().service<platform::ServicesCore>();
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
    if (musicVolumeCaptured_ || !BackgroundSound) return;
    originalSound = BackgroundSound->volume();
    musicVolumeCaptured_ = true;
}

void DataManager::OnSceneLoaded(platform::Scene& loaded) {
    ++SceneLoadCounter;
    if (loaded.name() != "Menu" || SceneLoadCounter < 2) return;
    platform::SceneObject* holder = loaded.findWithTag("ReferenceTag");
    ReferenceSave* refs = holder ? holder->getComponent<ReferenceSave>() : nullptr;
    if (!refs) {
        log().error("No ref for RefFinder");
        return;
    }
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
    OpenStage();
    startFade();
    startRoutine(UpdateUiAndData());
}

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
    if (dataSetting.Volume >= 10) return;
    playTick();
    ++dataSetting.Volume;
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    applyVolume();
}

void DataManager::VolumeDown() {
    if (dataSetting.Volume <= 0) return;
    playTick();
    --dataSetting.Volume;
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    applyVolume();
}

void DataManager::ChangeLanguageUP() {
    playTick();
    if (dataSetting.languageSetting < 4) ++dataSetting.languageSetting;
    applyMenuTexts();
}

void DataManager::ChangeLanguageDown() {
    playTick();
    if (dataSetting.languageSetting > 1) --dataSetting.languageSetting;
    applyMenuTexts();
}

void DataManager::SensitiveUp() {
    // The tick takes the volume factor again at every press, so below full volume it fades.
    if (TicSound) TicSound->setVolume(TicSound->volume() * 0.1f * float(dataSetting.Volume));
    playTick();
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
    if (OnAndOff) OnAndOff->object().setActive(!dataSetting.RotationMode);
}

void DataManager::applyMenuTexts() {
    const int code = dataSetting.languageSetting;
    languageApplied.call(code);
    const std::string* font = Localised::fontFor(code, KoreanAndEnglish, Chinese);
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

int DataManager::starTotal() const {
    return dataSetting.starsOfFirstStages(DataSetting::StageCount);
}

void DataManager::Cloud_Login() {
    platform::GameServices* services = games("Cloud_Login");
    if (!services) return;
    services->signIn(
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& status) {
            d.ProcessAuthentication(status);
        }));
    log().info("Cloud_Login: sign-in started");
}

void DataManager::ProcessAuthentication(const platform::ServiceStatus& status) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        userName = "Gpyzctdi5865";
        log().info("sign-in refused: " + status.reason());
        log().warning("login failed TT");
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
    if (forOpen || offline_) return;
    platform::GameServices* services = games("PlayOffline");
    if (!services) return;
    setActive(OfflineOffer.get(), false);
    log().info("playing offline: " + fileName + " is kept on this device until a sign-in");
    offline_ = true;
    OpenLoadGame();
}

bool DataManager::offlineOffered() const {
    return OfflineOffer && OfflineOffer->activeInHierarchy();
}

void DataManager::openRecord(platform::GameServices& services, OpenDone done) {
    if (offline_)
        services.openDeviceSavedGame(fileName, std::move(done));
    else
        services.openSavedGame(fileName, platform::SavedGameConflict::LastKnownGood,
                               std::move(done));
}

void DataManager::loadDeviceThenCloud() {
    platform::GameServices* services = games("LoadData");
    if (!services) return;
    log().info("progress played offline waits on this device; it is read first");
    mergeDevice_ = true;
    auto readDevice = [](DataManager& d, const platform::ServiceStatus& s, const Bytes& bytes) {
        DataSetting device;
        std::vector<DataSetting::Finding> found;
        std::string error;
        const std::string text(bytes.begin(), bytes.end());
        if (!s.ok())
            d.log().warning("the device's copy of " + d.fileName +
                            " cannot be read: " + s.reason());
        else if (!text.empty() && !DataSetting::Check(text, device, found, error))
            d.log().warning("the device's copy of " + d.fileName + " cannot be read: " + error);
        else if (!text.empty())
            d.dataSetting = std::move(device);
        d.OpenLoadGame();
    };
    services->openDeviceSavedGame(
        fileName,
        platform::whileAlive(this, [readDevice](DataManager& d, const platform::ServiceStatus& s,
                                                const platform::SavedGame& g) {
            auto* games = d.engine().service<platform::GameServices>();
            if (!s.ok() || !games) {
                readDevice(d, s, {});
                return;
            }
            games->read(g, platform::whileAlive(&d, readDevice));
        }));
}

void DataManager::noteStored(bool onDevice, const std::string& json) {
    if (onDevice) {
        // A new device's defaults are nothing to merge: their settings would override the
        // player's own in the cloud copy.
        if (!preferences().offlineProgress && json != DataSetting().ToJson())
            setOfflineProgress(true);
    } else if (deviceMerged_) {
        deviceMerged_ = false;
        setOfflineProgress(false);
    }
}

void DataManager::setOfflineProgress(bool pending) {
    LocalPreferences next = preferences();
    next.offlineProgress = pending;
    std::string error;
    if (!next.Write(engine().dataPath() / LocalPreferences::fileName, error)) {
        log().error("preferences not written, so the next start " +
                    std::string(pending ? "will not merge the progress played offline: "
                                        : "merges the progress played offline again: ") +
                    error);
        return;
    }
    preferences_ = next;
}

const LocalPreferences& DataManager::preferences() {
    if (!preferencesRead_) {
        preferencesRead_ = true;
        std::string unread;
        preferences_ =
            LocalPreferences::Read(engine().dataPath() / LocalPreferences::fileName, unread);
        if (!unread.empty()) log().warning("preferences: " + unread);
    }
    return preferences_;
}

bool DataManager::SetPreferences(const LocalPreferences& next, std::string& error) {
    LocalPreferences stored = next;
    // Whether progress waits for the cloud is this manager's to say, not the options page's.
    stored.offlineProgress = preferences().offlineProgress;
    const bool written = stored.Write(engine().dataPath() / LocalPreferences::fileName, error);
    if (!written)
        log().error("preferences not written, they last only until the game ends: " + error);
    preferences_ = stored;
    engine().input().setControls(ControlLayout::Make(preferences_));
    applyVolume();
    preferencesChanged.call(preferences_);
    return written;
}

LocalPreferences DataManager::Preferences() {
    DataManager* data = Instance();
    return data ? data->preferences() : LocalPreferences{};
}

void DataManager::settleMergeWithoutCloudCopy() {
    if (!mergeDevice_) return;
    mergeDevice_ = false;
    deviceMerged_ = true;
}

void DataManager::mergeFailed() {
    if (!mergeDevice_) return;
    mergeDevice_ = false;
    if (!forOpen) return;
    log().info("the cloud copy cannot be had; offline play goes on");
    offline_ = true;
}

void DataManager::SaveData() {
    OpenSaveData();
}

void DataManager::OpenSaveData() {
    platform::GameServices* services = games("SaveData");
    if (!services) return;
    log().info("SaveData: opening " + fileName + " for saving");
    openRecord(*services,
               platform::whileAlive(
                   this, [](DataManager& d, const platform::ServiceStatus& s,
                            const platform::SavedGame& g) { d.OnsavedGameOpened(s, g); }));
}

void DataManager::OnsavedGameOpened(const platform::ServiceStatus& status,
                                    const platform::SavedGame& game) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        log().info("opening " + fileName + " for saving failed: " + status.reason());
        // A stage shows nothing: the record stays changed in memory until a later save.
        tellMenu(ErrorControl::Problem::SignIn);
        return;
    }
    log().info("Save Success");
    std::string json = dataSetting.ToJson();
    log().info("저장된 데이터:" + json);
    Bytes bytes(json.begin(), json.end());
    services->commit(
        game, std::move(bytes),
        platform::whileAlive(
            this, [json, device = game.onDevice](DataManager& d, const platform::ServiceStatus& s) {
                if (s.ok()) d.noteStored(device, json);
                d.OnsavedGameWritten(s, json);
            }));
}

void DataManager::OnsavedGameWritten(const platform::ServiceStatus& status,
                                     const std::string& data) {
    if (!status.ok()) {
        log().info("writing " + fileName + " failed: " + status.reason());
        log().warning("Save Fail");
        // Were it a new player's first write, the start would ask again and fail the same way for
        // good.
        playOnWithoutStore();
        tellMenu(ErrorControl::Problem::SaveFailed);
        return;
    }
    storedJson_ = data;
    log().info("Save Success");
    log().info(settingsLine(dataSetting));
    OpenLoadGame();
}

void DataManager::LoadData() {
    OpenLoadGame();
}

void DataManager::OpenLoadGame() {
    platform::GameServices* services = games("LoadData");
    if (!services) return;
    openRecord(*services, platform::whileAlive(
                              this, [](DataManager& d, const platform::ServiceStatus& s,
                                       const platform::SavedGame& g) { d.LoadGameData(s, g); }));
    log().info("opening " + fileName + " for loading");
}

void DataManager::LoadGameData(const platform::ServiceStatus& status,
                               const platform::SavedGame& game) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        log().info("opening " + fileName + " for loading failed: " + status.reason());
        log().warning("Load Fail");
        mergeFailed();
        return;
    }
    log().info(fileName + " opened for loading");
    if (game.restoredLastKnownGood)
        log().warning("the newest copy of " + fileName +
                      " was damaged; its last known good copy is read instead");
    services->read(
        game, platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& s,
                                            const Bytes& bytes) { d.OnSavedGameRead(s, bytes); }));
}

void DataManager::OnSavedGameRead(const platform::ServiceStatus& status, const Bytes& loadedData) {
    if (!status.ok()) {
        log().info("reading " + fileName + " failed: " + status.reason());
        mergeFailed();
        return;
    }
    const std::string text(loadedData.begin(), loadedData.end());
    if (text.empty()) {
        settleMergeWithoutCloudCopy();
        OpenSaveData();
        return;
    }
    DataSetting loaded;
    std::vector<DataSetting::Finding> found;
    std::string error;
    if (!DataSetting::Check(text, loaded, found, error)) {
        log().error("save record: " + error);
        settleMergeWithoutCloudCopy();
        keepUnreadable(text);
        playOnWithoutStore();
        tellMenu(ErrorControl::Problem::Unreadable);
        return;
    }
    // The game plays only what the checks let through, the same record --export-save writes out.
    for (const DataSetting::Finding& finding : found) {
        if (finding.missingKey)
            log().info("save record: " + finding.sentence());
        else
            log().warning("save record: " + finding.sentence());
    }
    const std::string storedJson = loaded.ToJson();
    bool saveMerged = false;
    if (mergeDevice_) {
        mergeDevice_ = false;
        mergeProgress(dataSetting, loaded);
        log().info("the progress played offline is merged with " + fileName + ", stage by stage");
        deviceMerged_ = true;
        saveMerged = dataSetting.ToJson() != storedJson;
        if (!saveMerged) noteStored(false, storedJson);
    } else if (dataSetting.ToJson() == storedJson_) {
        dataSetting = std::move(loaded);
    } else if (!forOpen) {
        // Played before the stored record ever arrived (signed in late): neither side's stages
        // may be lost, and the next save stores the two together.
        mergeProgress(dataSetting, loaded);
        log().info("progress made before " + fileName +
                   " was loaded is added to the stored record");
    } else {
        log().info("the live record holds changes " + fileName +
                   " has not got yet; it stays live until they are saved");
        return;
    }
    storedJson_ = storedJson;
    if (!forOpen) {
        forOpen = true;
        OnDataLoaded();
    }
    if (saveMerged) OpenSaveData();
}

void DataManager::tellMenu(ErrorControl::Problem problem) {
    const platform::Scene* active = engine().scene();
    if (active && active->name() == "Menu" && ErrorControlHere)
        ErrorControlHere->Save_Error_Call(problem);
}

void DataManager::playOnWithoutStore() {
    if (forOpen) return;
    log().info("the game goes on with the record in memory; the next save stores it");
    forOpen = true;
    OnDataLoaded();
}

void DataManager::keepUnreadable(const std::string& text) {
    const std::filesystem::path copy = engine().dataPath() / unreadableCopyName;
    std::string error;
    if (platform::writeFileAtomically(copy, text, error))
        log().error("the stored record in " + fileName +
                    " cannot be read; the live record is kept and the stored text is in " +
                    copy.string());
    else
        log().error("the stored record in " + fileName +
                    " cannot be read; the live record is kept, and the stored text could not be "
                    "copied: " +
                    error);
}

void DataManager::OnDataLoaded() {
    log().info("try update ui and data (second step)");
    startRoutine(UpdateUiAndData());
    startFade();
}

platform::Routine DataManager::UpdateUiAndData() {
    dataSetting.stageList[0] = true;
    if (OnAndOff) OnAndOff->object().setActive(!dataSetting.RotationMode);
    setText(Sensitive_Number.get(), std::to_string(dataSetting.sensitive));
    setText(Volume_Number.get(), std::to_string(dataSetting.Volume));
    applyVolume();
    totalStars = starTotal();
    setText(Text_StarCount.get(), std::to_string(totalStars));
    if (totalStars >= 1) {
        setText(Text_11StageStarCount.get(), std::to_string(std::min(totalStars, 25)));
        setText(Text_21StageStarCount.get(), std::to_string(std::min(totalStars, 50)));
    }
    if (totalStars >= 45) {
        setActive(BronzeStar.get(), false);
        setActive(BronzeNum.get(), false);
        if (BronzeTrophy) BronzeTrophy->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        if (platform::UiText* name = BronzeUserName.get()) {
            platform::Color opaque = name->color();
            opaque.a = 1.0f;
            name->setColor(opaque);
            name->setText(userName);
        }
    }
    co_await platform::nextFrame();

    for (const platform::Ref<StageManager>& button : All_Of_Stage_Manager_Script)
        if (button) button->OndataLoad();
    applyMenuTexts();
    co_await platform::nextFrame();

    log().info("try load AD");
    if (adManager* ads = _adManager ? _adManager.get() : adManager::_instance()) {
        ads->MakeBannerAd();
        ads->InitializeAds();
    }
    play(BackgroundSound.get());
    log().info("Ui and Data Update Success :Loading Success  " + settingsLine(dataSetting));
}

void DataManager::startFade() {
    stopRoutine(fadeHandle_);
    fadeHandle_ = startRoutine(FadeOut());
}

platform::Routine DataManager::FadeOut() {
    if (!image || !image->enabled()) co_return;
    const platform::Color from = image->color();
    const float start = from.a;
    const float end = 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine().time().deltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        platform::Color now = from;
        now.a = start + (end - start) * t;
        if (image) image->setColor(now);
        co_await platform::nextFrame();
    }
    if (!image) co_return;
    platform::Color clear = from;
    clear.a = 0.0f;
    image->setColor(clear);
    image->setEnabled(false);
}

void DataManager::deleteData() {
    DeleteGameData();
}

void DataManager::DeleteGameData() {
    platform::GameServices* services = games("deleteData");
    if (!services) return;
    services->openSavedGame(
        fileName, platform::SavedGameConflict::LastKnownGood,
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& s,
                                      const platform::SavedGame& g) { d.DeleteSaveGame(s, g); }));
}

void DataManager::DeleteSaveGame(const platform::ServiceStatus& status,
                                 const platform::SavedGame& data) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) return;
    services->remove(data);
    log().info(fileName + " deleted; the live record stays as it is");
}

float DataManager::ScaleByVolume(float volume, SoundKind kind) {
    const DataManager* data = Instance();
    const int level = data ? data->dataSetting.Volume : DataSetting().Volume;
    return ApplyShare(volume * float(level) * 0.1f, kind);
}

float DataManager::ApplyShare(float scaled, SoundKind kind) {
    const LocalPreferences options = Preferences();
    const int share = kind == SoundKind::Music ? options.musicVolume : options.effectsVolume;
    // The full share leaves the volume exactly as the master setting makes it.
    return share >= LocalPreferences::maxVolume ? scaled : scaled * float(share) * 0.1f;
}

void DataManager::ApplyVolumeSetting(platform::SoundSource* source, SoundKind kind) {
    if (source) source->setVolume(ScaleByVolume(source->volume(), kind));
}
