#pragma once

// The local services on one data path, driven by hand as the game drives them: a clock that
// moves 20 ms at each delivery, the services started, the player signed in and "file.dat"
// opened. Shared by the durability tools.
#include <optional>
#include <string>

#include "platform/services/LocalServices.h"

namespace durability {

struct StoreSession {
    explicit StoreSession(const std::string& dir) : services(settings(dir)) {
        services.setClock([this] { return clock; });
        services.setWarnings([this](const std::string& text) { warnings.push_back(text); });
    }
    static platform::LocalServicesSettings settings(const std::string& dir) {
        platform::LocalServicesSettings s;
        s.dataPath = dir;
        return s;
    }
    // Delivers until `done` holds; false when nothing more is pending.
    template <class T>
    bool await(const std::optional<T>& done) {
        while (!done) {
            clock += 0.02;
            if (services.deliver(clock) == 0 && services.queue().pending() == 0) return false;
        }
        return true;
    }
    bool start(platform::SavedGame& game, std::string& error) {
        using platform::ServiceStatus;
        std::optional<ServiceStatus> status;
        services.core().initialise([&](ServiceStatus s) { status = s; });
        if (!await(status) || !status->ok()) return (error = reason(status)), false;
        status.reset();
        services.games().signIn([&](ServiceStatus s) { status = s; });
        if (!await(status) || !status->ok()) return (error = reason(status)), false;
        status.reset();
        services.games().openSavedGame("file.dat", platform::SavedGameConflict::LastKnownGood,
                                       [&](ServiceStatus s, platform::SavedGame g) {
                                           status = s;
                                           game = g;
                                       });
        if (!await(status) || !status->ok()) return (error = reason(status)), false;
        return true;
    }
    // The stored bytes of `game`; false with the reason.
    bool read(const platform::SavedGame& game, platform::GameServices::Bytes& bytes,
              std::string& error) {
        std::optional<platform::ServiceStatus> status;
        services.games().read(game,
                              [&](platform::ServiceStatus s, platform::GameServices::Bytes b) {
                                  status = s;
                                  bytes = std::move(b);
                              });
        if (!await(status) || !status->ok()) return (error = "read: " + reason(status)), false;
        return true;
    }
    static std::string reason(const std::optional<platform::ServiceStatus>& status) {
        return status ? status->reason() : std::string("no answer");
    }

    double clock = 0;
    std::vector<std::string> warnings;
    platform::LocalServices services;
};

}  // namespace durability
