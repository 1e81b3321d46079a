#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SavedGamesFixture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class SavedGameDamageTest : public services_test::SavedGamesFixture {
protected:
    // Two commits, "first" then "second", in a store the next restart opens as a new process.
    void storeTwo() {
        ASSERT_TRUE(ready());
        SavedGame game = open().game;
        ASSERT_TRUE(commit(game, "first").ok());
        ASSERT_TRUE(commit(game, "second").ok());
        restart();
        ASSERT_TRUE(ready());
    }
    std::string fileText(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeText(const fs::path& file, const std::string& text) const {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void damageSecondCopy() {
        std::string text = fileText(secondCopy());
        ASSERT_FALSE(text.empty());
        text.back() ^= 0x20;
        writeText(secondCopy(), text);
    }
};

// Any one damaged copy is mended from a whole copy of the same version: nothing is lost, the
// damage is told, and afterwards either place alone holds the newest contents again.
TEST_F(SavedGameDamageTest, OneDamagedCopyLosesNothingAndIsMended) {
    struct Case {
        const char* what;
        const char* sql;  // into the database, or none
        bool secondCopy;  // the file outside it is damaged
    };
    const Case cases[] = {
        {"the newest contents in the database", "UPDATE saved_games SET contents = X'7365636f6e44'",
         false},
        {"the newest version in the database", "UPDATE saved_games SET version = version + 5",
         false},
        {"the checksum in the database", "UPDATE saved_games SET checksum = checksum + 1", false},
        {"the copy before the newest", "UPDATE saved_games SET previous = X'00'", false},
        {"the second copy", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.reset();
        for (const char* file :
             {"saved-games", "saves.sqlite", "saves.sqlite-wal", "saves.sqlite-shm"})
            fs::remove_all(harness_.dataDir() / file);
        restart();
        storeTwo();
        if (c.sql) damage(c.sql);
        if (c.secondCopy) damageSecondCopy();

        const int warnings = warningsWith("failed its checksum");
        Opened opened = open();
        ASSERT_TRUE(opened.ok) << opened.reason;
        EXPECT_FALSE(opened.game.restoredLastKnownGood);
        EXPECT_EQ(read(opened.game).text, "second");
        EXPECT_EQ(warningsWith("nothing is lost"), warnings + 1);

        // Mended: with the second copy gone, the database alone has it; with the database's
        // newest copy damaged, the second copy alone.
        fs::remove(secondCopy());
        EXPECT_EQ(stored(), "second");
        damage("UPDATE saved_games SET contents = X'00'");
        EXPECT_EQ(stored(), "second");
        EXPECT_FALSE(fs::exists(harness_.dataDir() / "saved-games" / "file.dat.damaged-1"));
    }
}

// When both places of the newest copy are damaged, the last known good copy is used, but only
// after the damaged one is kept in a file of its own and a warning says where.
TEST_F(SavedGameDamageTest, BothNewestCopiesDamagedGiveWayToTheLastKnownGoodOneWhichIsKept) {
    storeTwo();
    damage("UPDATE saved_games SET contents = X'7365636f6e44'");
    damageSecondCopy();

    Opened opened = open();
    ASSERT_TRUE(opened.ok) << opened.reason;
    EXPECT_TRUE(opened.game.restoredLastKnownGood);
    EXPECT_EQ(read(opened.game).text, "first");
    const fs::path kept = harness_.dataDir() / "saved-games" / "file.dat.damaged-1";
    EXPECT_EQ(fileText(kept), "seconD");
    EXPECT_EQ(fileText(harness_.dataDir() / "saved-games" / "file.dat.damaged-2"), "seconD");
    EXPECT_EQ(warningsWith("is kept in " + kept.string()), 1);

    // The next commit goes on from the copy used; a store with no whole copy left opens not at
    // all, and overwrites nothing.
    ASSERT_TRUE(commit(opened.game, "third").ok());
    EXPECT_EQ(stored(), "third");
    damage("UPDATE saved_games SET contents = X'00', previous = X'00'");
    fs::remove(secondCopy());
    Opened lost = open();
    EXPECT_FALSE(lost.ok);
    EXPECT_FALSE(lost.game.valid());
    EXPECT_NE(lost.reason.find("damaged"), std::string::npos) << lost.reason;
}

// A database SQLite cannot read, or reads as other tables than the store made, is set aside,
// and a new one is made from what could be read of it and the second copies.
TEST_F(SavedGameDamageTest, ADatabaseThatCannotBeReadIsKeptAsideAndRemadeFromTheSecondCopy) {
    struct Case {
        const char* what;
        const char* from;  // bytes of the file, changed to `to`
        const char* to;
    };
    const Case cases[] = {
        {"the file's head", "SQLite format 3", "SQLitf format 3"},
        // Still a table, but without the column the store reads.
        {"a column's name in the schema", "previous BLOB", "pre\x83ious BLOB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.reset();
        for (const auto& entry : fs::directory_iterator(harness_.dataDir()))
            fs::remove_all(entry.path());
        restart();
        storeTwo();
        services_.reset();
        std::string text = fileText(harness_.dataDir() / "saves.sqlite");
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.to), c.to);
        writeText(harness_.dataDir() / "saves.sqlite", text);

        const fs::path kept = harness_.dataDir() / "saves.damaged-1.sqlite";
        const int told = warningsWith("it is kept as " + kept.string());
        restart();
        ASSERT_TRUE(ready());
        EXPECT_EQ(stored(), "second");
        EXPECT_NE(fileText(kept).find(c.to), std::string::npos);
        EXPECT_EQ(warningsWith("it is kept as " + kept.string()), told + 1);
        ASSERT_TRUE(commit(open().game, "third").ok());
        restart();
        ASSERT_TRUE(ready());
        EXPECT_EQ(stored(), "third");
    }
}

// A store written before the version was sealed into the checksum still reads, and mends its
// second copy from the database.
TEST_F(SavedGameDamageTest, AStoreFromBeforeTheSealedVersionStillReads) {
    ASSERT_TRUE(initialise());
    // FNV-1a of "old" alone, the checksum such a store holds.
    damage(
        "INSERT INTO saved_games (name, contents, checksum, version) VALUES ('file.dat', "
        "X'6f6c64', 1877909893089886326, 3)");
    ASSERT_TRUE(signIn());
    EXPECT_EQ(stored(), "old");
    EXPECT_TRUE(fs::exists(secondCopy()));
    EXPECT_EQ(warningsWith("checksum"), 0);
}

}  // namespace
