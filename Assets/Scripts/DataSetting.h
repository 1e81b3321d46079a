#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Log;
}

// All progress and settings: the one save record, kept by DataManager and stored in the cloud as
// compact JSON. Stage arrays are indexed by stage number minus 1.
class DataSetting {
public:
    static constexpr int StageCount = 500;

    DataSetting();

    std::vector<bool> stageList;
    std::vector<float> stageBestTime;
    std::vector<float> TrophyStageBestTime;
    std::vector<int> stageStarCount;
    std::vector<int> TrophyStageStarCount;
    int sensitive = 3;
    int languageSetting = 1;
    bool RotationMode = true;
    int Volume = 10;

    bool operator==(const DataSetting& other) const = default;

    // The stars earned in the normal series' stages 1 to `count`.
    int starsOfFirstStages(int count) const;

    // Compact UTF-8 JSON, keys in field order, every float read back bit for bit. Non-finite
    // floats, which JSON cannot hold, are written as 0.
    std::string ToJson() const;

    // Reads a record written by ToJson. Missing keys keep their defaults and unknown keys are
    // ignored; arrays of the wrong length are padded with defaults or cut, and entries of the wrong
    // type keep their default with a warning. Text that is not a UTF-8 JSON object logs an error,
    // leaves `out` untouched and returns false; otherwise `out` is replaced whole.
    static bool FromJson(std::string_view utf8, DataSetting& out, platform::Log& log);
};
