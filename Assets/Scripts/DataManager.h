#pragma once

#include <string>

#include "DataSetting.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SoundSource;
}

// The application's one persistent manager and owner of the live save record. Until the menu
// and the saved-games service are written it holds only the record, the interstitial counter and
// the save entry points, which say that the service is not connected yet.
class DataManager : public platform::Component {
public:
    DataManager();
    static void describe(platform::ComponentTypeBuilder<DataManager>& t);

    // The single instance; null when there is none (or it was destroyed).
    static DataManager* Instance();

    DataSetting dataSetting;

private:
    std::string fileName;

public:
    int AD_Counter = 4;

    void SaveData();
    void Cloud_Login();

    // Stand-in for the saved-games service's signed-in query: the player counts as signed in
    // until the service exists; tests switch it off to reach the error panel.
    bool isSignedIn() const { return signedIn_; }
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }

    // The save record's volume setting applied once to a source: volume × Volume × 0.1. Without
    // an instance the record's default (10) applies, which keeps the volume. Null is skipped.
    static void ApplyVolumeSetting(platform::SoundSource* source);
    // volume × Volume × 0.1 in single precision, in that order (Volume 10 without an instance).
    static float ScaleByVolume(float volume);

private:
    void onCreate() override;

    bool signedIn_ = true;
};
