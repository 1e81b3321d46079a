// The player's preferences on this device and the volume shares they give the sounds.
#include "ControlLayout.h"
#include "DataManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"

// Changes a copy and adopts it only once it is written, so memory does not claim a state the file
// lacks. SetPreferences does the opposite and keeps the new values even when writing fails.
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
        // Set before the read, so a failed read is neither repeated nor logged again; whatever
        // Read returned then serves as the preferences.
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
    // preferences_ must already hold the new values here: applyVolume reaches the shares through
    // Preferences(), which reads that member.
    engine().input().setControls(ControlLayout::Make(preferences_));
    applyVolume();
    preferencesChanged.call(preferences_);
    return written;
}

LocalPreferences DataManager::Preferences() {
    DataManager* data = Instance();
    return data ? data->preferences() : LocalPreferences{};
}

// A volume of 0.8 at level 5 becomes 0.4 before the share is applied. Without a manager the
// default level of 10 leaves it unscaled.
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

// Scales the source's current volume, so call it once per base volume: at level 5 with full
// shares, 0.8 becomes 0.4, and a second call makes it 0.2.
void DataManager::ApplyVolumeSetting(platform::SoundSource* source, SoundKind kind) {
    if (source) source->setVolume(ScaleByVolume(source->volume(), kind));
}
