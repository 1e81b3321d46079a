/*
 * Loads scenes into a headless harness, runs scenecheck::checkScene on them and compares the
 * findings as text. One test takes the shipped scene files and expects no finding; the others
 * generate scene JSON, from Stage for the reset bindings and from Room for the geometry and the
 * bindings by name. Each check() overload makes its own harness, loads the text and returns the
 * findings, so no case sees another's scene. The expected lists are compared word for word and in
 * order, so rewording a finding or reordering the rules means changing them here as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "scenecheck/SceneCheck.h"
#include "support/Harness.h"

namespace {

// Plain strings let gtest print both lists in full when a comparison fails.
std::vector<std::string> texts(const std::vector<scenecheck::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.text());
    return out;
}

// Every scene the game ships, checked as the loader builds it (not live: nothing runs).
TEST(SceneCheck, EveryShippedScenePassesEveryRule) {
    // The game's Harness is needed here, since the scene files name the game's component classes.
    // The loader hands each scene to a local pointer, so it is destroyed before the next is
    // loaded.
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
        // A scene that does not load ends the whole test, as there is nothing to check; findings
        // are added without stopping, so one run lists the faults of all the scenes it loads.
        ASSERT_TRUE(scene) << error;
        for (const std::string& fault : texts(scenecheck::checkScene(*scene, file)))
            ADD_FAILURE() << fault;
        ++checked;
    }
    // Without this an Assets folder holding no scene file would pass, because the loop body would
    // never run.
    EXPECT_GT(checked, 0) << "no scene found";
}

// A stage whose start line binds the callers on "Bound" and lists "Woods" among its wood groups;
// "Loose" carries the same callers unbound. Each string adds children to that object.
struct Stage {
    // Pieces of JSON pasted into text(). The first three fill a "children" list and start without
    // a comma; `more` follows the last top-level object, so it has to begin with one.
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

// A loader error comes back as the only entry, so broken JSON in a case shows up as a mismatch
// with the loader's message. The scene is declared after the harness and is therefore destroyed
// before it.
std::vector<std::string> check(const Stage& stage) {
    support::Harness h;
    std::string error;
    auto scene = h.engine().sceneLoader().loadSceneText(stage.text(), "Check", "Check.json", error);
    if (!scene) return {error};
    return texts(scenecheck::checkScene(*scene, "Check.json"));
}

// Two sibling objects without a leading comma, to be placed inside a "children" list. The same
// text gives two findings under "Loose" and none under "Bound".
const std::string balloonAndWeight = R"(
    {"name": "Body", "components": [{"type": "ballonObject_Iron"}]},
    {"name": "Weight", "components": [{"type": "ironScript"}]})";

TEST(SceneCheck, NamesTheFileTheObjectAndTheCallerItMisses) {
    struct Case {
        const char* what;
        Stage stage;
        std::vector<std::string> findings;
    };
    // Each case sets only the pieces it needs, and the rest stay empty. The inactive "Off" shows
    // that objects which are switched off are checked too. In the last case one wrong operation
    // name gives two findings: the call itself is faulty, and the monster is left without any call
    // that resets it.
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
         {"Check.json: Call: StageResetCall.operation: wallMonster has no operation "
          "\"ChangeDirection\"",
          "Check.json: Monster: wallMonster is named by no StageResetCall of the start line "
          "(operation ResetPosition)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.stage), c.findings);
    }

    support::Harness h;
    std::string error;
    // Stage::text() always writes a StartLine, so the scene without one has to be spelled out
    // here.
    auto lineless = h.engine().sceneLoader().loadSceneText(
        R"({"objects": [{"name": "Needle", "components": [{"type": "NeedleObject"}]}]})", "Check",
        "Check.json", error);
    ASSERT_TRUE(lineless) << error;
    EXPECT_EQ(texts(scenecheck::checkScene(*lineless, "Check.json")),
              std::vector<std::string>{"Check.json: Needle: NeedleObject has no start line to "
                                       "reset it (the scene has no StartLine)"});
}

// The counterpart of the cases above, with the objects where a reset reaches them. The weight
// under "Loose" passes although the start line does not bind that caller, because a StageResetCall
// runs IronResetCaller on it. The call objects bear the same names as their targets, Monster and
// Loose, so a name that occurs twice is covered as well.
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

// A room 20 m long and 6 m high with the start at x 2 and the goal at x 17, both on the floor;
// `walls` adds boxes ("x1 y1 x2 y2" each, tagged wall) and `more` further objects.
struct Room {
    // Each entry needs all four numbers, lower left corner first: text() reads them with sscanf
    // and does not look at its result.
    std::vector<std::string> walls;
    std::string more = "";
    // Used for both the start pad and the character, so the two move together.
    std::string start = "[2, 0]";

    std::string text() const {
        std::string boxes;
        // Floor, ceiling, left and right wall come first and take the names Wall0 to Wall3, so a
        // case's first own wall is Wall4, the name the expected findings use.
        std::vector<std::string> all = {"-1 -1 21 0", "-1 6 21 7", "-1 0 0 6", "20 0 21 6"};
        all.insert(all.end(), walls.begin(), walls.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            float x1, y1, x2, y2;
            std::sscanf(all[i].c_str(), "%f %f %f %f", &x1, &y1, &x2, &y2);
            // Corners become a centre and a size: "9 0 10 5" gives position (9.5, 2.5) and size 1
            // by 5, which leaves 1 m below the ceiling at y 6.
            boxes += R"(, {"name": "Wall)" + std::to_string(i) + R"(", "tag": "wall",
                "position": [)" +
                     std::to_string((x1 + x2) / 2) + ", " + std::to_string((y1 + y2) / 2) +
                     R"(], "components": [{"type": "BoxCollider",
                "size": [)" +
                     std::to_string(x2 - x1) + ", " + std::to_string(y2 - y1) + "]}]}";
        }
        // With the default start the pad's trigger covers x 0.5 to 3.5 and y 0 to 3, and the
        // goal's covers x 16 to 18 and y 0 to 4. The body's circle is centred at (2, 0.8) and
        // reaches down to y 0.35, clear of the floor. The cases rely on these figures.
        return R"({"objects": [
          {"name": "Start", "position": )" +
               start + R"(, "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [3, 3], "offset": [0, 1.5]},
            {"type": "StartLine"}]},
          {"name": "Goal", "position": [17, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 4], "offset": [0, 2]},
            {"type": "Clear"}]},
          {"name": "Character", "tag": "Player", "position": )" +
               start + R"(, "children": [
            {"name": "MainBody", "tag": "mainBody", "position": [0, 0.8], "components": [
              {"type": "CircleCollider", "radius": 0.45}]}]})" +
               boxes + more + "]}";
    }
};

std::vector<std::string> check(const Room& room) {
    support::Harness h;
    std::string error;
    auto scene = h.engine().sceneLoader().loadSceneText(room.text(), "Room", "Room.json", error);
    if (!scene) return {error};
    return texts(scenecheck::checkScene(*scene, "Room.json"));
}

// The 0.45 m is the radius of MainBody in Room::text(); changing it there means changing this text
// and the gap widths in the cases.
const std::string unreachable =
    "Room.json: Goal: Clear: the goal cannot be reached from the start: no way between the walls "
    "is wide enough for the character's body (radius 0.45 m)";

// The rules beyond the reset: bindings by name, the goal in the free space, the start zone clear.
TEST(SceneCheck, FindsWhatAStageCannotBePlayedWith) {
    struct Case {
        const char* what;
        Room room;
        std::vector<std::string> findings;
    };
    // The body is 0.9 m across, so a wall up to y 5.15 leaves 0.85 m and closes the way, while one
    // up to 5 leaves 1 m. In the start zone case Balloon spans x 2.6 to 3.4 and Key 0.3 to 1.3,
    // both over the pad; Far begins at 3.5, just where the pad ends, and gives no finding.
    // "ResetGaem" has to stay misspelt, since its finding depends on no such operation existing.
    // Rocks gives two findings: its operation is unknown, and no start line binds it for the rock
    // below.
    const std::vector<Case> cases = {
        {"an open room", {}, {}},
        {"a wall from floor to ceiling", {{"9 0 10 6"}}, {unreachable}},
        {"a gap of 1 m over a wall: the 0.9 m body passes", {{"9 0 10 5"}}, {}},
        {"a gap of 0.85 m: too narrow", {{"9 0 10 5.15"}}, {unreachable}},
        {"a gap only the propeller's width would rule out is still taken as passable",
         {{"9 0 10 2.5", "9 3.5 10 6"}},
         {}},
        {"a gate's bars and a wall monster do not close the way: they move",
         {.walls = {},
          .more = R"(, {"name": "Gate", "components": [{"type": "Animator"}], "children": [
              {"name": "Bars", "tag": "wall", "position": [9.5, 3], "components": [
                {"type": "BoxCollider", "size": [1, 6]}]}]},
            {"name": "Monster", "tag": "wall", "position": [12, 3], "components": [
              {"type": "Body", "bodyType": "kinematic"}, {"type": "BoxCollider", "size": [1, 6]}]})"},
         {}},
        {"the character starts inside a wall",
         {{"1 0 3 2"}},
         {"Room.json: Character/MainBody: CircleCollider: the character starts inside a wall (at "
          "2.00, 0.80)",
          "Room.json: Wall4: BoxCollider: overlaps the start zone (Start)"}},
        {"a balloon and a key in the start zone; the floor under the pad only touches it",
         {.walls = {}, .more = R"(, {"name": "Balloon", "position": [3, 2], "components": [
              {"type": "CircleCollider", "radius": 0.4}]},
            {"name": "Key", "position": [0.8, 1], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [1, 1]}]},
            {"name": "Far", "position": [3.9, 2], "components": [
              {"type": "CircleCollider", "radius": 0.4}]})"},
         {"Room.json: Balloon: CircleCollider: overlaps the start zone (Start)",
          "Room.json: Key: BoxCollider: overlaps the start zone (Start)"}},
        {"a gate whose key the start line does not rewind",
         {.walls = {}, .more = R"(, {"name": "Gate", "position": [30, 3], "components": [
              {"type": "Animator", "controller": "Gate"}]},
            {"name": "Key", "position": [30, 30], "components": [
              {"type": "ResumeAnimation", "animator": "Gate", "floatName": "playSpeed"}]})"},
         {"Room.json: Gate: Animator is resumed by the key Key but not rewound by the start line "
          "(StartLine.animatorsToControl)"}},
        {"bindings by name that name nothing",
         {.walls = {}, .more = R"(, {"name": "Button", "components": [{"type": "UiButton",
              "targetObject": "Start", "targetComponent": "StartLine", "operation": "ResetGaem"}]},
            {"name": "Orphan", "components": [{"type": "UiButton", "operation": "ResetGame"}]},
            {"name": "Call", "components": [{"type": "StageResetCall", "startLineScriptHere":
              "Start", "target": "Goal", "targetComponent": "LionMove",
              "operation": "ResetPosition"}]},
            {"name": "Rocks", "components": [{"type": "ChildFinderForRock",
              "functionName": "Reset"}], "children": [
              {"name": "Rock", "position": [30, 30], "components": [{"type": "RockBreak"}]}]})"},
         {"Room.json: Button: UiButton.operation: StartLine has no operation \"ResetGaem\"",
          "Room.json: Orphan: UiButton.targetObject: names no object",
          "Room.json: Call: StageResetCall.targetComponent: Goal holds no LionMove",
          "Room.json: Rocks: ChildFinderForRock.functionName: RockBreak has no operation "
          "\"Reset\"",
          "Room.json: Rocks/Rock: RockBreak lies under no ChildFinderForRock that the start line "
          "binds (StartLine.childForRockScriptHere)"}},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch, and the trace says which case it
    // belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.room), c.findings);
    }
}

}  // namespace
