#include "DataManager.h"

#include <algorithm>
#include <numeric>

#include "PersistentInstance.h"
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

namespace {

// Completions outlive nothing: one that arrives after its manager was destroyed is dropped.
template <class F>
auto bound(DataManager* self, F f) {
    return [ref = platform::Ref<DataManager>(self), f](auto&&... args) {
        if (DataManager* d = ref.get()) f(*d, std::forward<decltype(args)>(args)...);
    };
}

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

}  // namespace

DataManager::DataManager()
    : fileName("file.dat"), AD_Counter(4), storedJson_(dataSetting.ToJson()) {}

void DataManager::describe(platform::ComponentTypeBuilder<DataManager>& t) {
    t.field("AD_Counter", &DataManager::AD_Counter);
    t.operation("SaveData", &DataManager::SaveData);
    t.operation("LoadData", &DataManager::LoadData);
    t.operation("deleteData", &DataManager::deleteData);
    t.operation("Cloud_Login", &DataManager::Cloud_Login);
}

DataManager* DataManager::Instance() {
    return PersistentInstance<DataManager>::get();
}

void DataManager::onCreate() {
    PersistentInstance<DataManager>::claim(*this);
}

void DataManager::onStart() {
    if (Instance() != this) return;
    auto* core = engine().service<platform::ServicesCore>();
    if (!core) return;
    core->initialise(bound(this, [](DataManager& d, const platform::ServiceStatus& status) {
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
    if (!analytics) return;
    analytics->checkReady(bound(this, [](DataManager& d, const platform::ServiceStatus& ready,
                                         platform::AnalyticsReadiness readiness) {
        if (!ready.ok()) {
            d.log().error("the analytics readiness check failed: " + ready.reason());
        } else if (readiness != platform::AnalyticsReadiness::Available) {
            d.log().error("analytics is not available (status NotAvailable)");
        } else if (auto* events = d.engine().service<platform::Analytics>()) {
            d.log().info("analytics ready");
            const platform::ServiceStatus logged = events->logEvent("app_start_test");
            if (!logged.ok()) d.log().error("the start event was not logged: " + logged.reason());
        }
    }));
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

int DataManager::totalStars() const {
    return std::accumulate(dataSetting.stageStarCount.begin(), dataSetting.stageStarCount.end(), 0);
}

void DataManager::Cloud_Login() {
    platform::GameServices* services = games("Cloud_Login");
    if (!services) return;
    services->signIn(bound(this, [](DataManager& d, const platform::ServiceStatus& status) {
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
        return;
    }
    userName = services->playerName();
    if (forOpen) {
        // Loading again here would drop what the player did since the first load and has not
        // saved yet, such as the clear that asked for this sign-in.
        log().info("signed in again; the record was loaded before, so the live record stays");
        return;
    }
    log().info("login success and load Data Start (first step)");
    OpenLoadGame();
}

void DataManager::SaveData() {
    OpenSaveData();
}

void DataManager::OpenSaveData() {
    platform::GameServices* services = games("SaveData");
    if (!services) return;
    log().info("SaveData: opening " + fileName + " for saving");
    services->openSavedGame(
        fileName, platform::SavedGameConflict::LastKnownGood,
        bound(this, [](DataManager& d, const platform::ServiceStatus& s,
                       const platform::SavedGame& g) { d.OnsavedGameOpened(s, g); }));
}

void DataManager::OnsavedGameOpened(const platform::ServiceStatus& status,
                                    const platform::SavedGame& game) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        log().info("opening " + fileName + " for saving failed: " + status.reason());
        // A stage shows nothing: the record stays changed in memory until a later save.
        return;
    }
    log().info("Save Success");
    std::string json = dataSetting.ToJson();
    log().info("저장된 데이터:" + json);
    Bytes bytes(json.begin(), json.end());
    services->commit(game, std::move(bytes),
                     bound(this, [json](DataManager& d, const platform::ServiceStatus& s) {
                         d.OnsavedGameWritten(s, json);
                     }));
}

void DataManager::OnsavedGameWritten(const platform::ServiceStatus& status,
                                     const std::string& data) {
    if (!status.ok()) {
        log().info("writing " + fileName + " failed: " + status.reason());
        log().warning("Save Fail");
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
    services->openSavedGame(
        fileName, platform::SavedGameConflict::LastKnownGood,
        bound(this, [](DataManager& d, const platform::ServiceStatus& s,
                       const platform::SavedGame& g) { d.LoadGameData(s, g); }));
    log().info("opening " + fileName + " for loading");
}

void DataManager::LoadGameData(const platform::ServiceStatus& status,
                               const platform::SavedGame& game) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) {
        log().info("opening " + fileName + " for loading failed: " + status.reason());
        log().warning("Load Fail");
        return;
    }
    log().info(fileName + " opened for loading");
    if (game.restoredLastKnownGood)
        log().warning("the newest copy of " + fileName +
                      " was damaged; its last known good copy is read instead");
    services->read(game, bound(this, [](DataManager& d, const platform::ServiceStatus& s,
                                        const Bytes& bytes) { d.OnSavedGameRead(s, bytes); }));
}

void DataManager::OnSavedGameRead(const platform::ServiceStatus& status, const Bytes& loadedData) {
    if (!status.ok()) {
        log().info("reading " + fileName + " failed: " + status.reason());
        return;
    }
    const std::string text(loadedData.begin(), loadedData.end());
    if (text.empty()) {
        OpenSaveData();
        return;
    }
    DataSetting loaded;
    if (!DataSetting::FromJson(text, loaded, log())) {
        keepUnreadable(text);
        return;
    }
    const std::string storedJson = loaded.ToJson();
    if (dataSetting.ToJson() == storedJson_) {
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
    if (forOpen) return;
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
}

platform::Routine DataManager::UpdateUiAndData() {
    dataSetting.stageList[0] = true;
    co_await platform::nextFrame();
    co_await platform::nextFrame();
    log().info("Ui and Data Update Success :Loading Success  " + settingsLine(dataSetting));
}

void DataManager::deleteData() {
    DeleteGameData();
}

void DataManager::DeleteGameData() {
    platform::GameServices* services = games("deleteData");
    if (!services) return;
    services->openSavedGame(
        fileName, platform::SavedGameConflict::LastKnownGood,
        bound(this, [](DataManager& d, const platform::ServiceStatus& s,
                       const platform::SavedGame& g) { d.DeleteSaveGame(s, g); }));
}

void DataManager::DeleteSaveGame(const platform::ServiceStatus& status,
                                 const platform::SavedGame& data) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) return;
    services->remove(data);
    log().info(fileName + " deleted; the live record stays as it is");
}

float DataManager::ScaleByVolume(float volume) {
    const DataManager* data = Instance();
    const int level = data ? data->dataSetting.Volume : DataSetting().Volume;
    return volume * float(level) * 0.1f;
}

void DataManager::ApplyVolumeSetting(platform::SoundSource* source) {
    if (source) source->setVolume(ScaleByVolume(source->volume()));
}
