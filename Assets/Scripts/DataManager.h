#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class GameServices;
class ServiceStatus;
class SoundSource;
struct SavedGame;
}  // namespace platform

// The application's one persistent manager and owner of the live save record. It starts the
// online services, signs the player in and moves the record to and from the saved game
// "file.dat". Every completion arrives on the game thread at a frame's begin.
//
// Two rules keep progress from being lost, where every sign-in would otherwise load again and
// every load would replace the live record:
// - a sign-in after the first applied load does not load again (the live record is the newest
//   one the process knows; the next save stores it);
// - a load is applied only while the live record equals the last one known to be stored, so a
//   change not yet stored (a save still on its way, one that failed, or none asked for yet) is
//   never replaced by an older stored copy.
class DataManager : public platform::Component {
public:
    DataManager();
    static void describe(platform::ComponentTypeBuilder<DataManager>& t);

    // The single instance; null when there is none (or it was destroyed).
    static DataManager* Instance();

    DataSetting dataSetting;

private:
    std::string fileName;
    bool forOpen = false;

public:
    int AD_Counter = 4;

private:
    std::string userName;

public:
    void Cloud_Login();
    void SaveData();
    void LoadData();
    void deleteData();

    // The game services' signed-in query; false in a run without game services.
    bool isSignedIn() const;
    // True once the first load has been applied.
    bool recordLoaded() const { return forOpen; }
    // The signed-in player's name, "Gpyzctdi5865" after a failed sign-in, empty before any.
    const std::string& playerName() const { return userName; }
    // The star total of the normal series, as the menu shows it.
    int totalStars() const;

    // Where a stored text that cannot be read is kept for inspection, under the data path.
    static constexpr const char* unreadableCopyName = "unreadable-file.dat";

    // The save record's volume setting applied once to a source: volume × Volume × 0.1. Without
    // an instance the record's default (10) applies, which keeps the volume. Null is skipped.
    static void ApplyVolumeSetting(platform::SoundSource* source);
    // volume × Volume × 0.1 in single precision, in that order (Volume 10 without an instance).
    static float ScaleByVolume(float volume);

private:
    using Bytes = std::vector<std::uint8_t>;

    void onCreate() override;
    // The launch sequence: services core, then sign-in and the analytics start event.
    void onStart() override;
    void OnServicesInitialised(const platform::ServiceStatus& status);

    void ProcessAuthentication(const platform::ServiceStatus& status);
    void OpenSaveData();
    void OnsavedGameOpened(const platform::ServiceStatus& status, const platform::SavedGame& game);
    void OnsavedGameWritten(const platform::ServiceStatus& status, const std::string& data);
    void OpenLoadGame();
    void LoadGameData(const platform::ServiceStatus& status, const platform::SavedGame& game);
    void OnSavedGameRead(const platform::ServiceStatus& status, const Bytes& loadedData);
    void OnDataLoaded();
    void DeleteGameData();
    void DeleteSaveGame(const platform::ServiceStatus& status, const platform::SavedGame& data);
    platform::Routine UpdateUiAndData();

    platform::GameServices* games(const char* operation) const;
    void keepUnreadable(const std::string& text);

    // The record as last known to be stored (JSON); at first the record this manager was made
    // with, which nothing has changed yet.
    std::string storedJson_;
};
