/*
 * Carries out sign-in and saved-game requests against the local store and answers through
 * callbacks. A game has to be opened first: open() issues a ticket, and commit, read and remove
 * are refused unless that ticket is still listed. When a saved-game request runs, refusal() checks
 * the state, the store does the work, and tryAgain() decides whether a failure is worth another
 * attempt. An attempt that returns false has not answered yet, so it must do so before calling the
 * callback.
 */
#include "services/local/LocalGameServices.h"

#include "services/local/LocalContext.h"

namespace platform {

namespace {

constexpr const char* nameKey = "display_name";
constexpr const char* defaultName = "Player";

// The later operations must map the name just as open() does, or they would look for the game
// under another name than the one it was opened with.
std::string storedName(const SavedGame& game) {
    return game.onDevice ? LocalGameServices::deviceName(game.name) : game.name;
}

}  // namespace

void LocalGameServices::signIn(std::function<void(ServiceStatus)> done) {
    context_.later([this, done = std::move(done)] {
        std::string reason = context_.networkFailure();
        if (reason.empty() && context_.failures().signIn)
            reason = "sign-in refused (injected failure)";
        // A refused sign-in also signs out a player who was signed in before, and the name is
        // cleared with it.
        signedIn_ = reason.empty();
        playerName_ = signedIn_ ? context_.store.profileValue(nameKey, defaultName) : std::string();
        if (done) done(signedIn_ ? ServiceStatus::success() : ServiceStatus::failure(reason));
    });
}

std::string LocalGameServices::playerName() const {
    return signedIn_ ? playerName_ : std::string();
}

bool LocalGameServices::setPlayerName(const std::string& name, std::string& error) {
    // Goes straight to the store without waiting in the queue, and works with nobody signed in;
    // the next successful sign-in then reads the name from there.
    if (!context_.store.setProfileValue(nameKey, name, error)) return false;
    if (signedIn_) playerName_ = name;
    return true;
}

std::string LocalGameServices::refusal(const SavedGame* game, bool onDevice) const {
    if (!context_.initialised) return "the services are not initialised";
    // Device games skip the network and sign-in tests, so they work offline, but the services must
    // still be initialised. When opening, game is null because there is no ticket to look for yet.
    if (!onDevice) {
        std::string reason = context_.networkFailure();
        if (!reason.empty()) return reason;
        if (!signedIn_) return "no player is signed in";
    }
    if (game && !openTickets_.contains(game->ticket))
        return "saved game \"" + game->name + "\" is not open";
    return {};
}

void LocalGameServices::openSavedGame(const std::string& name, SavedGameConflict,
                                      std::function<void(ServiceStatus, SavedGame)> done) {
    open(name, false, std::move(done));
}

void LocalGameServices::openDeviceSavedGame(const std::string& name,
                                            std::function<void(ServiceStatus, SavedGame)> done) {
    open(name, true, std::move(done));
}

void LocalGameServices::open(const std::string& name, bool onDevice,
                             std::function<void(ServiceStatus, SavedGame)> done) {
    context_.laterOnStore([this, name, onDevice, done = std::move(done)](bool lastTry) {
        std::string reason = refusal(nullptr, onDevice);
        if (reason.empty() && context_.failures().open)
            reason = "cannot open saved game \"" + name + "\" (injected failure)";
        SavedGame game{name, 0, false, onDevice};
        const bool refused = !reason.empty();
        const std::string stored = onDevice ? deviceName(name) : name;
        if (!refused && context_.store.settle(stored, game.restoredLastKnownGood, reason)) {
            // Each opening gets its own ticket, so a name opened twice can be used through either
            // one.
            game.ticket = nextTicket_++;
            openTickets_.insert(game.ticket);
        } else if (!refused) {
            // Nothing has been issued or answered at this point, so the whole attempt can run
            // again from its first line, with the refusals checked afresh.
            if (tryAgain(lastTry)) return false;
            reason = "cannot open saved game \"" + name + "\": " + reason;
        }
        if (done)
            done(game.valid() ? ServiceStatus::success() : ServiceStatus::failure(reason), game);
        return true;
    });
}

void LocalGameServices::commit(const SavedGame& game, Bytes bytes,
                               std::function<void(ServiceStatus)> done) {
    context_.laterOnStore([this, game, bytes = std::move(bytes),
                           done = std::move(done)](bool lastTry) {
        std::string reason = refusal(&game, game.onDevice);
        // The write failure is handed to the store instead of being tested here, and a refused
        // request never reaches the store. bytes stays in the closure because a retry needs it
        // again.
        if (reason.empty() &&
            !context_.store.commit(storedName(game), bytes, context_.failures().write, reason)) {
            if (tryAgain(lastTry)) return false;
            // An empty reason means success below, so a store failure that came without a text
            // must be given one.
            if (reason.empty()) reason = "the commit failed";
        }
        const bool ok = reason.empty();
        if (ok) ++commits_;
        if (done)
            done(ok ? ServiceStatus::success()
                    : ServiceStatus::failure("cannot write saved game \"" + game.name +
                                             "\": " + reason));
        return true;
    });
}

void LocalGameServices::read(const SavedGame& game,
                             std::function<void(ServiceStatus, Bytes)> done) {
    context_.laterOnStore([this, game, done = std::move(done)](bool lastTry) {
        std::string reason = refusal(&game, game.onDevice);
        if (reason.empty() && context_.failures().read) reason = "read failed (injected failure)";
        Bytes bytes;
        if (reason.empty() && !context_.store.read(storedName(game), bytes, reason)) {
            if (tryAgain(lastTry)) return false;
            if (reason.empty()) reason = "the read failed";
        }
        // Whatever a failed read may have put into bytes is not handed to the caller.
        if (!reason.empty()) bytes.clear();
        if (done)
            done(reason.empty() ? ServiceStatus::success()
                                : ServiceStatus::failure("cannot read saved game \"" + game.name +
                                                         "\": " + reason),
                 std::move(bytes));
        return true;
    });
}

void LocalGameServices::remove(const SavedGame& game, std::function<void(ServiceStatus)> done) {
    context_.laterOnStore([this, game, done = std::move(done)](bool lastTry) {
        std::string reason = refusal(&game, game.onDevice);
        const bool refused = !reason.empty();
        if (!refused && context_.store.remove(storedName(game), reason)) {
            // The ticket is given up only once the game is removed. After a failure the game is
            // still open, and the caller can ask again.
            openTickets_.erase(game.ticket);
        } else if (!refused) {
            if (tryAgain(lastTry)) return false;
            if (reason.empty()) reason = "the delete failed";
        }
        if (done)
            done(reason.empty() ? ServiceStatus::success()
                                : ServiceStatus::failure("cannot delete saved game \"" + game.name +
                                                         "\": " + reason));
        return true;
    });
}

bool LocalGameServices::tryAgain(bool lastTry) const {
    // Meant to be asked right after a failed store call, as it reads the store's busy state. Other
    // failures are answered at once. With a latency of 0.1 and a give-up time of 2 seconds, a
    // request made at 10 has its last try in the first run at or after 12.1.
    return context_.store.busy() && !lastTry;
}

}  // namespace platform
