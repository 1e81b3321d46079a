#include "DataManager.h"

#include "PersistentInstance.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

DataManager::DataManager() : fileName("file.dat"), AD_Counter(4) {}

void DataManager::describe(platform::ComponentTypeBuilder<DataManager>& t) {
    t.field("AD_Counter", &DataManager::AD_Counter);
    t.operation("SaveData", &DataManager::SaveData);
    t.operation("Cloud_Login", &DataManager::Cloud_Login);
}

DataManager* DataManager::Instance() {
    return PersistentInstance<DataManager>::get();
}

void DataManager::onCreate() {
    PersistentInstance<DataManager>::claim(*this);
}

void DataManager::SaveData() {
    log().info("SaveData: the saved-games service is not connected yet; " + fileName +
               " stays in memory");
}

void DataManager::Cloud_Login() {
    log().info("Cloud_Login: the saved-games service is not connected yet");
}

float DataManager::ScaleByVolume(float volume) {
    const DataManager* data = Instance();
    const int level = data ? data->dataSetting.Volume : DataSetting().Volume;
    return volume * float(level) * 0.1f;
}

void DataManager::ApplyVolumeSetting(platform::SoundSource* source) {
    if (source) source->setVolume(ScaleByVolume(source->volume()));
}
