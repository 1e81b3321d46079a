#pragma once

#include <string>
#include <string_view>

namespace platform {

// Failures the local services are told to produce, for tests and for trying the error panels by
// hand (the command line's --fail and the environment's SKYROTOR_FAIL take the same list).
// Each injected failure reaches the caller as a failed status with a reason, never as success.
struct ServiceFailures {
    bool signIn = false;   // "sign-in": every sign-in is refused
    bool open = false;     // "open": opening a saved game fails
    bool write = false;    // "write": a commit fails as on a full disk; the stored copy stays
    bool read = false;     // "read": reading a saved game's contents fails
    bool offline = false;  // "offline": no network: sign-in, the cloud's saved games and ad
                           // loads fail, analytics reports not available; the device's own
                           // saved games still work
    bool noFill = false;   // "no-fill": every ad request comes back without an ad

    // Reads a comma-separated list of the names above ("sign-in,write"); an empty list is no
    // failure. False, with the message, on an unknown name; `out` is then unchanged.
    static bool parse(std::string_view list, ServiceFailures& out, std::string& error);
    // Adds the failures of `other` to these.
    void merge(const ServiceFailures& other);
    bool any() const { return signIn || open || write || read || offline || noFill; }
    // The list form, in the order above ("" when none).
    std::string names() const;
};

}  // namespace platform
