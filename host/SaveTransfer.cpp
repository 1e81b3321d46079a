/*
 * Moves the save record between the stored saved game and a plain file, in either direction. Both
 * ways pass the text through checkRecord, which turns the first fault it meets into a short
 * clause; the caller wraps that clause in its own message and hands it to fail. Export writes out
 * the stored text itself, while import stores the parsed record serialised anew. Writing comes
 * last in both, after the checks have passed.
 */
#include "host/SaveTransfer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "host/SavedRecord.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace host {

namespace {

// A record as ToJson writes it is about 12 KiB; the reader refuses more than 1 MiB anyway.
constexpr std::size_t maxImportBytes = std::size_t(2) << 20;

// Gives back the exit status 1, so a caller can print its reason and return in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "skyrotor: %s\n", message.c_str());
    return 1;
}

std::string shortest(float value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The reader's lines without its "save record: " lead, which the messages here replace by the
// file's name.
std::string readerMessage(const platform::LogLine& line) {
    constexpr std::string_view lead = "save record: ";
    std::string_view text = line.text;
    if (text.starts_with(lead)) text.remove_prefix(lead.size());
    return std::string(text);
}

// Reads `text` as a whole record: every field present and of its type, arrays at full length,
// settings and star counts in the ranges the game keeps them in. Empty when it is, else why not.
std::string checkRecord(const std::string& text, DataSetting& record) {
    // A private log collects the reader's complaints instead of printing them, so that the first
    // one can become the reason. A captured line refuses the record even when FromJson returns
    // true.
    platform::Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    if (!DataSetting::FromJson(text, record, log) || !log.captured().empty())
        return log.captured().empty() ? "cannot be read" : readerMessage(log.captured().front());

    // Parsed again because the key check needs the raw object, not the filled record. With
    // exceptions off a bad parse gives a discarded value, and contains is false for anything but
    // an object.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    for (const char* key :
         {"stageList", "stageBestTime", "TrophyStageBestTime", "stageStarCount",
          "TrophyStageStarCount", "sensitive", "languageSetting", "RotationMode", "Volume"})
        if (!root.contains(key)) return std::string(key) + " is missing";

    auto outside = [](const char* field, long long value, int low, int high) {
        return std::string(field) + " is " + std::to_string(value) + ", outside " +
               std::to_string(low) + " to " + std::to_string(high);
    };
    if (record.sensitive < 1 || record.sensitive > 5)
        return outside("sensitive", record.sensitive, 1, 5);
    if (record.languageSetting < 1 || record.languageSetting > 4)
        return outside("languageSetting", record.languageSetting, 1, 4);
    if (record.Volume < 0 || record.Volume > 10) return outside("Volume", record.Volume, 0, 10);
    // Stops at the first bad entry: a 5 at index 2 gives "stageStarCount[2] is 5, outside 0 to 3".
    for (auto [field, stars] : {std::pair{"stageStarCount", &record.stageStarCount},
                                std::pair{"TrophyStageStarCount", &record.TrophyStageStarCount}})
        for (std::size_t i = 0; i < stars->size(); ++i)
            if ((*stars)[i] < 0 || (*stars)[i] > 3)
                return outside((std::string(field) + "[" + std::to_string(i) + "]").c_str(),
                               (*stars)[i], 0, 3);
    // The negated comparison also refuses NaN, which a plain test for less than zero would let
    // through.
    for (auto [field, times] : {std::pair{"stageBestTime", &record.stageBestTime},
                                std::pair{"TrophyStageBestTime", &record.TrophyStageBestTime}})
        for (std::size_t i = 0; i < times->size(); ++i)
            if (!((*times)[i] >= 0.0f))
                return std::string(field) + "[" + std::to_string(i) + "] is " +
                       shortest((*times)[i]) + ", below 0";
    return {};
}

}  // namespace

int exportSave(const RunOptions& options) {
    const std::filesystem::path store = options.dataDir / "saves.sqlite";
    // With an error code, exists does not throw; a failed lookup gives false and is reported as a
    // missing store.
    std::error_code ec;
    // Opening the saved games would make an empty store where there is none.
    if (!std::filesystem::exists(store, ec))
        return fail("no stored save record: " + store.string() + " does not exist");
    std::string text, error;
    if (!SavedRecord::read(options.dataDir, options.failures, text, error))
        return fail("cannot export the save: " + error);
    // A read succeeds with empty text when nothing was stored, so this case is told apart before
    // checkRecord tries to parse it.
    if (text.empty())
        return fail("no stored save record in " + store.string() + "; nothing exported");
    // Filled only for the check; the exported file gets `text` byte for byte.
    DataSetting record;
    if (std::string why = checkRecord(text, record); !why.empty())
        return fail("the stored save record " + why + "; nothing exported");
    if (!platform::writeFileAtomically(options.exportSave, text, error))
        return fail("cannot export the save to " + error);
    std::fprintf(stderr, "skyrotor: exported the save record to %s\n",
                 options.exportSave.string().c_str());
    return 0;
}

int importSave(const RunOptions& options) {
    const std::string file = options.importSave.string();
    std::string text, error;
    if (!platform::readRegularFile(options.importSave, maxImportBytes, text, error))
        return fail("cannot import " + file + ": " + error + "; nothing was changed");
    DataSetting record;
    if (std::string why = checkRecord(text, record); !why.empty())
        return fail("cannot import " + file + ": " + why + "; nothing was changed");
    if (!SavedRecord::write(options.dataDir, options.failures, record.ToJson(), error))
        return fail("cannot import " + file + ": " + error + "; nothing was changed");
    std::fprintf(stderr, "skyrotor: imported %s as the save record in %s\n", file.c_str(),
                 options.dataDir.string().c_str());
    return 0;
}

}  // namespace host
