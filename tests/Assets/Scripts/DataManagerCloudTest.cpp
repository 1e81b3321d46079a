/*
 * Follows a player's record between memory and file.dat through sign-in, load, save and delete,
 * with service failures switched on where a test needs them. A launch signs in, writes the
 * defaults if nothing is stored, and loads the file. Requests are answered in later frames, so a
 * test has to run frames before it reads a result. Several tests guard one rule: a load must not
 * undo progress that has not been stored yet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DataManager.h"
#include "platform/core/Files.h"
#include "platform/services/GameServices.h"
#include "support/Harness.h"

namespace {

// Holds no DataManager; launch() gets it from Instance() after the frames have run.
constexpr const char* plainScene = R"({"objects": [{"name": "Thing"}]})";

// Whatever the launch should find or fail at, such as a stored file or a refused sign-in, has to
// be set up before launch() is called.
class Cloud : public ::testing::Test {
protected:
    // Loads a scene and runs frames until the launch's sign-in and load chain has settled.
    void launch() {
        ASSERT_TRUE(h.loadSceneText(plainScene, "Stage_1"));
        settle();
        data = DataManager::Instance();
    }
    // Twenty frames are enough for a chain in which each request starts from the answer to the one
    // before.
    void settle() { h.step(20); }
    int count(std::string_view text) const { return h.logCount(text); }
    // Writes file.dat straight through the services, as another device would.
    void store(const std::string& text) { ASSERT_TRUE(h.storeSavedGame("file.dat", text)); }
    // Opens and reads file.dat through the services and runs up to ten frames until the inner
    // callback has filled the text. The optional keeps an empty file, which gives an empty string,
    // apart from a read that was not answered.
    std::string stored() {
        platform::GameServices& games = h.services().games();
        std::optional<std::string> text;
        games.openSavedGame("file.dat", platform::SavedGameConflict::LastKnownGood,
                            [&](platform::ServiceStatus, platform::SavedGame g) {
                                games.read(
                                    g, [&](platform::ServiceStatus, std::vector<std::uint8_t> b) {
                                        text = std::string(b.begin(), b.end());
                                    });
                            });
        for (int i = 0; i < 10 && !text; ++i) h.step();
        return text.value_or("(no answer)");
    }
    // Stages count from 1 here and the arrays from 0, so withStars(2, 3) sets the stars and time
    // at index 1 and opens stage 3 at index 2.
    static DataSetting withStars(int stage, int stars) {
        DataSetting record;
        record.stageStarCount[stage - 1] = stars;
        record.stageBestTime[stage - 1] = 30.5f;
        record.stageList[stage] = true;
        return record;
    }

    support::Harness h;
    DataManager* data = nullptr;
};

// The record is first loaded with stage 1 closed (StageList[0]False); by the time the menu update
// reports success, stage 1 is open.
TEST_F(Cloud, FirstRunWritesTheDefaultsThenLoadsOnce) {
    launch();
    EXPECT_TRUE(data->recordLoaded());
    EXPECT_TRUE(data->isSignedIn());
    EXPECT_EQ(data->playerName(), "Player");
    EXPECT_EQ(h.services().games().commitsCompleted(), 1);
    EXPECT_TRUE(h.logContains("저장된 데이터:" + DataSetting().ToJson()));
    EXPECT_TRUE(h.logContains("volume10+sensitive3+language1+StageList[0]False"));
    EXPECT_EQ(count("try update ui and data (second step)"), 1);
    EXPECT_TRUE(
        h.logContains("Ui and Data Update Success :Loading Success  "
                      "volume10+sensitive3+language1+StageList[0]True"));
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();

    // A second load (after a save) replaces the record but runs no menu update.
    data->dataSetting.Volume = 4;
    data->SaveData();
    settle();
    // One commit for the defaults at launch and one for this save.
    EXPECT_EQ(h.services().games().commitsCompleted(), 2);
    EXPECT_TRUE(h.logContains("volume4+sensitive3+language1+StageList[0]True"));
    EXPECT_EQ(count("try update ui and data"), 1);
    EXPECT_EQ(stored(), data->dataSetting.ToJson());
}

TEST_F(Cloud, AStoredRecordIsLoadedAtStart) {
    store(withStars(2, 3).ToJson());
    launch();
    EXPECT_TRUE(data->recordLoaded());
    EXPECT_EQ(data->starTotal(), 3);
    EXPECT_EQ(data->dataSetting.stageBestTime[1], 30.5f);
    EXPECT_EQ(h.services().games().commitsCompleted(), 1);  // only the one written above
}

// Without a sign-in no file is opened for loading and the defaults are not written either, hence
// zero commits.
TEST_F(Cloud, AFailedSignInNamesThePlayerAndLoadsNothing) {
    h.services().setFailures({.signIn = true});
    launch();
    EXPECT_EQ(data->playerName(), "Gpyzctdi5865");
    EXPECT_TRUE(h.logContains("login failed TT"));
    EXPECT_FALSE(h.logContains("for loading"));
    EXPECT_FALSE(data->recordLoaded());
    EXPECT_EQ(h.services().games().commitsCompleted(), 0);
}

TEST_F(Cloud, ALaterSignInKeepsUnsavedProgress) {
    launch();
    store(withStars(1, 1).ToJson());  // older progress stored elsewhere
    // Changed in memory only. If the second sign-in loaded the file, these three stars of stage 5
    // would be lost to the older record with one star on stage 1.
    data->dataSetting.stageStarCount[4] = 3;
    const std::string played = data->dataSetting.ToJson();
    data->Cloud_Login();
    settle();
    EXPECT_TRUE(h.logContains("the record was loaded before"));
    EXPECT_EQ(data->dataSetting.ToJson(), played);
}

TEST_F(Cloud, ALoadNeverReplacesAChangeThatIsNotStored) {
    struct Case {
        const char* name;
        platform::ServiceFailures failures;
        bool storedAfter;  // the change reaches file.dat in the end
    };
    const Case cases[] = {{"save in flight", {}, true},
                          {"failed write", {.write = true}, false},
                          {"failed open", {.open = true}, false}};
    for (const Case& c : cases) {
        // A harness of its own gives each case a new store, whose only commit so far is the launch
        // writing the defaults.
        support::Harness fresh;
        ASSERT_TRUE(fresh.loadSceneText(plainScene, "Stage_1"));
        fresh.step(20);
        DataManager* d = DataManager::Instance();
        ASSERT_TRUE(d->recordLoaded()) << c.name;
        // The load is asked for first, so it reads the copy from before the change.
        d->LoadData();
        d->dataSetting.stageStarCount[0] = 2;
        fresh.services().setFailures(c.failures);
        d->SaveData();
        fresh.step(20);
        EXPECT_EQ(d->dataSetting.stageStarCount[0], 2) << c.name;
        // The message belongs to a failed write; a failed open does not log it.
        EXPECT_EQ(fresh.logContains("Save Fail"), c.failures.write) << c.name;
        fresh.services().setFailures({});
        // The services work again, but after a failed save the file still holds 0 stars for stage
        // 1. Applying this load would turn the 2 back into 0, so the change has to hold it off.
        d->LoadData();
        fresh.step(20);
        EXPECT_EQ(d->dataSetting.stageStarCount[0], 2) << c.name;
        // The defaults make one commit and a save that got through makes the second. In the failed
        // cases it stays at 1, so the later load does not repeat the save.
        EXPECT_EQ(fresh.services().games().commitsCompleted(), c.storedAfter ? 2 : 1) << c.name;
    }
}

// Both sides survive the first load: stage 1 keeps the star earned while signed out and stage 2
// gets its stored three. For the language the live choice, 3, wins over the stored default.
TEST_F(Cloud, PlayBeforeTheFirstLoadIsAddedToTheStoredProgress) {
    store(withStars(2, 3).ToJson());
    h.services().setFailures({.signIn = true});
    launch();
    ASSERT_FALSE(data->recordLoaded());
    data->dataSetting.stageStarCount[0] = 1;  // cleared while signed out
    data->dataSetting.languageSetting = 3;
    h.services().setFailures({});
    data->Cloud_Login();
    settle();
    EXPECT_TRUE(data->recordLoaded());
    EXPECT_EQ(data->dataSetting.stageStarCount[0], 1);
    EXPECT_EQ(data->dataSetting.stageStarCount[1], 3);
    EXPECT_EQ(data->dataSetting.stageBestTime[1], 30.5f);
    EXPECT_EQ(data->dataSetting.languageSetting, 3);
}

// The game goes on with the record it has (a new player's defaults); the next save replaces
// the stored text, whose copy stays.
TEST_F(Cloud, AnUnreadableStoredRecordIsKeptAndNotApplied) {
    const std::string broken = R"({"stageList": [true, fal)";
    store(broken);
    launch();
    EXPECT_TRUE(data->recordLoaded());
    // What the game should hold is a new player's record with just the first stage opened, so
    // nothing from the broken text may have slipped in.
    DataSetting opened;
    opened.stageList[0] = true;
    EXPECT_EQ(data->dataSetting, opened);
    EXPECT_GE(h.errorCount(), 1);
    EXPECT_TRUE(h.logContains("cannot be read; the live record is kept"));
    // The launch itself must not write over the text it could not read.
    EXPECT_EQ(stored(), broken);
    std::string copy, error;
    ASSERT_TRUE(platform::readRegularFile(h.dataDir() / DataManager::unreadableCopyName, 1 << 20,
                                          copy, error))
        << error;
    EXPECT_EQ(copy, broken);
}

// A tampered store: every value the game could not keep is brought into range, said once, and
// the record played is one --export-save would write out as it is.
TEST_F(Cloud, AStoredRecordOutOfRangeIsPlayedInRange) {
    // Starts from a valid record, so the fields changed below are the only ones that need
    // correcting.
    nlohmann::json tampered = nlohmann::json::parse(withStars(2, 3).ToJson());
    tampered["stageStarCount"] = std::vector<int>(DataSetting::StageCount, 2147483600);
    tampered["TrophyStageStarCount"][3] = -7;
    tampered["languageSetting"] = 9;
    tampered.erase("Volume");
    store(tampered.dump());
    launch();
    ASSERT_TRUE(data->recordLoaded());
    // Each count is cut to 3 before it is added, which makes 1500 in all. Adding just two of the
    // stored values would overflow a 32-bit int.
    EXPECT_EQ(data->starTotal(), 1500);
    EXPECT_EQ(data->dataSetting.TrophyStageStarCount[3], 0);
    EXPECT_EQ(data->dataSetting.languageSetting, 4);
    EXPECT_EQ(data->dataSetting.Volume, 10);
    EXPECT_TRUE(
        h.logContains("save record: stageStarCount[0] is 2147483600, outside 0 to 3; 3 is used"));
    EXPECT_TRUE(h.logContains("save record: languageSetting is 9, outside 1 to 4; 4 is used"));
    EXPECT_TRUE(h.logContains("save record: Volume is missing; the default is used"));
    // Writes the corrected record out and checks it again: no findings and an equal record mean
    // that one pass brought every value into range.
    DataSetting again;
    std::vector<DataSetting::Finding> found;
    std::string error;
    ASSERT_TRUE(DataSetting::Check(data->dataSetting.ToJson(), again, found, error)) << error;
    EXPECT_TRUE(found.empty()) << found.front().sentence();
    EXPECT_EQ(again, data->dataSetting);
}

TEST_F(Cloud, DeleteLeavesTheLiveRecordAndTheNextSaveWritesItAgain) {
    launch();
    data->dataSetting.stageStarCount[0] = 3;
    data->SaveData();
    settle();
    // Taken before the delete, to show that deleting clears the file but leaves the record in
    // memory alone.
    const std::string live = data->dataSetting.ToJson();
    data->deleteData();
    settle();
    // An empty string rather than "(no answer)": the read was answered, with no bytes in it.
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(data->dataSetting.ToJson(), live);
    // The record in memory has not changed since the last save, yet it must be written again
    // because the file is now empty.
    data->SaveData();
    settle();
    EXPECT_EQ(stored(), live);
}

}  // namespace
