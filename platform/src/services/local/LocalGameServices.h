#pragma once

#include <set>

#include "platform/services/GameServices.h"

namespace platform {

struct LocalContext;

// Sign-in against the local profile and saved games in the local store.
class LocalGameServices final : public GameServices {
public:
    explicit LocalGameServices(LocalContext& context) : context_(context) {}

    void signIn(std::function<void(ServiceStatus)> done) override;
    bool signedIn() const override { return signedIn_; }
    std::string playerName() const override;
    void openSavedGame(const std::string& name, SavedGameConflict conflict,
                       std::function<void(ServiceStatus, SavedGame)> done) override;
    void openDeviceSavedGame(const std::string& name,
                             std::function<void(ServiceStatus, SavedGame)> done) override;
    void commit(const SavedGame& game, Bytes bytes,
                std::function<void(ServiceStatus)> done) override;
    void read(const SavedGame& game, std::function<void(ServiceStatus, Bytes)> done) override;
    void remove(const SavedGame& game, std::function<void(ServiceStatus)> done) override;
    int commitsCompleted() const override { return commits_; }

    // The display name kept in the profile.
    bool setPlayerName(const std::string& name, std::string& error);

    // The store's name of the device's own copy of the saved game `name`.
    static std::string deviceName(const std::string& name) { return "device-" + name; }

private:
    void open(const std::string& name, bool onDevice,
              std::function<void(ServiceStatus, SavedGame)> done);
    // Why an operation on `game` cannot go ahead now, or empty.
    std::string refusal(const SavedGame* game, bool onDevice) const;
    // The store was busy and the request has time left to wait for it.
    bool tryAgain(bool lastTry) const;

    LocalContext& context_;
    bool signedIn_ = false;
    std::string playerName_;
    std::set<std::uint64_t> openTickets_;
    std::uint64_t nextTicket_ = 1;
    int commits_ = 0;
};

}  // namespace platform
