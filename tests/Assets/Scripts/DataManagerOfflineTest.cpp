/*
 * Follows the game record between memory, the device's copy and the cloud's copy when the cloud is
 * out of reach. The Offline tests start DataManager in a bare stage, choose PlayOffline and later
 * sign in with Cloud_Login, which merges the cloud's copy into the live record if it can be read.
 * An offlineProgress flag, kept in a LocalPreferences file, says that the device holds progress
 * still to be merged: a save on the device sets it and a stored merge clears it. The last test
 * takes that file alone and checks how unusable contents are reported.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DataManager.h"
#include "LocalPreferences.h"
#include "platform/services/GameServices.h"
#include "support/Harness.h"

namespace {

class Offline : public ::testing::Test {
protected:
    // Set service failures before calling this, as the start-up runs within its twenty frames. If
    // the scene does not load, the ASSERT returns early and data stays null.
    void launch() {
        ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
        settle();
        data = DataManager::Instance();
    }
    void settle() { h.step(20); }
    // The saved game `name` as stored: the cloud's copy, or the device's own.
    std::string stored(bool device) {
        platform::GameServices& games = h.services().games();
        std::optional<std::string> text;
        auto read = [&](platform::ServiceStatus, platform::SavedGame g) {
            games.read(g, [&](platform::ServiceStatus, std::vector<std::uint8_t> b) {
                text = std::string(b.begin(), b.end());
            });
        };
        if (device)
            games.openDeviceSavedGame("file.dat", read);
        else
            games.openSavedGame("file.dat", platform::SavedGameConflict::LastKnownGood, read);
        // Opening and reading answer over several frames, so this steps until a text arrives, ten
        // frames at most. Without one the result is "(no answer)", which matches no record's JSON
        // and so fails the comparison.
        for (int i = 0; i < 10 && !text; ++i) h.step();
        return text.value_or("(no answer)");
    }
    // Reads the file afresh on each call, so it tells what is on the disk and not what the manager
    // holds in memory.
    bool progressWaits() {
        std::string error;
        const bool waits =
            LocalPreferences::Read(h.dataDir() / LocalPreferences::fileName, error).offlineProgress;
        EXPECT_EQ(error, "");
        return waits;
    }

    support::Harness h;
    DataManager* data = nullptr;
};

// Signed in while playing offline: the cloud copy's better stages join the live record, the
// live record's better ones stay, with a save asked for while the cloud copy is on its way.
TEST_F(Offline, ASignInDuringOfflinePlayMergesStageByStage) {
    DataSetting cloud;
    // Stage 0 is weaker here than the device's later 3 stars, stage 1 has a result here alone, and
    // stage 2 is open here alone. The merge therefore has to take something from both sides.
    cloud.stageStarCount[0] = 1;
    cloud.stageBestTime[0] = 2.0f;
    cloud.stageStarCount[1] = 3;
    cloud.stageBestTime[1] = 30.5f;
    cloud.stageList[1] = cloud.stageList[2] = true;
    ASSERT_TRUE(h.storeSavedGame("file.dat", cloud.ToJson()));

    h.services().setFailures({.offline = true});
    launch();
    // Being offline does not load a record by itself; the game waits for PlayOffline, and nothing
    // can be stored until then.
    ASSERT_FALSE(data->recordLoaded());
    EXPECT_FALSE(data->canStore());
    data->PlayOffline();
    settle();
    ASSERT_TRUE(data->recordLoaded());
    EXPECT_TRUE(data->playingOffline());
    EXPECT_EQ(data->starTotal(), 0) << "the device's copy starts empty";
    EXPECT_FALSE(progressWaits()) << "a new device's defaults would override the cloud's settings";

    data->dataSetting.stageStarCount[0] = 3;
    data->dataSetting.stageBestTime[0] = 12.25f;
    data->dataSetting.stageList[1] = true;
    data->SaveData();
    settle();
    EXPECT_EQ(stored(true), data->dataSetting.ToJson());
    EXPECT_TRUE(progressWaits());

    h.services().setFailures({});
    data->Cloud_Login();
    h.step(1);  // signed in; the cloud copy is on its way
    ASSERT_TRUE(data->isSignedIn());
    // Changed while the cloud copy is still being fetched, so the merge must work on the live
    // record as it is when the copy arrives.
    data->dataSetting.Volume = 4;
    data->SaveData();
    settle();
    EXPECT_FALSE(data->playingOffline());
    EXPECT_EQ(data->dataSetting.stageStarCount[0], 3);
    // The cloud's 2.0 is the smaller time but came with 1 star, so a smaller time does not win by
    // itself.
    EXPECT_EQ(data->dataSetting.stageBestTime[0], 12.25f);
    EXPECT_EQ(data->dataSetting.stageStarCount[1], 3);
    EXPECT_EQ(data->dataSetting.stageBestTime[1], 30.5f);
    EXPECT_TRUE(data->dataSetting.stageList[2]);
    EXPECT_EQ(data->dataSetting.Volume, 4);
    EXPECT_EQ(stored(false), data->dataSetting.ToJson());
    // The cloud now holds the merged record, so nothing is left waiting on the device.
    EXPECT_FALSE(progressWaits());
}

// With the cloud still out of reach after the sign-in, the game goes on offline and the device
// keeps the progress for a later merge.
TEST_F(Offline, ACloudCopyOutOfReachKeepsPlayingOffline) {
    h.services().setFailures({.offline = true});
    launch();
    data->PlayOffline();
    settle();
    data->dataSetting.stageStarCount[0] = 2;
    // This replaces the earlier failures, so the sign-in can succeed while reading the cloud's
    // copy fails.
    h.services().setFailures({.read = true});
    data->Cloud_Login();
    settle();
    EXPECT_TRUE(data->playingOffline());
    h.services().setFailures({});
    data->SaveData();
    settle();
    // The services work again, yet the save goes to the device, because no merge has ended the
    // offline play.
    EXPECT_EQ(stored(true), data->dataSetting.ToJson());
    EXPECT_TRUE(progressWaits());
}

TEST(LocalPreferences, AFileThatCannotBeUsedGivesTheDefaultsAndSaysWhy) {
    support::Harness h;
    const std::filesystem::path file = h.dataDir() / LocalPreferences::fileName;
    struct Case {
        const char* text;  // null: no file
        bool offlineProgress;
        const char* error;  // a part of the message; "" for none
    };
    // Unknown fields are skipped, but a value of the wrong type is refused rather than converted.
    // The last row is valid JSON that is refused for its depth alone.
    const Case cases[] = {
        {nullptr, false, ""},
        {R"({"offlineProgress": true, "later": [1]})", true, ""},
        {R"({"offlineProgress": "yes"})", false, "field \"offlineProgress\" is \"yes\""},
        {R"({"offlineProgress": tr)", false, "malformed JSON"},
        {"[true]", false, "not a JSON object"},
        {R"({"a": [[[[[[true]]]]]]})", false, "nested more than"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        // The temporary stream closes at the end of the statement, so the text is on the disk
        // before Read opens the file.
        if (c.text) std::ofstream(file) << c.text;
        std::string error;
        const LocalPreferences read = LocalPreferences::Read(file, error);
        EXPECT_EQ(read.offlineProgress, c.offlineProgress) << (c.text ? c.text : "no file");
        if (*c.error == 0)
            EXPECT_EQ(error, "") << (c.text ? c.text : "no file");
        else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The message must also name the file, whatever the reason was.
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        }
    }
    std::filesystem::remove(file);
    // A directory in the file's place can be neither read nor written as a file, which tests both
    // failures without touching permissions.
    std::filesystem::create_directory(file);
    std::string error;
    EXPECT_FALSE(LocalPreferences::Read(file, error).offlineProgress);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    LocalPreferences pending;
    pending.offlineProgress = true;
    EXPECT_FALSE(pending.Write(file, error));
}

}  // namespace
