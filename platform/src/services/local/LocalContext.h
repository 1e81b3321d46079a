#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/services/CompletionQueue.h"
#include "platform/services/LocalServices.h"
#include "services/local/SavedGameStore.h"

namespace platform {

// What the local backends share: their settings, the failures asked for, the store, the queue
// and its clock.
struct LocalContext {
    explicit LocalContext(LocalServicesSettings with) : settings(std::move(with)) {
        store.setWarnings([this](const std::string& text) {
            if (warn) warn(text);
        });
    }

    LocalServicesSettings settings;
    CompletionQueue queue;
    std::function<double()> now = [] { return 0.0; };
    SavedGameStore store;
    bool initialised = false;
    // Where the store's warnings about damage go (the engine's log); nowhere when empty.
    std::function<void(const std::string&)> warn;

    const ServiceFailures& failures() const { return settings.failures; }
    // Runs `work` on the game thread once the latency has passed; the request takes effect then.
    void later(std::function<void()> work) {
        queue.post(now() + settings.latencySeconds, std::move(work));
    }
    // Runs `attempt` as later() runs work on the store. attempt(lastTry) gives false when the
    // store was busy (another program holds its write lock) and it wants to be run again; it
    // then runs again every storeBusyRetrySeconds, and once storeBusyGiveUpSeconds have passed
    // with lastTry true, when it must answer. The game's frame never waits for the lock.
    void laterOnStore(std::function<bool(bool lastTry)> attempt) {
        const double giveUpAt = now() + settings.latencySeconds + settings.storeBusyGiveUpSeconds;
        later([this, attempt = std::move(attempt), giveUpAt] { retry(attempt, giveUpAt); });
    }
    // Runs `work` at the next delivery (ad events, which follow the player rather than a request).
    void soon(std::function<void()> work) { queue.post(now(), std::move(work)); }
    // The reason a request over the network fails now, or empty.
    std::string networkFailure() const {
        if (!initialised) return "the services are not initialised";
        if (settings.failures.offline) return "offline: no network connection";
        return {};
    }

private:
    void retry(const std::function<bool(bool)>& attempt, double giveUpAt) {
        if (attempt(now() >= giveUpAt)) return;
        queue.post(now() + settings.storeBusyRetrySeconds,
                   [this, attempt, giveUpAt] { retry(attempt, giveUpAt); });
    }
};

}  // namespace platform
