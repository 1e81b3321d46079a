#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/SavedGame.h"
#include "platform/services/ServiceStatus.h"

namespace platform {

// How an open settles two diverging copies of a saved game.
enum class SavedGameConflict {
    // Use the newest copy that is known to be whole; a damaged newest copy gives way to the one
    // committed before it.
    LastKnownGood,
};

// Sign-in and saved games of the player. Every completion runs later, on the game thread, at a
// frame's begin point (never inside the call), after the service's latency; the operation itself
// takes effect when its completion is delivered, so completions arrive in the order of the
// operations' effects. Saved games need a signed-in player and an initialised services core.
class GameServices {
public:
    using Bytes = std::vector<std::uint8_t>;

    virtual ~GameServices() = default;

    // Signs the player in. A failed sign-in signs a signed-in player out.
    virtual void signIn(std::function<void(ServiceStatus)> done) = 0;
    virtual bool signedIn() const = 0;
    // The signed-in player's display name (a setting of the local profile, "Player" until one
    // is set); empty while no one is signed in.
    virtual std::string playerName() const = 0;

    // Opens the saved game `name`. A name never written opens successfully with empty contents.
    // On failure the handle is not valid.
    virtual void openSavedGame(const std::string& name, SavedGameConflict conflict,
                               std::function<void(ServiceStatus, SavedGame)> done) = 0;
    // Opens the saved game `name` kept on this device only, apart from the player's cloud copy of
    // the same name: it needs neither a signed-in player nor the network, and is never sent
    // anywhere. Commit, read and remove take its handle as they take any other, with the same
    // guarantees.
    virtual void openDeviceSavedGame(const std::string& name,
                                     std::function<void(ServiceStatus, SavedGame)> done) = 0;
    // Makes `bytes` the saved game's whole contents, atomically: a later read sees the old or the
    // new contents, never a mix, also when the process dies during the commit. The contents it
    // replaces are kept as the last known good copy. Metadata (description, cover, played time)
    // is left as it is.
    virtual void commit(const SavedGame& game, Bytes bytes,
                        std::function<void(ServiceStatus)> done) = 0;
    // The saved game's stored contents (empty for a game never written).
    virtual void read(const SavedGame& game, std::function<void(ServiceStatus, Bytes)> done) = 0;
    // Removes the saved game and both of its copies; the handle closes. `done` is optional.
    virtual void remove(const SavedGame& game, std::function<void(ServiceStatus)> done = {}) = 0;

    // Commits whose success was delivered since the service started (the run report).
    virtual int commitsCompleted() const = 0;
};

}  // namespace platform
