#pragma once

#include "platform/services/Analytics.h"

namespace platform {

struct LocalContext;

// Events appended as JSON lines to analytics.jsonl under the data path.
class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(LocalContext& context) : context_(context) {}

    void checkReady(std::function<void(ServiceStatus, AnalyticsReadiness)> done) override;
    ServiceStatus logEvent(std::string_view name, const Parameters& parameters) override;
    int eventsLogged() const override { return events_; }

private:
    LocalContext& context_;
    bool ready_ = false;
    int events_ = 0;
};

}  // namespace platform
