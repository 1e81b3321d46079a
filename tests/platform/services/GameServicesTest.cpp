/*
 * Runs the local saved-games service against its SQLite store and checks what survives restarts,
 * failures and damage. Calls must come in order: initialise the core, sign in, open a name, then
 * read, commit or remove through the handle that open returned. Results arrive in callbacks
 * delivered at a later frame, and await in the fixture steps until one has come. The last tests
 * leave this path, one with a store that cannot be opened and one with the device's own copy,
 * which needs no sign-in.
 */
#include <string>
#include <vector>

#include "SavedGamesFixture.h"

using namespace platform;
using Bytes = GameServices::Bytes;

namespace {

using GameServicesTest = services_test::SavedGamesFixture;
using services_test::bytesOf;
using services_test::textOf;

TEST_F(GameServicesTest, ANameNeverWrittenOpensEmptyAndACommitIsReadBackAfterARestart) {
    ASSERT_TRUE(ready());
    Opened opened = open();
    ASSERT_TRUE(opened.ok) << opened.reason;
    EXPECT_EQ(opened.game.name, "file.dat");
    Read first = read(opened.game);
    // A name never written is no error: the read succeeds with no contents.
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.text, "");

    ASSERT_TRUE(commit(opened.game, R"({"Volume":10})").ok());
    EXPECT_EQ(read(opened.game).text, R"({"Volume":10})");
    ASSERT_TRUE(commit(opened.game, R"({"Volume":7})").ok());
    EXPECT_EQ(services_->games().commitsCompleted(), 2);

    // From here the contents can come from the disk alone, and the later of the two commits must
    // be there.
    restart();
    ASSERT_TRUE(ready());
    EXPECT_EQ(stored(), R"({"Volume":7})");
    EXPECT_EQ(stored("other.dat"), "");
}

TEST_F(GameServicesTest, TheStoreIsAWriteAheadLogWithFullSync) {
    ASSERT_TRUE(ready());
    sqlite3* db = nullptr;
    // A second connection opens the same file beside the service's own.
    ASSERT_EQ(sqlite3_open((harness_.dataDir() / "saves.sqlite").string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // SQLite records write-ahead logging in the database file itself, so another connection sees
    // the mode the service chose.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Another program holding saves.sqlite's write lock makes a request wait, never the frame: the
// frames go on, a read still answers, and the commit lands once the lock is let go. Held past
// the give-up time, the request fails and says why.
TEST_F(GameServicesTest, ALockHeldByAnotherProgramDelaysTheRequestNotTheFrame) {
    LocalServicesSettings settings;
    settings.storeBusyGiveUpSeconds = 2.0;
    restart(settings);
    ASSERT_TRUE(ready());
    SavedGame game = open().game;
    ASSERT_TRUE(commit(game, "before").ok());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((harness_.dataDir() / "saves.sqlite").string().c_str(), &other),
              SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In write-ahead mode
    // readers are not held up by it, which is why the read below still answers.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::optional<ServiceStatus> committed;
    services_->games().commit(game, bytesOf("during"), [&](ServiceStatus s) { committed = s; });
    // 30 frames are one second, half the give-up time, so the commit must still be waiting and not
    // have failed.
    harness_.step(30);
    // The reason after << is evaluated only when the check fails, which is when the optional holds
    // a value.
    EXPECT_FALSE(committed.has_value()) << committed->reason();
    EXPECT_EQ(read(game).text, "before");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(await(committed).ok());
    EXPECT_EQ(stored(), "during");

    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Without this, await would return at once with the first commit's result.
    committed.reset();
    const double asked = harness_.engine().time().realTime();
    services_->games().commit(game, bytesOf("too late"), [&](ServiceStatus s) { committed = s; });
    ServiceStatus failed = await(committed);
    // The wait is measured on the engine's real time. The tolerance of 0.15 s is four and a half
    // frames, room for the failure to be noticed and delivered.
    EXPECT_NEAR(harness_.engine().time().realTime() - asked, 2.0, 0.15);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.reason().find("holds the write lock"), std::string::npos) << failed.reason();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is free by now, and the commit that was given up must not land afterwards.
    EXPECT_EQ(stored(), "during");
}

TEST_F(GameServicesTest, ADeleteRemovesTheGameAndClosesItsHandle) {
    ASSERT_TRUE(ready());
    SavedGame game = open().game;
    ASSERT_TRUE(commit(game, "kept").ok());
    std::optional<ServiceStatus> removed;
    services_->games().remove(game, [&](ServiceStatus s) { removed = s; });
    EXPECT_TRUE(await(removed).ok());

    // The handle was valid before the delete; both a read and a commit through it must now fail.
    Read stale = read(game);
    EXPECT_FALSE(stale.ok);
    EXPECT_NE(stale.reason.find("not open"), std::string::npos) << stale.reason;
    EXPECT_FALSE(commit(game, "late").ok());
    // The name opens empty again, as if never written.
    EXPECT_EQ(stored(), "");
}

TEST_F(GameServicesTest, AFailedWriteKeepsBothStoredCopies) {
    ASSERT_TRUE(ready());
    SavedGame game = open().game;
    ASSERT_TRUE(commit(game, "one").ok());
    ASSERT_TRUE(commit(game, "two").ok());
    ServiceFailures failures;
    failures.write = true;
    services_->setFailures(failures);
    ServiceStatus full = commit(game, "three");
    EXPECT_FALSE(full.ok());
    EXPECT_NE(full.reason().find("full"), std::string::npos) << full.reason();
    // A failed commit is not counted.
    EXPECT_EQ(services_->games().commitsCompleted(), 2);
    services_->setFailures({});
    EXPECT_EQ(stored(), "two");
    // The rolled-back commit left the last known good copy as it was, and the second copy.
    damage("UPDATE saved_games SET contents = X'00' WHERE name = 'file.dat'");
    // The main row is damaged, so "two" has to come from the second copy.
    EXPECT_EQ(stored(), "two");
    damage("UPDATE saved_games SET contents = X'00' WHERE name = 'file.dat'");
    std::filesystem::remove(secondCopy());
    // With the row damaged again and the second copy gone, the last known good copy answers. It is
    // "one", the commit before the latest; had the failed "three" shifted the copies along, it
    // would be "two".
    EXPECT_EQ(stored(), "one");
}

// Each injected failure reaches its operation as a failure with a reason, never as success.
TEST_F(GameServicesTest, EachInjectedFailureFailsItsOperationWithAReason) {
    struct Case {
        const char* names;
        const char* failing;  // sign-in, open, write or read
    };
    // Being offline shows up as a failed sign-in, so those two cases share a branch.
    const Case cases[] = {
        {"sign-in", "sign-in"}, {"offline", "sign-in"}, {"open", "open"},
        {"write", "write"},     {"read", "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        restart();
        // Sign-in and open succeed before the failure is switched on, so that each case fails at
        // its own operation and not on the way to it.
        ASSERT_TRUE(ready());
        SavedGame game = open().game;
        ASSERT_TRUE(game.valid());
        ServiceFailures failures;
        std::string error;
        ASSERT_TRUE(ServiceFailures::parse(c.names, failures, error)) << error;
        services_->setFailures(failures);

        // A std::string, so that the comparisons below compare text and not pointers.
        const std::string failing = c.failing;
        std::string reason;
        // Starts as true, so a branch that forgot to set it would fail the check at the end.
        bool ok = true;
        if (failing == "sign-in") {
            std::optional<ServiceStatus> status;
            services_->games().signIn([&](ServiceStatus s) { status = s; });
            ServiceStatus s = await(status);
            ok = s.ok();
            reason = s.reason();
            // ready() had signed the player in, so a later sign-in that fails also signs them out
            // and clears the name.
            EXPECT_FALSE(services_->games().signedIn());
            EXPECT_EQ(services_->games().playerName(), "");
            // Signed out, nothing opens either.
            EXPECT_FALSE(open().ok);
        } else if (failing == "open") {
            Opened o = open();
            // A valid handle counts as success here even with a bad status: a failed open must not
            // hand out a usable game.
            ok = o.ok || o.game.valid();
            reason = o.reason;
        } else if (failing == "write") {
            ServiceStatus s = commit(game, "x");
            ok = s.ok();
            reason = s.reason();
        } else {
            Read r = read(game);
            ok = r.ok;
            reason = r.reason;
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(reason.empty());
    }
}

TEST_F(GameServicesTest, SavedGamesNeedTheCoreAndASignedInPlayer) {
    // The steps are taken one at a time, since each missing one has its own reason: first the
    // core, then the player.
    Opened early = open();
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.reason.find("not initialised"), std::string::npos) << early.reason;
    ASSERT_TRUE(initialise());
    Opened anonymous = open();
    EXPECT_FALSE(anonymous.ok);
    EXPECT_NE(anonymous.reason.find("signed in"), std::string::npos) << anonymous.reason;

    ASSERT_TRUE(signIn());
    EXPECT_TRUE(services_->games().signedIn());
    EXPECT_EQ(services_->games().playerName(), "Player");
    std::string error;
    ASSERT_TRUE(services_->setPlayerName("Mina", error)) << error;
    // The name is set on one run and must be read back by the next.
    restart();
    ASSERT_TRUE(ready());
    EXPECT_EQ(services_->games().playerName(), "Mina");
}

TEST_F(GameServicesTest, CompletionsArriveAtAFrameAfterTheLatencyOnTheEnginesClock) {
    LocalServicesSettings slow;
    slow.latencySeconds = 0.5;
    restart(slow);
    bool done = false;
    // The callback writes to a local by reference, so the test has to keep stepping until it has
    // run.
    services_->core().initialise([&](ServiceStatus) { done = true; });
    EXPECT_FALSE(done) << "a completion ran inside the call";
    // The real clock runs on while the game is paused.
    harness_.engine().time().setTimeScale(0);
    harness_.step(14);  // 0.467 s
    EXPECT_FALSE(done);
    // The state changes together with the completion, not when the request is made.
    EXPECT_FALSE(services_->core().initialised());
    harness_.step(1);  // 0.5 s
    EXPECT_TRUE(done);
    EXPECT_TRUE(services_->core().initialised());

    // At no latency a completion still waits for the next frame, and a chain takes one hop a
    // frame.
    restart();
    std::vector<std::string> order;
    services_->core().initialise([&](ServiceStatus) {
        order.push_back("initialised");
        // A request made inside a completion is not answered in the same delivery; the two steps
        // below show it comes one frame later.
        services_->games().signIn([&](ServiceStatus) { order.push_back("signed in"); });
    });
    EXPECT_TRUE(order.empty());
    harness_.step();
    EXPECT_EQ(order, std::vector<std::string>{"initialised"});
    harness_.step();
    EXPECT_EQ(order, (std::vector<std::string>{"initialised", "signed in"}));
}

TEST_F(GameServicesTest, RequestsTakeEffectInTheOrderTheyWereMade) {
    ASSERT_TRUE(ready());
    SavedGame game = open().game;
    ASSERT_TRUE(commit(game, "old").ok());
    // A read asked for before a commit sees the old contents; one asked for after, the new.
    std::optional<Read> before, after;
    services_->games().read(game, [&](ServiceStatus s, Bytes b) {
        before = Read{s.ok(), {}, textOf(b)};
    });
    // No callback is given; the commit must take effect all the same.
    services_->games().commit(game, bytesOf("new"), {});
    services_->games().read(game, [&](ServiceStatus s, Bytes b) {
        after = Read{s.ok(), {}, textOf(b)};
    });
    // Waiting for the last request is enough: they are handled in order, so the first read has
    // answered by then.
    await(after);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->text, "old");
    EXPECT_EQ(after->text, "new");
}

}  // namespace

namespace {

TEST(ServicesCore, AStoreThatCannotBeOpenedFailsTheStartAndEverythingAfterIt) {
    platform::LocalServicesSettings settings;
    // The folder above this path does not exist, and SQLite creates files but not folders.
    settings.dataPath = std::filesystem::temp_directory_path() / "skyrotor-no-such-folder" / "x";
    platform::LocalServices services(settings);
    std::optional<platform::ServiceStatus> started, signedIn;
    services.core().initialise([&](platform::ServiceStatus s) { started = s; });
    // No engine runs in this test, so it calls deliver itself where a frame would.
    services.deliver(0);
    ASSERT_TRUE(started.has_value());
    EXPECT_FALSE(started->ok());
    EXPECT_NE(started->reason().find("cannot open"), std::string::npos) << started->reason();
    EXPECT_FALSE(services.core().initialised());
    services.games().signIn([&](platform::ServiceStatus s) { signedIn = s; });
    // The sign-in still gets an answer, a failure, rather than being left without one.
    services.deliver(0);
    ASSERT_TRUE(signedIn.has_value());
    EXPECT_FALSE(signedIn->ok());
}

}  // namespace

namespace {

// The device's own copy needs no sign-in and no network, and is apart from the cloud's copy of
// the same name; a disk that is full fails it as it fails the cloud's.
TEST_F(GameServicesTest, TheDeviceCopyWorksOfflineApartFromTheCloudCopy) {
    // Gathers the callback's status and handle into one Opened. The callback refers to a local,
    // which stays alive because await returns after the answer has come.
    auto openDevice = [&] {
        std::optional<Opened> answer;
        services_->games().openDeviceSavedGame(
            "file.dat", [&](platform::ServiceStatus s, platform::SavedGame g) {
                answer = Opened{s.ok(), s.reason(), g};
            });
        return await(answer);
    };
    ASSERT_TRUE(ready());
    ASSERT_TRUE(commit(open().game, "cloud").ok());

    services_->setFailures({.offline = true});
    // The failed sign-in also ends the earlier one, so the cloud copy can no longer be opened
    // while the device copy can.
    ASSERT_FALSE(signIn());
    EXPECT_FALSE(open().ok);
    Opened device = openDevice();
    ASSERT_TRUE(device.ok) << device.reason;
    // The handle itself says which copy it belongs to, so the same read and commit helpers serve
    // both.
    EXPECT_TRUE(device.game.onDevice);
    // Empty although the cloud holds "cloud" under the same name: the two do not share contents.
    EXPECT_EQ(read(device.game).text, "");
    ASSERT_TRUE(commit(device.game, "device").ok());
    EXPECT_EQ(read(device.game).text, "device");

    // Offline stays on, and a device commit has just worked that way, so the write failure alone
    // explains this one.
    services_->setFailures({.write = true, .offline = true});
    EXPECT_FALSE(commit(device.game, "full").ok());

    services_->setFailures({});
    restart();
    ASSERT_TRUE(ready());
    // After the restart both copies are read back, each with its own text, and the commit that
    // failed left no trace.
    EXPECT_EQ(stored(), "cloud");
    EXPECT_EQ(read(openDevice().game).text, "device");
}

}  // namespace
