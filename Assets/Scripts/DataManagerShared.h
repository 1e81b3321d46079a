#pragma once

#include <string>

#include "DataSetting.h"
#include "platform/scene/SceneObject.h"

// What the DataManager's own files share (DataManager.cpp and DataManager*.cpp); nothing else
// includes it.
namespace DataManagerShared {

inline const char* trueFalse(bool b) {
    return b ? "True" : "False";
}

inline std::string settingsLine(const DataSetting& record) {
    return "volume" + std::to_string(record.Volume) + "+sensitive" +
           std::to_string(record.sensitive) + "+language" + std::to_string(record.languageSetting) +
           "+StageList[0]" + trueFalse(record.stageList[0]);
}

inline void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace DataManagerShared
