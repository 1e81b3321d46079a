#include "host/SaveTransfer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "host/SavedRecord.h"
#include "platform/core/Files.h"

namespace host {

namespace {

// A record as ToJson writes it is about 12 KiB; the reader refuses more than 1 MiB anyway.
constexpr std::size_t maxImportBytes = std::size_t(2) << 20;

// Gives back the exit status 1, so a caller can print its reason and return in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "skyrotor: %s\n", message.c_str());
    return 1;
}

}  // namespace

int exportSave(const RunOptions& options) {
    const std::filesystem::path store = options.dataDir / "saves.sqlite";
    std::error_code ec;
    // Opening the saved games would make an empty store where there is none.
    if (!std::filesystem::exists(store, ec))
        return fail("no stored save record: " + store.string() + " does not exist");
    std::string text, error;
    if (!SavedRecord::read(options.dataDir, options.failures, text, error))
        return fail("cannot export the save: " + error);
    if (text.empty())
        return fail("no stored save record in " + store.string() + "; nothing exported");
    DataSetting record;
    std::vector<DataSetting::Finding> found;
    if (!DataSetting::Check(text, record, found, error))
        return fail("the stored save record cannot be read (" + error + "); nothing exported");
    // What the game would play is what a backup must hold, so a repair the game makes is made
    // here too, and said.
    for (const DataSetting::Finding& finding : found)
        std::fprintf(stderr, "skyrotor: stored save record: %s\n", finding.sentence().c_str());
    if (!platform::writeFileAtomically(options.exportSave, record.ToJson(), error))
        return fail("cannot export the save to " + error);
    std::fprintf(stderr, "skyrotor: exported the save record to %s%s\n",
                 options.exportSave.string().c_str(),
                 found.empty() ? "" : ", as the game plays it");
    return 0;
}

int importSave(const RunOptions& options) {
    const std::string file = options.importSave.string();
    std::string text, error;
    if (!platform::readRegularFile(options.importSave, maxImportBytes, text, error))
        return fail("cannot import " + file + ": " + error + "; nothing was changed");
    DataSetting record;
    std::vector<DataSetting::Finding> found;
    if (!DataSetting::Check(text, record, found, error))
        return fail("cannot import " + file + ": it is not a save record (" + error +
                    "); nothing was changed");
    // A file to import must be a whole record as the game writes one: no repair is guessed.
    if (!found.empty())
        return fail("cannot import " + file + ": " + found.front().wrong + "; nothing was changed");
    if (!SavedRecord::write(options.dataDir, options.failures, record.ToJson(), error))
        return fail("cannot import " + file + ": " + error + "; nothing was changed");
    std::fprintf(stderr, "skyrotor: imported %s as the save record in %s\n", file.c_str(),
                 options.dataDir.string().c_str());
    return 0;
}

}  // namespace host
