#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "ErrorControl.h"
#include "LocalPreferences.h"
#include "platform/core/ListenerList.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class GameServices;
class Scene;
class SceneObject;
class ServiceStatus;
class SoundSource;
class UiImage;
class UiText;
struct SavedGame;
}  // namespace platform

class ReferenceSave;
class StageManager;
class adManager;

// The application's one persistent manager and owner of the live save record. It starts the
// online services, signs the player in and moves the record to and from the saved game
// "file.dat". Every completion arrives on the game thread at a frame's begin.
//
// It also runs the menu: the first applied load starts the menu update (UpdateUiAndData) and
// the cover's fade; every return to the menu after the launch takes the new copy's widgets from
// its ReferenceSave (the hand-over) and runs both again. The menu's buttons reach the settings
// and panel operations here through MenuManager.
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
    // Raised with the language code each time the menu's texts are applied (the menu update and
    // every language button), whether or not the code names a language.
    platform::ListenerList<int> languageApplied;
    // Raised each time the player's preferences change (they apply at once).
    platform::ListenerList<const LocalPreferences&> preferencesChanged;

private:
    std::string fileName;
    bool forOpen = false;

public:
    platform::Ref<platform::UiText> Language_Type;
    platform::Ref<platform::UiImage> OnAndOff;
    platform::Ref<platform::UiText> Sensitive_Number;
    platform::Ref<platform::UiText> Volume_Number;
    platform::Ref<platform::SceneObject> MainMenu;
    platform::Ref<platform::SceneObject> SettingMenu;
    platform::Ref<platform::SceneObject> StageMenu;
    platform::Ref<adManager> _adManager;
    platform::Ref<platform::UiImage> image;  // the start-up cover, faded out after loading
    // On the cover: the offer to play offline, shown while a refused sign-in keeps it up.
    platform::Ref<platform::SceneObject> OfflineOffer;
    float duration = 1.0f;  // of the fade, seconds
    std::string Chinese;    // font names
    std::string KoreanAndEnglish;
    platform::Ref<platform::UiText> Text_StartGame;
    platform::Ref<platform::UiText> Text_ExitGame;
    platform::Ref<platform::UiText> Text_Setting;
    platform::Ref<platform::UiText> Text_Language;
    platform::Ref<platform::UiText> Text_TilMode;
    platform::Ref<platform::UiText> Text_Volume;
    platform::Ref<platform::UiText> Text_Sensitive;
    platform::Ref<platform::UiText> Text_StarCount;
    platform::Ref<platform::UiText> Text_11StageStarCount;
    platform::Ref<platform::UiText> Text_21StageStarCount;
    // The two menu sounds and the ad manager are never taken from a later copy of the menu, so
    // they must be kept across loads with this manager.
    platform::Ref<platform::SoundSource> TicSound;
    platform::Ref<platform::SoundSource> TouchSound;
    platform::Ref<platform::SoundSource> BackgroundSound;
    platform::Ref<ErrorControl> ErrorControlHere;
    std::vector<platform::Ref<StageManager>> All_Of_Stage_Manager_Script;
    int AD_Counter = 4;

private:
    float originalSound = 0.0f;

public:
    platform::Ref<ReferenceSave> RefFinder;

private:
    int SceneLoadCounter = 0;
    std::string userName;

public:
    int totalStars = 0;  // as the last menu update counted it
    platform::Ref<platform::SceneObject> BronzeStar;
    platform::Ref<platform::SceneObject> BronzeNum;
    platform::Ref<platform::UiImage> BronzeTrophy;
    platform::Ref<platform::UiText> BronzeUserName;

    void OpenStage();
    void OpenSetting();
    void BacktoMenu();
    void QuitGame();
    void startFade();

    void VolumeUp();
    void VolumeDown();
    void ChangeLanguageUP();
    void ChangeLanguageDown();
    void SensitiveUp();
    void SensitiveDown();
    void ModeChange();

    void Cloud_Login();
    // Takes the cover's offer: the record loads from and saves to the device's copy until a
    // sign-in succeeds. Nothing once the record is loaded.
    void PlayOffline();
    void SaveData();
    void LoadData();
    void deleteData();

    // The game services' signed-in query; false in a run without game services.
    bool isSignedIn() const;
    // Signed in, or playing offline: a save has somewhere to go.
    bool canStore() const { return offline_ || isSignedIn(); }
    bool playingOffline() const { return offline_; }
    bool offlineOffered() const;
    // True once the first load has been applied.
    bool recordLoaded() const { return forOpen; }
    // The signed-in player's name, "Gpyzctdi5865" after a failed sign-in, empty before any.
    const std::string& playerName() const { return userName; }
    // The star total of the normal series in the live record (totalStars is the menu's count).
    int starTotal() const;
    // The music's volume before the volume setting scales it; 0 until it is known.
    float musicBaseVolume() const { return originalSound; }

    // The player's preferences on this device, read from the data path at the first ask.
    const LocalPreferences& preferences();
    // `next` applies at once (preferencesChanged) and is written to the data path; false, with
    // `error` said in the log, when the write failed (it still applies for this run).
    bool SetPreferences(const LocalPreferences& next, std::string& error);
    // The single instance's preferences; the defaults without one.
    static LocalPreferences Preferences();

    // Where a stored text that cannot be read is kept for inspection, under the data path.
    static constexpr const char* unreadableCopyName = "unreadable-file.dat";

    // Music or an effect: each has the player's own share under the record's volume.
    enum class SoundKind { Effect, Music };
    // The save record's volume setting applied once to a source: volume × Volume × 0.1, then
    // the player's music or effects share (× share × 0.1, none at the full 10). Without an
    // instance the defaults (10, 10) apply, which keep the volume. Null is skipped.
    static void ApplyVolumeSetting(platform::SoundSource* source,
                                   SoundKind kind = SoundKind::Effect);
    // volume × Volume × 0.1 in single precision, in that order (Volume 10 without an instance),
    // then the share of `kind`.
    static float ScaleByVolume(float volume, SoundKind kind = SoundKind::Effect);
    // The player's share of `kind` applied to an already scaled volume.
    static float ApplyShare(float scaled, SoundKind kind);

private:
    using Bytes = std::vector<std::uint8_t>;

    void onCreate() override;
    // The launch sequence: services core, then sign-in and the analytics start event.
    void onStart() override;
    void OnServicesInitialised(const platform::ServiceStatus& status);

    void ProcessAuthentication(const platform::ServiceStatus& status);
    using OpenDone =
        std::function<void(const platform::ServiceStatus&, const platform::SavedGame&)>;
    // Opens the record's saved game: the device's copy while playing offline, else the cloud's.
    void openRecord(platform::GameServices& services, OpenDone done);
    void OpenSaveData();
    void OnsavedGameOpened(const platform::ServiceStatus& status, const platform::SavedGame& game);
    void OnsavedGameWritten(const platform::ServiceStatus& status, const std::string& data);
    void OpenLoadGame();
    void LoadGameData(const platform::ServiceStatus& status, const platform::SavedGame& game);
    void OnSavedGameRead(const platform::ServiceStatus& status, const Bytes& loadedData);
    void OnDataLoaded();
    void DeleteGameData();
    void DeleteSaveGame(const platform::ServiceStatus& status, const platform::SavedGame& data);
    void OnSceneLoaded(platform::Scene& scene);
    platform::Routine UpdateUiAndData();
    platform::Routine FadeOut();
    // The menu texts and their font for the current language code; nothing for another code.
    void applyMenuTexts();
    void applyVolume();
    void playTick();
    void showPanel(platform::SceneObject* shown);
    void captureMusicVolume();
    void endLaunch();

    platform::GameServices* games(const char* operation) const;
    void keepUnreadable(const std::string& text);
    // The first load cannot be applied (the first write failed, or the stored text cannot be
    // read): the menu opens on the record in memory, as a load would have opened it.
    void playOnWithoutStore();
    // The device's copy becomes the live record, then the cloud copy loads and is merged with it.
    void loadDeviceThenCloud();
    // A commit of the record succeeded: the preferences follow where it went.
    void noteStored(bool onDevice, const std::string& json);
    // The cloud copy to merge with could not be had: offline play (if it was) goes on.
    void mergeFailed();
    // No cloud copy to merge with (none yet, or unreadable): the next cloud save stores the
    // offline progress as it is.
    void settleMergeWithoutCloudCopy();
    void setOfflineProgress(bool pending);
    // The menu's settings error panel says `problem` and its retry saves; nothing elsewhere.
    void tellMenu(ErrorControl::Problem problem);

    // The record as last known to be stored (JSON); at first the record this manager was made
    // with, which nothing has changed yet.
    std::string storedJson_;
    bool musicVolumeCaptured_ = false;
    // The tick's and the click's own volumes, before the volume setting scales them.
    float tickVolume_ = 1.0f;
    float touchVolume_ = 1.0f;
    bool launchedInMenu_ = true;
    platform::RoutineHandle fadeHandle_;
    LocalPreferences preferences_;
    bool preferencesRead_ = false;
    bool offline_ = false;
    // The next cloud copy read is merged into the live record, which holds offline progress.
    bool mergeDevice_ = false;
    // The live record holds merged offline progress that no cloud commit has stored yet.
    bool deviceMerged_ = false;
};
