/*
 * Checks that analytics events reach a JSON Lines file once the service is ready, and that lists
 * of injected failures are parsed correctly. Events are accepted after the core is initialised and
 * a check has answered Available; before that, or offline, they are refused. The log is read back
 * from the data directory, which outlives a restart of the services, so lines from both runs are
 * there to count.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesFixture.h"

using namespace platform;

namespace {

class AnalyticsTest : public services_test::ServicesFixture {
protected:
    // Starts from a failure and NotAvailable, so a check that gets no answer cannot pass for a
    // good one.
    std::pair<ServiceStatus, AnalyticsReadiness> check() {
        std::optional<bool> answered;
        ServiceStatus status = ServiceStatus::failure("no answer");
        AnalyticsReadiness readiness = AnalyticsReadiness::NotAvailable;
        services_->analytics().checkReady([&](ServiceStatus s, AnalyticsReadiness r) {
            status = s;
            readiness = r;
            answered = true;
        });
        await(answered);
        return {status, readiness};
    }

    // Parsing throws on a line that is not whole JSON, so a torn or blank line fails the test. A
    // missing file gives an empty list.
    std::vector<nlohmann::json> lines() {
        std::ifstream in(harness_.dataDir() / "analytics.jsonl");
        std::vector<nlohmann::json> parsed;
        for (std::string line; std::getline(in, line);)
            parsed.push_back(nlohmann::json::parse(line));
        return parsed;
    }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesOnceReady) {
    EXPECT_FALSE(services_->analytics().logEvent("app_start_test").ok());
    EXPECT_FALSE(check().first.ok());  // before the core
    ASSERT_TRUE(initialise());
    auto [status, readiness] = check();
    ASSERT_TRUE(status.ok()) << status.reason();
    EXPECT_EQ(readiness, AnalyticsReadiness::Available);

    EXPECT_TRUE(services_->analytics().logEvent("app_start_test").ok());
    EXPECT_TRUE(services_->analytics().logEvent("stage_clear", {{"stage", "3"}}).ok());
    EXPECT_FALSE(services_->analytics().logEvent("not a name").ok());
    EXPECT_FALSE(services_->analytics().logEvent("").ok());
    // Only the two accepted events count; the early call and the two bad names do not.
    EXPECT_EQ(services_->analytics().eventsLogged(), 2);

    // A second run appends to the same file.
    restart();
    ASSERT_TRUE(initialise());
    ASSERT_EQ(check().second, AnalyticsReadiness::Available);
    EXPECT_TRUE(services_->analytics().logEvent("app_start_test").ok());

    const std::vector<nlohmann::json> written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["event"], "app_start_test");
    EXPECT_TRUE(written[0]["params"].empty());
    EXPECT_EQ(written[1]["event"], "stage_clear");
    EXPECT_EQ(written[1]["params"]["stage"], "3");
    EXPECT_EQ(written[2]["event"], "app_start_test");
}

TEST_F(AnalyticsTest, OfflineReportsNotAvailable) {
    ServiceFailures failures;
    failures.offline = true;
    services_->setFailures(failures);
    ASSERT_TRUE(initialise());
    auto [status, readiness] = check();
    // Being offline is not an error of the check itself: the status is ok and only the readiness
    // says no, so callers must look at both.
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(readiness, AnalyticsReadiness::NotAvailable);
    EXPECT_FALSE(services_->analytics().logEvent("app_start_test").ok());
}

TEST(ServiceFailures, ParsesTheListAndRejectsUnknownNames) {
    struct Case {
        const char* list;
        bool ok;
        const char* names;
    };
    // Names are trimmed, empty items skipped and the output put in a fixed order, so "no-fill,
    // offline" gives "offline,no-fill". One unknown name rejects the list and leaves nothing set,
    // even for "sign-in,signin", where the first is valid. Case matters.
    const Case cases[] = {
        {"", true, ""},
        {"sign-in", true, "sign-in"},
        {"no-fill, offline", true, "offline,no-fill"},
        {"open,write,read,,", true, "open,write,read"},
        {"sign-in,signin", false, ""},
        {"WRITE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ServiceFailures failures;
        std::string error;
        EXPECT_EQ(ServiceFailures::parse(c.list, failures, error), c.ok);
        EXPECT_EQ(failures.names(), c.names);
        if (!c.ok) {
            EXPECT_NE(error.find("unknown failure"), std::string::npos);
        }
    }
    ServiceFailures both;
    std::string error;
    ServiceFailures::parse("open", both, error);
    ServiceFailures more;
    ServiceFailures::parse("read", more, error);
    both.merge(more);
    EXPECT_EQ(both.names(), "open,read");
}

}  // namespace
