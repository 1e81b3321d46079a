/*
 * Turns the saved-games calls, which answer through callbacks, into plain calls a test can make in
 * sequence. The helpers that call the services have the callback fill a local optional, then step
 * frames through await until it holds a value. A game from open() is passed on to read() or
 * commit(), while damage() and secondCopy() go round the services to the files themselves.
 */
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "ServicesFixture.h"

namespace services_test {

using Bytes = platform::GameServices::Bytes;

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Saved games through the local services, with what a test needs to reach into the store.
class SavedGamesFixture : public ServicesFixture {
protected:
    // `ok` starts false because await hands back a default-made value when no answer comes, which
    // must read as a failure.
    struct Opened {
        bool ok = false;
        std::string reason;
        platform::SavedGame game;
    };
    struct Read {
        bool ok = false;
        std::string reason;
        std::string text;
    };

    bool signIn() {
        std::optional<platform::ServiceStatus> status;
        services_->games().signIn([&](platform::ServiceStatus s) { status = s; });
        return await(status).ok();
    }
    // Sign-in is not tried when initialising fails. A test that has to change the store between
    // the two steps calls them separately.
    bool ready() { return initialise() && signIn(); }

    Opened open(const std::string& name = "file.dat") {
        std::optional<Opened> answer;
        services_->games().openSavedGame(name, platform::SavedGameConflict::LastKnownGood,
                                         [&](platform::ServiceStatus s, platform::SavedGame g) {
                                             answer = Opened{s.ok(), s.reason(), g};
                                         });
        return await(answer);
    }
    platform::ServiceStatus commit(const platform::SavedGame& game, const std::string& text) {
        std::optional<platform::ServiceStatus> status;
        services_->games().commit(game, bytesOf(text),
                                  [&](platform::ServiceStatus s) { status = s; });
        return await(status);
    }
    Read read(const platform::SavedGame& game) {
        std::optional<Read> answer;
        services_->games().read(game, [&](platform::ServiceStatus s, Bytes b) {
            answer = Read{s.ok(), s.reason(), textOf(b)};
        });
        return await(answer);
    }
    // Opens the game anew on each call, so the answer comes from the store as it is now and not
    // from an earlier handle.
    std::string stored(const std::string& name = "file.dat") {
        Opened opened = open(name);
        EXPECT_TRUE(opened.ok) << opened.reason;
        return read(opened.game).text;
    }

    // Writes straight into the store, as a damaged disk sector would.
    void damage(const std::string& sql) {
        // A connection of its own, closed again before the test goes on. ASSERT_EQ leaves only
        // this function, so the calling test continues after a failure.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((harness_.dataDir() / "saves.sqlite").string().c_str(), &db),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The second copy of `name`, outside the database.
    std::filesystem::path secondCopy(const std::string& name = "file.dat") const {
        return harness_.dataDir() / "saved-games" / name;
    }
    // How many warnings the engine's log holds that contain `text`.
    int warningsWith(const std::string& text) const {
        // Counts over all the lines the harness returns, so a test that repeats a case compares
        // with a count taken beforehand.
        int n = 0;
        for (const platform::LogLine& line : harness_.logLines())
            if (line.level == platform::LogLevel::Warning &&
                line.text.find(text) != std::string::npos)
                ++n;
        return n;
    }
};

}  // namespace services_test
