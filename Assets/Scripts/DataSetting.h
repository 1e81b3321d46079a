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

    // The stars earned in the normal series' stages 1 to `count` (all of them: the star
    // total), held to the int range whatever the entries are.
    int starsOfFirstStages(int count) const;

    // Compact UTF-8 JSON, keys in field order, every float read back bit for bit. Non-finite
    // floats, which JSON cannot hold, are written as 0.
    std::string ToJson() const;

    // Reads a record written by ToJson. Missing keys keep their defaults and unknown keys are
    // ignored; arrays of the wrong length are padded with defaults or cut, and entries of the wrong
    // type keep their default with a warning. Text that is not a UTF-8 JSON object logs an error,
    // leaves `out` untouched and returns false; otherwise `out` is replaced whole.
    static bool FromJson(std::string_view utf8, DataSetting& out, platform::Log& log);

    // One thing a stored text holds that ToJson would not have written, and what the record
    // read from it holds instead: "Volume is 11, outside 0 to 10" and "10 is used".
    struct Finding {
        std::string wrong;
        std::string done;
        // A key the text lacks, as a record from an older game does: not damage.
        bool missingKey = false;
        // "<wrong>; <done>"
        std::string sentence() const;
    };

    // The one check of a stored record, for the game's load, --import-save and --export-save:
    // reads as FromJson does, and also finds each key the text lacks and brings every setting
    // and star count into the range the game keeps it in (the nearer bound) and every best time
    // to 0 or more. What it found and did is in `found`, in field order. False with the reason
    // in `error` for text that is not a record at all; `out` and `found` are then untouched.
    static bool Check(std::string_view utf8, DataSetting& out, std::vector<Finding>& found,
                      std::string& error);
};
