/*
 * Turns a comma-separated list of failure names into flags and back. One table pairs each name
 * with its member, and parse(), merge() and names() all walk it, so parse() can read back what
 * names() writes. A new failure needs a row there and a place in the error text of parse().
 */
#include "platform/services/ServiceFailures.h"

#include <array>
#include <utility>

#include "platform/core/InQuotes.h"

namespace platform {

namespace {

using Flag = bool ServiceFailures::*;
constexpr std::array<std::pair<std::string_view, Flag>, 6> failureNames{{
    {"sign-in", &ServiceFailures::signIn},
    {"open", &ServiceFailures::open},
    {"write", &ServiceFailures::write},
    {"read", &ServiceFailures::read},
    {"offline", &ServiceFailures::offline},
    {"no-fill", &ServiceFailures::noFill},
}};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool ServiceFailures::parse(std::string_view list, ServiceFailures& out, std::string& error) {
    // Works on a copy, so an unknown name leaves out as it was. Flags already set in out stay set:
    // with open on, "write, read" ends with three.
    ServiceFailures parsed = out;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Empty items are skipped: "open,,read," sets two flags, and an empty list succeeds.
        if (item.empty()) continue;
        bool known = false;
        for (const auto& [name, flag] : failureNames)
            if (item == name) {
                parsed.*flag = true;
                known = true;
            }
        if (!known) {
            error = "unknown failure " + inQuotes(item) +
                    " (known: sign-in, open, write, read, offline, no-fill)";
            return false;
        }
    }
    out = parsed;
    return true;
}

void ServiceFailures::merge(const ServiceFailures& other) {
    for (const auto& entry : failureNames)
        this->*entry.second = this->*entry.second || other.*entry.second;
}

// The order is the table's, so flags parsed from "read,open" come back as "open,read".
std::string ServiceFailures::names() const {
    std::string list;
    for (const auto& [name, flag] : failureNames)
        if (this->*flag) {
            if (!list.empty()) list += ',';
            list += name;
        }
    return list;
}

}  // namespace platform
