/*
 * Exercises export of the stored save record to a JSON file and import of such a file into a
 * store. The tests seed a data folder through SavedRecord or an import, call the transfer
 * functions with the options a run would get, and judge them by exit status, the text on stderr
 * and what the store or file holds afterwards. Import is strict and refuses a file with any value
 * out of range, whereas export repairs a stored record first, so that its output can be imported
 * again. The last test hands an imported record to a headless stage run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "DataSetting.h"
#include "host/HeadlessRunner.h"
#include "host/RunReport.h"
#include "host/SaveTransfer.h"
#include "host/SavedRecord.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace {

using Json = host::RunReport::Json;

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record's text as the store holds it, read without going through an export, so that a
// comparison before and after shows any change to it.
std::string stored(const std::filesystem::path& dataDir) {
    std::string text, error;
    EXPECT_TRUE(host::SavedRecord::read(dataDir, {}, text, error)) << error;
    return text;
}

// A record that differs from a fresh one in both series of stages and in the settings. Volume 0
// and sensitive 5 sit on the edge of their ranges, so the imports that succeed also show that the
// bounds are included. The times 12.625 and 3.5 are exact in binary, so they come back from JSON
// unchanged and can be compared with ==.
DataSetting progressed() {
    DataSetting record;
    record.stageList[0] = record.stageList[1] = true;
    record.stageBestTime[0] = 12.625f;
    record.stageStarCount[0] = 2;
    record.TrophyStageBestTime[2] = 3.5f;
    record.TrophyStageStarCount[2] = 1;
    record.sensitive = 5;
    record.languageSetting = 2;
    record.RotationMode = false;
    record.Volume = 0;
    return record;
}

// What a transfer leaves for its caller: the exit status and everything it wrote to stderr.
struct Outcome {
    int status;
    std::string message;
};

// Takes either exportSave or importSave, which share one signature. GoogleTest allows one stderr
// capture at a time, so the capture is ended here on each call and a test can make several
// transfers in a row.
Outcome transfer(int (*run)(const host::RunOptions&), const host::RunOptions& options) {
    testing::internal::CaptureStderr();
    const int status = run(options);
    return {status, testing::internal::GetCapturedStderr()};
}

host::RunOptions exporting(const std::filesystem::path& dataDir, std::filesystem::path file) {
    host::RunOptions options;
    options.dataDir = dataDir;
    options.exportSave = std::move(file);
    return options;
}

host::RunOptions importing(const std::filesystem::path& dataDir, std::filesystem::path file) {
    host::RunOptions options;
    options.dataDir = dataDir;
    options.importSave = std::move(file);
    return options;
}

// The record goes from the first store to a file, into a second store that has held nothing yet,
// and out to a second file.
TEST(SaveTransfer, ExportThenImportElsewhereKeepsTheRecordWhole) {
    support::Harness harness;
    const std::filesystem::path first = harness.dataDir() / "first";
    const std::filesystem::path second = harness.dataDir() / "second";
    std::string error;
    ASSERT_TRUE(host::SavedRecord::write(first, {}, progressed().ToJson(), error)) << error;

    const std::filesystem::path out = harness.dataDir() / "out.json";
    Outcome exported = transfer(host::exportSave, exporting(first, out));
    ASSERT_EQ(exported.status, 0) << exported.message;
    DataSetting read;
    platform::Log log;
    ASSERT_TRUE(DataSetting::FromJson(readText(out), read, log));
    // Checks the file against the record itself; the comparison of the two files further down
    // would also hold if both exports lost the same field.
    EXPECT_EQ(read, progressed());

    Outcome imported = transfer(host::importSave, importing(second, out));
    ASSERT_EQ(imported.status, 0) << imported.message;
    const std::filesystem::path again = harness.dataDir() / "again.json";
    ASSERT_EQ(transfer(host::exportSave, exporting(second, again)).status, 0);
    EXPECT_EQ(readText(again), readText(out));
}

TEST(SaveTransfer, ExportSaysWhyNothingWasWritten) {
    support::Harness harness;
    const std::filesystem::path empty = harness.dataDir() / "empty";
    const std::filesystem::path out = harness.dataDir() / "out.json";
    Outcome none = transfer(host::exportSave, exporting(empty, out));
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.message.find("no stored save record"), std::string::npos) << none.message;
    // Looking for a record must not create the database in a folder that has none.
    EXPECT_FALSE(std::filesystem::exists(empty / "saves.sqlite"));

    // A store whose saved game was opened but never written holds no record either.
    std::string text, error;
    ASSERT_TRUE(host::SavedRecord::write(empty, {}, "", error)) << error;
    none = transfer(host::exportSave, exporting(empty, out));
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.message.find("no stored save record"), std::string::npos) << none.message;

    const std::filesystem::path full = harness.dataDir() / "full";
    ASSERT_TRUE(host::SavedRecord::write(full, {}, progressed().ToJson(), error)) << error;
    // The first path fails when the file is opened, because its folder does not exist. The second
    // opens, but the device reports that it is full once data is written, so an export that
    // checked only the opening would report success.
    for (const std::filesystem::path& bad :
         {harness.dataDir() / "missing" / "out.json", std::filesystem::path("/dev/full")}) {
        Outcome failed = transfer(host::exportSave, exporting(full, bad));
        EXPECT_EQ(failed.status, 1) << bad;
        EXPECT_NE(failed.message.find(bad.string()), std::string::npos) << failed.message;
    }
    // Neither of the two attempts without a record may leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SaveTransfer, ABadFileChangesNothingAndSaysWhy) {
    support::Harness harness;
    const std::filesystem::path dataDir = harness.dataDir() / "data";
    std::string error;
    ASSERT_TRUE(host::SavedRecord::write(dataDir, {}, progressed().ToJson(), error)) << error;
    const std::string before = stored(dataDir);

    // Each row changes one field of a whole record.
    auto with = [](const char* key, Json value) {
        Json record = Json::parse(DataSetting().ToJson());
        if (value.is_discarded())
            record.erase(key);
        else
            record[key] = std::move(value);
        return record.dump();
    };
    // The same for a single element of an array field; the index counts from 0, as it does in the
    // messages.
    auto entry = [](const char* key, std::size_t index, Json value) {
        Json record = Json::parse(DataSetting().ToJson());
        record[key][index] = std::move(value);
        return record.dump();
    };
    // One entry short of the 500 that the record needs.
    Json shortList = Json::parse(DataSetting().ToJson())["stageStarCount"];
    shortList.erase(shortList.end() - 1);
    // The two texts that are not JSON at all have whole set to false: their message goes on after
    // what says holds, so its beginning and its end are checked separately.
    struct Case {
        std::string text;
        const char* says;  // what was wrong; the whole of it where the record could be read
        bool whole;
    };
    // Types are matched strictly: the string "10" is no int and the number 1 is no bool. The range
    // rows use the nearest integer outside the bounds, such as 0 for a range of 1 to 5 and 11 for
    // one of 0 to 10.
    const Case cases[] = {
        {"{\"stageList\": [true,", "it is not a save record (malformed JSON", false},
        {"[1, 2, 3]", "it is not a save record (expected a JSON object, found array)", true},
        {"", "it is not a save record (", false},
        {with("Volume", "10"), "Volume is not an int (found \"10\")", true},
        {with("RotationMode", 1), "RotationMode is not a bool (found 1)", true},
        {entry("stageList", 4, 1), "stageList[4] is not a bool (found 1)", true},
        {entry("stageBestTime", 9, "fast"), "stageBestTime[9] is not a number (found \"fast\")",
         true},
        {with("stageStarCount", shortList), "stageStarCount has 499 entries, not 500", true},
        {with("languageSetting", Json(Json::value_t::discarded)), "languageSetting is missing",
         true},
        {with("languageSetting", 5), "languageSetting is 5, outside 1 to 4", true},
        {with("sensitive", 0), "sensitive is 0, outside 1 to 5", true},
        {with("Volume", 11), "Volume is 11, outside 0 to 10", true},
        {entry("stageStarCount", 7, 4), "stageStarCount[7] is 4, outside 0 to 3", true},
        {entry("TrophyStageStarCount", 0, -1), "TrophyStageStarCount[0] is -1, outside 0 to 3",
         true},
        {entry("TrophyStageBestTime", 3, -2.5), "TrophyStageBestTime[3] is -2.5, below 0", true},
    };
    const std::filesystem::path file = harness.dataDir() / "import.json";
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the import reads it. Truncating clears the text of the row before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        Outcome outcome = transfer(host::importSave, importing(dataDir, file));
        EXPECT_EQ(outcome.status, 1) << c.says;
        // One sentence: what was wrong, and that nothing was done about it.
        const std::string lead = "skyrotor: cannot import " + file.string() + ": ";
        const std::string end = "; nothing was changed\n";
        if (c.whole) {
            EXPECT_EQ(outcome.message, lead + c.says + end);
        } else {
            EXPECT_TRUE(outcome.message.starts_with(lead + c.says)) << outcome.message;
            EXPECT_TRUE(outcome.message.ends_with(end)) << outcome.message;
        }
        // Checked after each row, since one store serves them all and a partial write would
        // otherwise carry over into the next.
        EXPECT_EQ(stored(dataDir), before) << c.says;
    }

    // Paths that are no file to read, and a store that refuses the commit.
    const std::filesystem::path fifo = harness.dataDir() / "fifo";
    // A plain open of a fifo for reading waits for a writer, and none comes here; /dev/zero below
    // never reaches an end. The import has to turn both away by their kind, or this test would
    // hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The file holds a valid record again, so in the refused case the import gets past its checks
    // and fails at the store.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << DataSetting().ToJson();
    host::RunOptions refused = importing(dataDir, file);
    refused.failures.write = true;
    struct PathCase {
        host::RunOptions options;
        const char* says;
    };
    const PathCase paths[] = {
        {importing(dataDir, harness.dataDir() / "missing.json"), "No such file"},
        {importing(dataDir, harness.dataDir()), "a directory"},
        {importing(dataDir, fifo), "not a regular file"},
        {importing(dataDir, "/dev/zero"), "not a regular file"},
        {refused, "cannot store the saved game"},
    };
    for (const PathCase& c : paths) {
        Outcome outcome = transfer(host::importSave, c.options);
        EXPECT_EQ(outcome.status, 1) << c.says;
        // The path is named in the message even when the store is what failed.
        EXPECT_NE(outcome.message.find(c.options.importSave.string()), std::string::npos)
            << outcome.message;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
        EXPECT_EQ(stored(dataDir), before) << c.says;
    }
}

// A stored record the game repairs as it loads it (a tampered store, an older game's record) is
// exported as the game plays it, each repair said once, and the export imports cleanly.
TEST(SaveTransfer, AStoredRecordTheGamePlaysCanBeBackedUp) {
    support::Harness harness;
    const std::filesystem::path dataDir = harness.dataDir() / "data";
    // Damages a good record in four ways: an array that is too long with each count far out of
    // range, a setting too high, a negative time and a missing field. Fields left alone must come
    // through as they were.
    Json tampered = Json::parse(progressed().ToJson());
    tampered["stageStarCount"] = Json(std::vector<int>(1000, 2147483647));
    tampered["Volume"] = 99;
    tampered["stageBestTime"][4] = -1.5;
    tampered.erase("sensitive");
    std::string error;
    ASSERT_TRUE(host::SavedRecord::write(dataDir, {}, tampered.dump(), error)) << error;

    const std::filesystem::path out = harness.dataDir() / "out.json";
    Outcome exported = transfer(host::exportSave, exporting(dataDir, out));
    ASSERT_EQ(exported.status, 0) << exported.message;
    // Entries past the first 500 are dropped before the ranges are checked, so 500 counts are out
    // of range. The summary speaks of 492 more, which leaves 8 reported one by one;
    // stageStarCount[0] is the one looked for here.
    for (const char* said :
         {"skyrotor: stored save record: sensitive is missing; the default is used\n",
          "skyrotor: stored save record: stageStarCount has 1000 entries, not 500; the last "
          "500 are left out\n",
          "skyrotor: stored save record: Volume is 99, outside 0 to 10; 10 is used\n",
          "skyrotor: stored save record: stageStarCount[0] is 2147483647, outside 0 to 3; 3 is "
          "used\n",
          "skyrotor: stored save record: 492 more entries of stageStarCount are outside 0 to "
          "3; each is brought to the nearer of 0 and 3\n",
          "skyrotor: stored save record: stageBestTime[4] is -1.5, below 0; 0 is used\n",
          "as the game plays it\n"})
        EXPECT_NE(exported.message.find(said), std::string::npos) << exported.message;

    // Starts from the untouched record and applies the repairs: 2147483647 becomes 3, 99 becomes
    // 10, and the missing field takes its default. The time at index 4 needs no line, as its
    // repaired value of 0 is what progressed() already has there.
    DataSetting expected = progressed();
    expected.stageStarCount.assign(DataSetting::StageCount, 3);
    expected.Volume = 10;
    expected.sensitive = DataSetting().sensitive;
    DataSetting read;
    platform::Log log;
    ASSERT_TRUE(DataSetting::FromJson(readText(out), read, log));
    EXPECT_EQ(read, expected);
    // 500 stages of 3 stars each give 1500; the sum of the stored counts would not have fitted in
    // an int.
    EXPECT_EQ(read.starsOfFirstStages(DataSetting::StageCount), 1500);

    // Import refuses what export repairs, so a status of 0 shows that the file holds the repaired
    // values and not the stored ones.
    Outcome imported = transfer(host::importSave, importing(harness.dataDir() / "copy", out));
    EXPECT_EQ(imported.status, 0) << imported.message;
}

// The imported record is the one a stage then runs on.
TEST(SaveTransfer, AStageRunsOnTheImportedRecord) {
    support::Harness harness;
    const std::filesystem::path dataDir = harness.dataDir() / "data";
    const std::filesystem::path file = harness.dataDir() / "import.json";
    std::ofstream(file, std::ios::binary) << progressed().ToJson();
    ASSERT_EQ(transfer(host::importSave, importing(dataDir, file)).status, 0);

    host::RunOptions run;
    run.headless = true;
    run.scene = "Stage_1";
    run.dataDir = dataDir;
    run.frames = 5;
    run.report = (harness.dataDir() / "report.json").string();
    ASSERT_EQ(host::HeadlessRunner(run, support::Harness::assetsDir()).run(), 0);
    const Json report = Json::parse(readText(run.report));
    // The 2 stars and the time of 12.625 are those of index 0, reported as Stage_1. The trophy
    // series, with 1 star and 3.5 at index 2, adds nothing to either.
    EXPECT_EQ(report["save"].dump(), R"({"loaded":true,"stars":2,"bestTimes":{"Stage_1":12.625}})");
}

}  // namespace
