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
    explicit LocalContext(LocalServicesSettings with) : settings(std::move(with)) {}

    LocalServicesSettings settings;
    CompletionQueue queue;
    std::function<double()> now = [] { return 0.0; };
    SavedGameStore store;
    bool initialised = false;

    const ServiceFailures& failures() const { return settings.failures; }
    // Runs `work` on the game thread once the latency has passed; the request takes effect then.
    void later(std::function<void()> work) {
        queue.post(now() + settings.latencySeconds, std::move(work));
    }
    // Runs `work` at the next delivery (ad events, which follow the player rather than a request).
    void soon(std::function<void()> work) { queue.post(now(), std::move(work)); }
    // The reason a request over the network fails now, or empty.
    std::string networkFailure() const {
        if (!initialised) return "the services are not initialised";
        if (settings.failures.offline) return "offline: no network connection";
        return {};
    }
};

}  // namespace platform
