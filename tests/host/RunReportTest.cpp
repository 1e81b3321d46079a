#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/ReportSections.h"
#include "host/RunReport.h"
#include "support/Harness.h"

namespace {

using Json = host::RunReport::Json;

TEST(RunReport, KeepsSectionOrderAndReplacesInPlace) {
    support::Harness harness;
    host::RunReport report;
    report.add("b", [](const host::RunReport::Context&) { return Json(1); });
    report.add("a", [](const host::RunReport::Context& c) { return Json(c.frames); });
    report.add("b", [](const host::RunReport::Context&) { return Json("again"); });
    Json json = report.build({harness.engine(), 12, 7});
    EXPECT_EQ(json.dump(), R"({"b":"again","a":12})");
}

TEST(RunReport, StandardSectionsDescribeTheRun) {
    support::Harness harness;
    harness.engine().setScene(std::make_unique<platform::Scene>(harness.engine(), "Quiet"));
    harness.engine().log().warning("one");
    harness.step(4);
    host::RunReport report;
    host::addReportSections(report);
    Json json = report.build({harness.engine(), 4, 9});
    EXPECT_EQ(json["scene"], "Quiet");
    EXPECT_EQ(json["frames"], 4);
    EXPECT_NEAR(json["seconds"].get<double>(), 4.0 / 30.0, 1e-6);
    EXPECT_EQ(json["seed"], 9);
    EXPECT_EQ(json["warnings"], 1);
    EXPECT_EQ(json["errors"], 0);
    EXPECT_EQ(json["physicsSteps"], 6);
    EXPECT_EQ(json["stateHash"], harness.stateHash());
    EXPECT_EQ(json["assets"], support::Harness::assetsDir().string());
}

TEST(RunReport, WritesAFileAndNamesOneItCannotWrite) {
    support::Harness harness;
    const std::string path = (harness.dataDir() / "report.json").string();
    std::string error;
    ASSERT_TRUE(host::RunReport::write(Json{{"frames", 3}}, path, error)) << error;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(Json::parse(text.str())["frames"], 3);

    const std::string bad = (harness.dataDir() / "missing" / "report.json").string();
    EXPECT_FALSE(host::RunReport::write(Json::object(), bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
