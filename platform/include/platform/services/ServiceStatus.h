#pragma once

#include <string>
#include <utility>

namespace platform {

// The outcome a service hands to a completion: success, or a failure with a reason a person can
// read ("offline", "disk full", "sign-in refused"). Callers only tell success from failure; the
// reason is for the log and the error panels.
class ServiceStatus {
public:
    static ServiceStatus success() { return ServiceStatus(true, {}); }
    static ServiceStatus failure(std::string reason) {
        return ServiceStatus(false, std::move(reason));
    }

    bool ok() const { return ok_; }
    // Empty on success.
    const std::string& reason() const { return reason_; }

private:
    ServiceStatus(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}
    bool ok_;
    std::string reason_;
};

}  // namespace platform
