/*
 * Runs a tiny scene headless against a save record written to disk beforehand and checks the menu
 * section of the JSON report that the run leaves. The record goes into the store under the data
 * folder, the run loads it from there, and the report is parsed back and compared as text. The
 * cases vary the scene's name and whether the sign-in fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DataSetting.h"
#include "host/HeadlessRunner.h"
#include "host/RunReport.h"
#include "host/SavedRecord.h"
#include "support/Harness.h"

namespace {

using Json = host::RunReport::Json;

// A headless run of a scene file with the stored record given, its report read back.
Json runAndReport(const std::filesystem::path& folder, const std::string& sceneName,
                  const platform::ServiceFailures& failures) {
    // The file is named after the scene, and the report is expected to give that name back.
    const std::filesystem::path scene = folder / (sceneName + ".json");
    std::ofstream(scene)
        << R"({"objects": [{"name": "View", "components": [{"type": "Camera"}]}]})";
    host::RunOptions options;
    options.headless = true;
    options.sceneFile = scene;
    options.dataDir = folder / "data";
    options.frames = 6;
    options.failures = failures;
    options.report = (folder / "report.json").string();
    // EXPECT and not ASSERT, since an ASSERT can only return from a void function.
    EXPECT_EQ(host::HeadlessRunner(options, support::Harness::assetsDir()).run(), 0);
    std::ifstream in(options.report);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

TEST(MenuReport, ShowsTheStoredProgressTheMenuRunsOn) {
    DataSetting record;
    record.stageStarCount[0] = 3;
    record.stageStarCount[1] = 2;
    record.stageStarCount[3] = 1;
    record.TrophyStageStarCount[0] = 3;  // the trophy series does not count
    record.stageList[0] = record.stageList[1] = record.stageList[3] = true;
    record.languageSetting = 3;

    platform::ServiceFailures signInFails;
    signInFails.signIn = true;
    struct Case {
        const char* scene;
        const platform::ServiceFailures failures;
        const char* menu;  // null: no menu section
    };
    // Indices 0, 1 and 3 are reported as stages 1, 2 and 4, and their stars add up to 3 + 2 + 1 =
    // 6. "Menus" differs by one letter, so a match on the start of the name would fail here.
    const Case cases[] = {
        {"Menu",
         {},
         R"({"stars":6,"openStages":{"by":"stageList","count":3,"stages":[1,2,4]},)"
         R"("signedIn":true,"language":3,"cover":false,"offlineOffer":false,"offline":false,)"
         R"("errorPanel":null,"panel":null})"},
        // Without a sign-in nothing is loaded: the menu runs on a fresh record.
        {"Menu", signInFails,
         R"({"stars":0,"openStages":{"by":"stageList","count":0,"stages":[]},)"
         R"("signedIn":false,"language":1,"cover":false,"offlineOffer":false,"offline":false,)"
         R"("errorPanel":null,"panel":null})"},
        {"Menus", {}, nullptr},
    };
    for (const Case& c : cases) {
        support::Harness harness;
        std::string error;
        ASSERT_TRUE(
            host::SavedRecord::write(harness.dataDir() / "data", {}, record.ToJson(), error))
            << error;
        const Json report = runAndReport(harness.dataDir(), c.scene, c.failures);
        EXPECT_EQ(report["scene"], c.scene);
        // Comparing the dumped text pins the order of the keys as well as their values.
        if (c.menu)
            EXPECT_EQ(report["menu"].dump(), c.menu) << c.scene;
        else
            EXPECT_FALSE(report.contains("menu")) << report.dump();
    }
}

}  // namespace
