/*
 * Checks the JSON report of a run at three levels: the ordered list of named sections, the
 * standard sections filled from a live engine, and the writing to a file. Sections are callbacks
 * that run when the report is built, so a test first brings the engine into a known state and then
 * builds. The context carries the engine, the frame count and the seed, in that order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayerControl.h"
#include "host/ReportSections.h"
#include "host/RunReport.h"
#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

using Json = host::RunReport::Json;

TEST(RunReport, KeepsSectionOrderAndReplacesInPlace) {
    support::Harness harness;
    host::RunReport report;
    report.add("b", [](const host::RunReport::Context&) { return Json(1); });
    report.add("a", [](const host::RunReport::Context& c) { return Json(c.frames); });
    // Adding "b" again swaps its callback but keeps its place, so "b" still comes before "a".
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
    // Four frames at 30 per second are 4/30 s. The physics runs at its own rate, which is why the
    // same run reports six steps.
    EXPECT_NEAR(json["seconds"].get<double>(), 4.0 / 30.0, 1e-6);
    EXPECT_EQ(json["seed"], 9);
    EXPECT_EQ(json["warnings"], 1);
    EXPECT_EQ(json["errors"], 0);
    EXPECT_EQ(json["physicsSteps"], 6);
    EXPECT_EQ(json["stateHash"], harness.stateHash());
    EXPECT_EQ(json["assets"], support::Harness::assetsDir().string());
}

// The character stands just over the ground, its lift held by finger 4; the main camera is the
// second one.
TEST(RunReport, PlayerAndCameraSectionsShowTheCharacterAndTheView) {
    support::Harness harness;
    ASSERT_TRUE(harness.loadSceneText(R"({"objects": [
      {"name": "Ground", "layer": "ground", "position": [0, -1],
       "components": [{"type": "BoxCollider", "size": [20, 1]}]},
      {"name": "Player", "position": [0, 0.3],
       "components": [{"type": "Body", "gravityScale": 0}, {"type": "CircleCollider"},
                      {"type": "PlayerControl", "groundLayer": 4, "raycastDistance": 1,
                       "maxSpeed": 100}]},
      {"name": "Side", "position": [9, 9], "components": [{"type": "Camera"}]},
      {"name": "View", "position": [1.5, 2, -10],
       "components": [{"type": "Camera", "main": true, "orthographicSize": 7.5}]}
    ]})"))
        << harness.lastError();
    // Finger 4 stays down during the steps, so the report names it as the lift finger, while the
    // stick has no finger and shows null.
    harness.touchDown(4, {1500.0f, 300.0f});
    harness.step(4);
    platform::SceneObject& player = *harness.find("Player");
    // Pose and velocity are set after the last step, so no physics moves them before the report
    // reads them. The values are exact in binary, which keeps the printed text short and equal;
    // "grounded" is left over from the steps before.
    player.setPosition({2.5f, -0.25f, 0.0f});
    player.setRotation(30.0f);
    harness.component<platform::Body>("Player")->setVelocity({3.0f, -1.5f});

    host::RunReport report;
    host::addReportSections(report);
    Json json = report.build({harness.engine(), 4, 1});
    EXPECT_EQ(json["player"].dump(),
              R"({"position":[2.5,-0.25],"velocity":[3.0,-1.5],"rotation":30.0,)"
              R"("grounded":true,"stickFinger":null,"liftFinger":4})");
    EXPECT_EQ(json["camera"].dump(), R"({"position":[1.5,2.0],"orthographicSize":7.5})");

    // A scene without the character or a main camera has neither section.
    harness.engine().setScene(std::make_unique<platform::Scene>(harness.engine(), "Quiet"));
    // The same report object is built again, so sections are chosen anew for the current scene on
    // each build.
    json = report.build({harness.engine(), 5, 1});
    EXPECT_FALSE(json.contains("player"));
    EXPECT_FALSE(json.contains("camera"));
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

    // The folder "missing" is never made, so the file cannot be opened, and the error must carry
    // the full path.
    const std::string bad = (harness.dataDir() / "missing" / "report.json").string();
    EXPECT_FALSE(host::RunReport::write(Json::object(), bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
