/*
 * Keeps a local log of game events behind a readiness check. logEvent() refuses everything until a
 * checkReady() has run with the services initialised and online, and that result holds until the
 * next check runs, even if the failures change in between. The check waits in the queue, while
 * logEvent() writes at once and returns its status directly.
 */
#include "services/local/LocalAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/local/LocalContext.h"

namespace platform {

namespace {

// The names analytics services accept: a letter, then letters, digits and underscores, at most
// 40 in all.
bool validName(std::string_view name) {
    // Plain ASCII ranges keep the result independent of the locale. "level_2" passes, while "2nd"
    // and "_x" fail on their first character.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.empty() || name.size() > 40 || !letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

}  // namespace

void LocalAnalytics::checkReady(std::function<void(ServiceStatus, AnalyticsReadiness)> done) {
    context_.later([this, done = std::move(done)] {
        if (!context_.initialised) {
            ready_ = false;
            if (done)
                done(ServiceStatus::failure("the services are not initialised"),
                     AnalyticsReadiness::NotAvailable);
            return;
        }
        // Being offline still completes the check with success; only the readiness value says that
        // analytics is not available.
        ready_ = !context_.failures().offline;
        if (done)
            done(ServiceStatus::success(),
                 ready_ ? AnalyticsReadiness::Available : AnalyticsReadiness::NotAvailable);
    });
}

ServiceStatus LocalAnalytics::logEvent(std::string_view name, const Parameters& parameters) {
    if (!ready_) return ServiceStatus::failure("analytics is not ready");
    if (!validName(name)) {
        std::string reason = "not an event name: \"";
        reason += name;
        reason += '"';
        return ServiceStatus::failure(reason);
    }
    nlohmann::json line = {
        {"event", name}, {"params", nlohmann::json::object()}, {"time", context_.now()}};
    for (const auto& [key, value] : parameters) line["params"][key] = value;
    const auto file = context_.settings.dataPath / "analytics.jsonl";
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    // Tested after the flush, so a failed open, write or flush ends here and the event is not
    // counted.
    if (!out) return ServiceStatus::failure("cannot write " + file.string());
    ++events_;
    return ServiceStatus::success();
}

}  // namespace platform
