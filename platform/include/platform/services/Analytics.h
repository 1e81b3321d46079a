#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/ServiceStatus.h"

namespace platform {

enum class AnalyticsReadiness { Available, NotAvailable };

// Named events of the game's use. The readiness check completes on the game thread, at a
// frame's begin point; a failed status means the check itself went wrong.
class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~Analytics() = default;

    virtual void checkReady(std::function<void(ServiceStatus, AnalyticsReadiness)> done) = 0;
    // Records the event at once; a failure (not ready, cannot write) comes back with its reason.
    virtual ServiceStatus logEvent(std::string_view name, const Parameters& parameters = {}) = 0;
    // Events recorded since the service started (the run report).
    virtual int eventsLogged() const = 0;
};

}  // namespace platform
