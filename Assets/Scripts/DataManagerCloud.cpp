// The saved game's flows: opening, writing, reading and merging the record, and deleting it.
#include <algorithm>

#include "DataManager.h"
#include "DataManagerShared.h"
#include "ErrorControl.h"
#include "platform/app/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/GameServices.h"

namespace {

// Each stage keeps the better of the two: opened, best remaining time, stars. The settings are
// the played ones, the player's latest choice.
void mergeProgress(DataSetting& into, const DataSetting& stored) {
    // A stage opened in either copy stays open, and nothing here lowers a value. Each field is
    // compared on its own, so a merged stage can take its time from one copy and its stars from
    // the other: played 12.0 with 3 stars and stored 30.0 with 1 star give 30.0 with 3 stars.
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

}  // namespace

using DataManagerShared::settingsLine;

// Loads and saves both choose their store here, when the open is asked for, so a change of
// offline_ takes effect from the next open. Deleting does not pass through here.
void DataManager::openRecord(platform::GameServices& services, OpenDone done) {
    if (offline_)
        services.openDeviceSavedGame(fileName, std::move(done));
    else
        services.openSavedGame(fileName, platform::SavedGameConflict::LastKnownGood,
                               std::move(done));
}

// Runs as a chain: open the device's copy, read it, make it the live record, then OpenLoadGame.
// mergeDevice_ is what tells OnSavedGameRead at the end of the chain to merge instead of replace.
// The last step reaches the cloud only while offline_ is false, because openRecord picks the
// store.
void DataManager::loadDeviceThenCloud() {
    platform::GameServices* services = games("LoadData");
    if (!services) return;
    log().info("progress played offline waits on this device; it is read first");
    mergeDevice_ = true;
    // Check fills a local record, so text that fails it leaves the live record untouched. An empty
    // copy changes nothing either.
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
        // Reached on every outcome, failed reads included, so a bad device copy does not keep the
        // cloud copy from loading.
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
            // The read is a second wait, during which the manager may be destroyed, so it needs a
            // whileAlive guard of its own.
            games->read(g, platform::whileAlive(&d, readDevice));
        }));
}

// The offlineProgress preference outlives a run and marks device progress the cloud has yet to
// get. A device commit sets it; a cloud commit clears it only when deviceMerged_ says the
// committed record already included that progress. Any other cloud commit leaves the mark, so the
// device's copy still waits to be merged.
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

// Setting deviceMerged_ without a merge lets the next successful cloud commit clear the offline
// mark in noteStored. Without a waiting merge this does nothing, so ordinary loads may call it
// freely.
void DataManager::settleMergeWithoutCloudCopy() {
    if (!mergeDevice_) return;
    mergeDevice_ = false;
    deviceMerged_ = true;
}

// Before the first applied load only the waiting merge is dropped. After it, play is already under
// way, so offline_ goes back on and later saves reach the device's copy. The offlineProgress
// preference is not cleared here, so the progress remains marked for merging.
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
    // The record is turned into text only now, so changes made while the open was under way are
    // included. This same text travels to the completion: a change made during the commit is
    // missing from it and still counts as unsaved.
    std::string json = dataSetting.ToJson();
    log().info("저장된 데이터:" + json);
    Bytes bytes(json.begin(), json.end());
    services->commit(
        game, std::move(bytes),
        platform::whileAlive(
            this, [json, device = game.onDevice](DataManager& d, const platform::ServiceStatus& s) {
                // The store is taken from the opened game, not from offline_, which may have
                // changed by the time the commit completes.
                if (s.ok()) d.noteStored(device, json);
                d.OnsavedGameWritten(s, json);
            }));
}

void DataManager::OnsavedGameWritten(const platform::ServiceStatus& status,
                                     const std::string& data) {
    // storedJson_ keeps its old value on failure, so changes that did not get through still differ
    // from it and a later load will not replace them.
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
    // Reading back is also how a new player's first load gets applied: an empty read leads to
    // OpenSaveData, the commit sets storedJson_, and this load then finds text equal to the live
    // record and opens the menu.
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
    // A failed open leaves the live record and storedJson_ as they were; only a waiting merge is
    // affected.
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
    // No bytes means nothing has been saved yet. The waiting merge is settled first, so that the
    // commit started here can clear the offline mark.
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
        // The next save writes over the same saved game, so the unreadable text is copied aside
        // before play goes on.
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
    // Written out again from the checked record instead of using the raw text, so that later
    // comparisons with the live record's ToJson compare like with like. It must be taken before
    // loaded is moved from below.
    const std::string storedJson = loaded.ToJson();
    bool saveMerged = false;
    if (mergeDevice_) {
        // Cleared before the save that may follow, since that save ends in another load, which
        // must not merge again.
        mergeDevice_ = false;
        mergeProgress(dataSetting, loaded);
        log().info("the progress played offline is merged with " + fileName + ", stage by stage");
        deviceMerged_ = true;
        // If the cloud has 3 stars for a stage and the device 2, with all else equal, the merge
        // equals the cloud copy and the offline mark is cleared at once. With 2 in the cloud and 3
        // on the device the results differ, and the mark waits for the commit.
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
    // After a merge this is the cloud's text, not the merged one, so the live record counts as
    // changed until a save succeeds.
    storedJson_ = storedJson;
    if (!forOpen) {
        forOpen = true;
        OnDataLoaded();
    }
    // Saving comes last, once forOpen and storedJson_ are settled, so a failed write finds the
    // game already open.
    if (saveMerged) OpenSaveData();
}

void DataManager::tellMenu(ErrorControl::Problem problem) {
    const platform::Scene* active = engine().scene();
    if (active && active->name() == "Menu" && ErrorControlHere)
        ErrorControlHere->Save_Error_Call(problem);
}

// Does nothing once a load has been applied, so callers need not check. storedJson_ is left alone,
// since nothing was stored.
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

void DataManager::deleteData() {
    DeleteGameData();
}

// Opens the cloud copy directly instead of through openRecord, so the device's copy is not
// touched, even during offline play.
void DataManager::DeleteGameData() {
    platform::GameServices* services = games("deleteData");
    if (!services) return;
    services->openSavedGame(
        fileName, platform::SavedGameConflict::LastKnownGood,
        platform::whileAlive(this, [](DataManager& d, const platform::ServiceStatus& s,
                                      const platform::SavedGame& g) { d.DeleteSaveGame(s, g); }));
}

// Neither dataSetting nor storedJson_ is reset, so a later save writes the live record out again.
void DataManager::DeleteSaveGame(const platform::ServiceStatus& status,
                                 const platform::SavedGame& data) {
    auto* services = engine().service<platform::GameServices>();
    if (!status.ok() || !services) return;
    services->remove(data);
    log().info(fileName + " deleted; the live record stays as it is");
}
