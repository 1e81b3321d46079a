#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "scenecheck/SceneCheck.h"
#include "support/Harness.h"

namespace {

std::vector<std::string> texts(const std::vector<scenecheck::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.text());
    return out;
}

// Every scene the game ships, checked as the loader builds it (not live: nothing runs).
TEST(SceneCheck, EveryShippedSceneBringsBackAllItsObjectsOnARetry) {
    support::Harness h;
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(support::Harness::assetsDir() / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        std::string error;
        std::unique_ptr<platform::Scene> scene =
            h.engine().sceneLoader().loadScene(entry.path().stem().string(), error);
        ASSERT_TRUE(scene) << error;
        for (const std::string& fault : texts(scenecheck::checkScene(*scene, file)))
            ADD_FAILURE() << fault;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no scene found";
}

// A stage whose start line binds the callers on "Bound" and lists "Woods" among its wood groups;
// "Loose" carries the same callers unbound. Each string adds children to that object.
struct Stage {
    std::string bound = "", loose = "", woods = "", more = "";

    std::string text() const {
        return R"({"objects": [
          {"name": "Start", "components": [{"type": "StartLine", "ballonObjectList": "Bound",
            "needleObjectList": "Bound", "IronObjectList": "Bound", "woodObjectList": ["Woods"]}]},
          {"name": "Bound", "components": [{"type": "BallonEventCaller"},
            {"type": "NeedleEventCaller"}, {"type": "IronEventCaller"}], "children": [)" +
               bound + R"(]},
          {"name": "Loose", "components": [{"type": "BallonEventCaller"},
            {"type": "NeedleEventCaller"}, {"type": "IronEventCaller"}], "children": [)" +
               loose + R"(]},
          {"name": "Woods", "children": [)" +
               woods + "]}" + more + "]}";
    }
};

std::vector<std::string> check(const Stage& stage) {
    support::Harness h;
    std::string error;
    auto scene = h.engine().sceneLoader().loadSceneText(stage.text(), "Check", "Check.json", error);
    if (!scene) return {error};
    return texts(scenecheck::checkScene(*scene, "Check.json"));
}

const std::string balloonAndWeight = R"(
    {"name": "Body", "components": [{"type": "ballonObject_Iron"}]},
    {"name": "Weight", "components": [{"type": "ironScript"}]})";

TEST(SceneCheck, NamesTheFileTheObjectAndTheCallerItMisses) {
    struct Case {
        const char* what;
        Stage stage;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {"an iron balloon and its weight under callers the start line does not bind",
         {.loose = R"({"name": "Iron", "children": [)" + balloonAndWeight + "]}"},
         {"Check.json: Loose/Iron/Body: ballonObject_Iron lies under no BallonEventCaller that "
          "the start line binds (StartLine.ballonObjectList)",
          "Check.json: Loose/Iron/Weight: ironScript lies under no IronEventCaller that the start "
          "line binds (StartLine.IronObjectList)"}},
        {"a weight under no caller at all, on an inactive object",
         {.more = R"(, {"name": "Off", "active": false, "children": [
              {"name": "Weight", "components": [{"type": "ironScript"}]}]})"},
         {"Check.json: Off/Weight: ironScript lies under no IronEventCaller that the start line "
          "binds (StartLine.IronObjectList)"}},
        {"a spike outside the bound needle caller",
         {.loose = R"({"name": "Spike", "components": [{"type": "SpikeScript"}]})"},
         {"Check.json: Loose/Spike: SpikeScript lies under no NeedleEventCaller that the start "
          "line binds (StartLine.needleObjectList)"}},
        {"wood outside the start line's groups, and a block outside any wood",
         {.more = R"(, {"name": "Crate", "components": [{"type": "WoodEventCaller"}]},
              {"name": "Plank", "components": [{"type": "WoodScript"}]})"},
         {"Check.json: Crate: WoodEventCaller lies under no object of the start line's "
          "woodObjectList",
          "Check.json: Plank: WoodScript lies under no WoodEventCaller that the stage reset "
          "reaches"}},
        {"a wall monster whose stage reset call names another operation",
         {.more = R"(, {"name": "Monster", "components": [{"type": "wallMonster"}]},
              {"name": "Call", "components": [{"type": "StageResetCall",
                "startLineScriptHere": "Start", "target": "Monster",
                "targetComponent": "wallMonster", "operation": "ChangeDirection"}]})"},
         {"Check.json: Monster: wallMonster is named by no StageResetCall of the start line "
          "(operation ResetPosition)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.stage), c.findings);
    }

    support::Harness h;
    std::string error;
    auto lineless = h.engine().sceneLoader().loadSceneText(
        R"({"objects": [{"name": "Needle", "components": [{"type": "NeedleObject"}]}]})", "Check",
        "Check.json", error);
    ASSERT_TRUE(lineless) << error;
    EXPECT_EQ(texts(scenecheck::checkScene(*lineless, "Check.json")),
              std::vector<std::string>{"Check.json: Needle: NeedleObject has no start line to "
                                       "reset it (the scene has no StartLine)"});
}

TEST(SceneCheck, ObjectsTheStageResetReachesPass) {
    Stage stage{
        .bound = R"({"name": "Iron", "children": [)" + balloonAndWeight +
                 R"(]}, {"name": "Spike", "components": [{"type": "SpikeScript"}]})",
        .loose = R"({"name": "Weight", "components": [{"type": "ironScript"}]})",
        .woods = R"({"name": "Crate", "components": [{"type": "WoodEventCaller"}], "children": [
            {"name": "Plank", "components": [{"type": "WoodScript"}]}]})",
        .more = R"(, {"name": "Monster", "components": [{"type": "wallMonster"}]},
          {"name": "Calls", "children": [
            {"name": "Monster", "components": [{"type": "StageResetCall",
              "startLineScriptHere": "Start", "target": "Monster",
              "targetComponent": "wallMonster", "operation": "ResetPosition"}]},
            {"name": "Loose", "components": [{"type": "StageResetCall",
              "startLineScriptHere": "Start", "target": "Loose",
              "targetComponent": "IronEventCaller", "operation": "IronResetCaller"}]}]})"};
    EXPECT_EQ(check(stage), std::vector<std::string>{});
}

}  // namespace
