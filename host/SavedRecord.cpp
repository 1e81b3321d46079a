/*
 * Makes the callback-based saved-game services usable as plain blocking calls. Reading and writing
 * each build their own LocalServices, go through open() to get a game handle, then post one more
 * request. Every request passes through complete(), which pumps the queue on the calling thread
 * until the callback has run and turns a failed status into the error text.
 */
#include "host/SavedRecord.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/services/DataPathLock.h"
#include "platform/services/LocalServices.h"

namespace host {

namespace {

// The services' clock here: seconds since the first look at it.
double secondsNow() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call only, so readings start near 0. The steady clock never runs backwards,
    // so a change of the system time cannot disturb a wait.
    static const Clock::time_point epoch = Clock::now();
    return std::chrono::duration<double>(Clock::now() - epoch).count();
}

// Runs one service call to its completion: the call posts it, the queue delivers it. A request
// that waits for a lock another program holds is tried again on the services' own schedule.
bool complete(platform::LocalServices& services,
              const std::function<void(std::function<void(platform::ServiceStatus)>)>& call,
              const char* what, std::string& error) {
    // Empty means not answered yet. The callback writes to this local by reference, so the
    // function must not return while a request that could still call it is pending.
    std::optional<platform::ServiceStatus> outcome;
    call([&outcome](platform::ServiceStatus status) { outcome = std::move(status); });
    // A delivery count of 0 means nothing was ready yet, so the thread sleeps 10 ms instead of
    // spinning; after a real delivery the outcome is looked at again at once.
    while (!outcome && services.queue().pending() > 0)
        if (services.deliver(secondsNow()) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached when the queue ran empty without the callback having been called.
    if (!outcome) {
        error = std::string(what) + ": no answer from the saved games";
        return false;
    }
    if (!outcome->ok()) {
        error = std::string(what) + ": " + outcome->reason();
        return false;
    }
    return true;
}

// Starts the services, signs in and opens the record's saved game.
bool open(platform::LocalServices& services, platform::SavedGame& game, std::string& error) {
    // The services get the same function whose value complete() passes to deliver(), so both count
    // from one epoch. It is set before the first request is posted.
    services.setClock(secondsNow);
    services.setWarnings(
        [](const std::string& text) { std::fprintf(stderr, "skyrotor: %s\n", text.c_str()); });
    // Initialise, sign in and open run strictly in this order, each posted only after the one
    // before succeeded; the first failure leaves its reason in the error.
    if (!complete(
            services, [&](auto done) { services.core().initialise(std::move(done)); },
            "cannot start the saved games", error))
        return false;
    if (!complete(
            services, [&](auto done) { services.games().signIn(std::move(done)); },
            "cannot sign in", error))
        return false;
    return complete(
        services,
        [&](auto done) {
            services.games().openSavedGame(
                SavedRecord::savedGameName, platform::SavedGameConflict::LastKnownGood,
                [&game, done](platform::ServiceStatus status, platform::SavedGame opened) {
                    // The handle is stored whatever the status says, so callers may use it only
                    // when open() returned true.
                    game = opened;
                    done(std::move(status));
                });
        },
        "cannot open the saved game", error);
}

platform::LocalServicesSettings settingsFor(const std::filesystem::path& dataPath,
                                            const platform::ServiceFailures& failures) {
    platform::LocalServicesSettings settings;
    settings.dataPath = dataPath;
    settings.failures = failures;
    return settings;
}

}  // namespace

bool SavedRecord::read(const std::filesystem::path& dataPath,
                       const platform::ServiceFailures& failures, std::string& text,
                       std::string& error) {
    platform::LocalServicesSettings settings = settingsFor(dataPath, failures);
    // Must be set before the services are constructed, since they receive the settings there.
    settings.readOnly = true;
    platform::LocalServices services(settings);
    platform::SavedGame game;
    if (!open(services, game, error)) return false;
    platform::GameServices::Bytes bytes;
    if (!complete(
            services,
            [&](auto done) {
                services.games().read(game, [&bytes, done](platform::ServiceStatus status,
                                                           platform::GameServices::Bytes read) {
                    bytes = std::move(read);
                    done(std::move(status));
                });
            },
            "cannot read the saved game", error))
        return false;
    // Assigned only after success, so a failed read leaves the caller's text as it was.
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool SavedRecord::write(const std::filesystem::path& dataPath,
                        const platform::ServiceFailures& failures, const std::string& text,
                        std::string& error) {
    std::error_code ec;
    // An existing directory is no error here. This comes before the lock is taken, which needs the
    // data path.
    std::filesystem::create_directories(dataPath, ec);
    if (ec) {
        error = "cannot make the data directory " + dataPath.string() + ": " + ec.message();
        return false;
    }
    // A game running on the data path would overwrite the stored record, or be overwritten.
    const std::unique_ptr<platform::DataPathLock> lock =
        platform::DataPathLock::take(dataPath, error);
    if (!lock) return false;
    // Declared after the lock, so it is destroyed before it: the data path stays locked until the
    // services are gone.
    platform::LocalServices services(settingsFor(dataPath, failures));
    platform::SavedGame game;
    if (!open(services, game, error)) return false;
    return complete(
        services,
        [&](auto done) {
            services.games().commit(game, platform::GameServices::Bytes(text.begin(), text.end()),
                                    std::move(done));
        },
        "cannot store the saved game", error);
}

}  // namespace host
