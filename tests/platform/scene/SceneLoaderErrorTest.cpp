/*
 * Checks that a mistake in a scene or template stops the load with a single one-line message that
 * names file, object, component and field. badScenes is a table of faulty scenes with the message
 * parts expected; rows that leave their text empty take a Gadget field from gadgetFields, which
 * withGadgetFields wraps in a complete scene. The fixture's constructor writes the templates those
 * rows place, sound and faulty ones alike. One test walks the table, and two more compare whole
 * messages, for a scene and for copies made by code.
 */
#include "platform/scene/SceneFileFixture.h"

namespace scenefiles {
namespace {

// A row of the table. The name in what appears in the trace of a failure and, for rows with an
// empty text, is also the key into gadgetFields.
struct BadScene {
    const char* what;
    const char* text;
    // Each of these must occur somewhere in the message; their order is not checked.
    std::vector<const char*> fragments;
};

// One object "A" holding one Gadget with the given fields, beside "B" with two Gadgets and "M"
// with a Marker.
std::string withGadgetFields(const std::string& fields) {
    // The fields are put straight after the comma that follows the type, so they must not be
    // empty, or the JSON would be malformed. The other objects are there for references: "B" with
    // two Gadgets makes a reference ambiguous, and "M" with only a Marker has no Gadget to offer.
    return R"json({"objects": [{"name": "A", "components": [{"type": "Gadget", )json" + fields +
           R"json(}]}, {"name": "B", "components": [{"type": "Gadget"}, {"type": "Gadget"}]},
           {"name": "M", "components": [{"type": "Marker"}]}]})json";
}

// An entry without a usable name is shown by its position counted from 1: the 3 in the first row
// of that kind is "#1", and the nameless child of "A" is "A/#1". Lists inside a field count from
// 0, so components[0] is the first component and speeds[1] the second number. A placement without
// a name takes the name of its template, which is why placing "Lion" beside an object called
// "Lion" is a duplicate.
const std::vector<BadScene>& badScenes() {
    // In the override rows, "object" is a path inside the copy: "Body" in the copy named "Copy" is
    // reported as "Copy/Body", and leaving it out means the root of the copy. A reference set by
    // an override is looked up in the scene instead. The target "Body" therefore finds nothing,
    // although "Copy/Body" exists. References written in a template are the opposite case and stay
    // within the copy, so "Leaky" cannot reach "Scenery" even though the scene has an object of
    // that name.
    static const std::vector<BadScene> rows = {
        {"syntax",
         R"json({"objects": [{"name": "A",}]})json",
         {"Assets/Scenes/Test.json: malformed JSON: ", "line 1"}},
        {"not an object", "[]", {"Test.json: a scene file holds a JSON object"}},
        {"no objects", "{}", {"Test.json: field \"objects\": missing"}},
        {"unknown top key",
         R"json({"objects": [], "camera": 1})json",
         {"Test.json: field \"camera\": unknown key"}},
        {"entry not an object",
         R"json({"objects": [3]})json",
         {"object \"#1\": expected an object entry, got 3"}},
        {"missing name",
         R"json({"objects": [{"name": "A", "children": [{"tag": "wall"}]}]})json",
         {"object \"A/#1\", field \"name\": missing"}},
        {"name with a slash",
         R"json({"objects": [{"name": "A/B"}]})json",
         {"field \"name\": a name must be non-empty"}},
        {"duplicate sibling",
         R"json({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})json",
         {"object \"A/B\", field \"name\": a second object named \"B\" under \"A\""}},
        {"duplicate top level",
         R"json({"objects": [{"name": "A"}, {"name": "A"}]})json",
         {"object \"A\", field \"name\": a second object named \"A\" at the top level"}},
        {"duplicate by placement",
         R"json({"objects": [{"name": "Lion"}, {"template": "Lion"}]})json",
         {"object \"Lion\", field \"name\": a second object named \"Lion\" at the top level"}},
        {"unknown key",
         R"json({"objects": [{"name": "A", "postion": [1, 2]}]})json",
         {"object \"A\", field \"postion\": unknown key"}},
        {"unknown tag",
         R"json({"objects": [{"name": "A", "tag": "wal"}]})json",
         {"object \"A\", field \"tag\": unknown tag \"wal\""}},
        {"unknown layer",
         R"json({"objects": [{"name": "A", "layer": "grund"}]})json",
         {"object \"A\", field \"layer\": unknown layer \"grund\""}},
        {"short position",
         R"json({"objects": [{"name": "A", "position": [1]}]})json",
         {"object \"A\", field \"position\": expected [x, y] or [x, y, z], got [1]"}},
        {"rotation as text",
         R"json({"objects": [{"name": "A", "rotation": "90"}]})json",
         {"field \"rotation\": expected a number, got \"90\""}},
        {"active as number",
         R"json({"objects": [{"name": "A", "active": 0}]})json",
         {"field \"active\": expected true or false, got 0"}},
        {"unknown component type",
         R"json({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})json",
         {"object \"A\", component \"Nope\": no component type of this name is registered"}},
        {"component without type",
         R"json({"objects": [{"name": "A", "components": [{"speed": 1}]}]})json",
         {"object \"A\", field \"components[0]\": missing \"type\""}},
        {"enabled as text",
         R"json({"objects": [{"name": "A",
           "components": [{"type": "Gadget", "enabled": "no"}]}]})json",
         {"component \"Gadget\", field \"enabled\": expected true or false"}},
        {"unknown field", "", {"component \"Gadget\", field \"speeed\": Gadget has no field"}},
        {"float from text", "", {"field \"speed\": expected a number, got \"fast\""}},
        {"int from fraction", "", {"field \"count\": expected a whole number, got 2.5"}},
        {"int out of range", "", {"field \"count\": expected a whole number in int range"}},
        {"bool from number", "", {"field \"on\": expected true or false, got 1"}},
        {"string from number", "", {"field \"label\": expected a string, got 5"}},
        {"vec2 of three", "", {"field \"aim\": expected [x, y], got [1,2,3]"}},
        {"vec3 of text", "", {"field \"spot\": expected [x, y] or [x, y, z], got [\"1\",2]"}},
        {"colour short hex",
         "",
         {"field \"tint\": expected [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\""}},
        {"colour bad digit", "", {"field \"tint\": expected"}},
        {"colour over 1", "", {"field \"tint\": colour channel 2 outside 0..1"}},
        {"list from number", "", {"field \"speeds\": expected a list, got 3"}},
        {"list element", "", {"field \"speeds[1]\": expected a number, got \"x\""}},
        {"reference from number", "", {"field \"target\": expected an object path or null, got 4"}},
        {"malformed path", "", {"field \"target\": malformed object path \"A//B\""}},
        {"root mark outside a template", "", {"field \"target\": malformed object path \".\""}},
        {"object reference to nothing",
         "",
         {"object \"A\", component \"Gadget\", field \"target\": no object at \"Nowhere\""}},
        {"component reference to nothing", "", {"field \"partner\": no object at \"A/Nowhere\""}},
        {"component reference to the wrong type", "", {"field \"partner\": \"M\" holds no Gadget"}},
        {"ambiguous component reference",
         "",
         {"field \"partner\": \"B\" holds 2 components of type Gadget; the reference is "
          "ambiguous"}},
        {"list of references", "", {"field \"crew[1]\": \"M\" holds no Gadget"}},
        {"missing template",
         R"json({"objects": [{"template": "Ghost", "name": "Copy"}]})json",
         {"object \"Copy\", field \"template\": no template \"Ghost\" "
          "(Assets/Templates/Ghost.json does not exist)"}},
        {"template name escaping",
         R"json({"objects": [{"template": "../Scenes/Test"}]})json",
         {"field \"template\": malformed template name"}},
        {"template placing itself",
         R"json({"objects": [{"template": "Loop"}]})json",
         {"Assets/Templates/Loop.json: object \"Inner\", field \"template\": template \"Loop\" "
          "would place itself (Loop -> Loop) (placed at \"Loop\" in Assets/Scenes/Test.json)"}},
        {"templates placing each other",
         R"json({"objects": [{"template": "PingA"}]})json",
         {"Assets/Templates/PingB.json: object \"Back\", field \"template\": template \"PingA\" "
          "would place itself (PingA -> PingB -> PingA)"}},
        {"faulty template",
         R"json({"objects": [{"template": "Broken", "name": "B"}]})json",
         {"Assets/Templates/Broken.json: object \"Body\", component \"Gadget\", field \"speed\": "
          "expected a number, got \"fast\" (placed at \"B\" in Assets/Scenes/Test.json)"}},
        {"malformed template",
         R"json({"objects": [{"template": "Garbled"}]})json",
         {"Assets/Templates/Garbled.json: malformed JSON"}},
        {"template reaching outside",
         R"json({"objects": [{"name": "Scenery"},
           {"template": "Leaky", "name": "L"}]})json",
         {"Assets/Templates/Leaky.json: object \"Body\", component \"Gadget\", field \"target\": "
          "no object at \"Scenery\" in the template's copy (placed at \"L\" in "
          "Assets/Scenes/Test.json)"}},
        {"placement with children",
         R"json({"objects": [{"template": "Lion", "children": []}]})json",
         {"object \"Lion\", field \"children\": a template placement takes no components"}},
        {"override of a missing object",
         R"json({"objects": [{"template": "Lion", "name": "Copy",
           "overrides": [{"object": "Nope", "component": "Gadget"}]}]})json",
         {"object \"Copy\", field \"overrides[0].object\": no object \"Nope\" in the copy of "
          "template \"Lion\""}},
        {"override of a missing component",
         R"json({"objects": [{"template": "Lion", "name": "Copy",
           "overrides": [{"object": "Body/Eye", "component": "Marker", "fields": {}}]}]})json",
         {"object \"Copy/Body/Eye\", component \"Marker\": the copy of template \"Lion\" has no "
          "such component"}},
        {"override of one of two",
         R"json({"objects": [{"template": "Twin",
           "overrides": [{"component": "Gadget", "fields": {"speed": 1}}]}]})json",
         {"object \"Twin\", component \"Gadget\": the object holds 2 of them"}},
        {"override with a bad value",
         R"json({"objects": [{"template": "Lion", "name": "Copy",
           "overrides": [{"object": "Body", "component": "Gadget",
                          "fields": {"speed": "fast"}}]}]})json",
         {"object \"Copy/Body\", component \"Gadget\", field \"speed\": expected a number, got "
          "\"fast\""}},
        {"override with an unknown field",
         R"json({"objects": [{"template": "Lion", "name": "Copy",
           "overrides": [{"object": "Body", "component": "Gadget",
                          "fields": {"sped": 1}}]}]})json",
         {"object \"Copy/Body\", component \"Gadget\", field \"sped\": Gadget has no field"}},
        {"override reference to nothing",
         R"json({"objects": [{"template": "Lion", "name": "Copy",
           "overrides": [{"object": "Body", "component": "Gadget",
                          "fields": {"target": "Body"}}]}]})json",
         {"object \"Copy/Body\", component \"Gadget\", field \"target\": no object at \"Body\""}},
        {"override fields without component",
         R"json({"objects": [{"template": "Lion",
           "overrides": [{"object": "Body", "fields": {"speed": 1}}]}]})json",
         {"object \"Lion\", field \"overrides[0].fields\": needs \"component\""}},
    };
    return rows;
}

// The rows with an empty text set Gadget fields on "A".
const std::map<std::string, std::string>& gadgetFields() {
    // The keys repeat the names in badScenes exactly, since the lookup goes by name and throws
    // when there is no match. Some values sit just past a rule: 3000000000 is above the largest
    // 32-bit int, 2147483647, and "#12345" is one digit short. In "crew" the first path is good,
    // as "A" holds one Gadget, so the fault is reported at crew[1]. For the tint [2, 0, 0] the
    // message says "channel 2", where 2 is the value found and not the position of the channel.
    static const std::map<std::string, std::string> fields = {
        {"unknown field", R"("speeed": 1)"},
        {"float from text", R"("speed": "fast")"},
        {"int from fraction", R"("count": 2.5)"},
        {"int out of range", R"("count": 3000000000)"},
        {"bool from number", R"("on": 1)"},
        {"string from number", R"("label": 5)"},
        {"vec2 of three", R"("aim": [1, 2, 3])"},
        {"vec3 of text", R"("spot": ["1", 2])"},
        {"colour short hex", R"("tint": "#12345")"},
        {"colour bad digit", R"("tint": "#12345G")"},
        {"colour over 1", R"("tint": [2, 0, 0])"},
        {"list from number", R"("speeds": 3)"},
        {"list element", R"("speeds": [1, "x"])"},
        {"reference from number", R"("target": 4)"},
        {"malformed path", R"("target": "A//B")"},
        {"root mark outside a template", R"("target": ".")"},
        {"object reference to nothing", R"("target": "Nowhere")"},
        {"component reference to nothing", R"("partner": "A/Nowhere")"},
        {"component reference to the wrong type", R"("partner": "M")"},
        {"ambiguous component reference", R"("partner": "B")"},
        {"list of references", R"("crew": ["A", "M"])"},
    };
    return fields;
}

class SceneFileErrors : public SceneFiles {
protected:
    SceneFileErrors() {
        // The sound template for the override rows. The root and "Body" each hold one Gadget,
        // while "Eye" holds no component, so asking for a Marker on "Body/Eye" fails on the
        // component and not on the path.
        writeTemplate("Lion", R"json({"name": "Lion", "components": [{"type": "Gadget"}],
          "children": [{"name": "Body", "components": [{"type": "Gadget"}],
                        "children": [{"name": "Eye"}]}]})json");
        // The shortest cycle: the child "Inner" places the template it belongs to, which gives the
        // chain Loop -> Loop.
        writeTemplate(
            "Loop",
            R"json({"name": "Loop", "children": [{"template": "Loop", "name": "Inner"}]})json");
        writeTemplate(
            "PingA",
            R"json({"name": "PingA", "children": [{"template": "PingB", "name": "There"}]})json");
        // Closes the cycle that "PingA" opens. Starting from PingA, the repeat is met here at
        // "Back", so the message names PingB.json and the chain PingA -> PingB -> PingA.
        writeTemplate(
            "PingB",
            R"json({"name": "PingB", "children": [{"template": "PingA", "name": "Back"}]})json");
        // The fault lies in the template, so the message names the template's file and the path
        // inside it, then adds where the scene placed it.
        writeTemplate("Broken", R"json({"name": "Broken", "children": [
          {"name": "Body", "components": [{"type": "Gadget", "speed": "fast"}]}]})json");
        // The text stops in the middle of the object, so it fails as JSON before anything in it is
        // read.
        writeTemplate("Garbled", R"json({"name": "Garbled", )json");
        writeTemplate("Leaky", R"json({"name": "Leaky", "children": [
          {"name": "Body", "components": [{"type": "Gadget", "target": "Scenery"}]}]})json");
        // With two Gadgets on one object, an override that gives only the component type cannot
        // say which one it means, and is refused.
        writeTemplate(
            "Twin",
            R"json({"name": "Twin", "components": [{"type": "Gadget"}, {"type": "Gadget"}]})json");
    }
};

TEST_F(SceneFileErrors, EachMistakeStopsTheLoadWithOneMessageSayingWhere) {
    for (const BadScene& row : badScenes()) {
        SCOPED_TRACE(row.what);
        std::string text = row.text;
        // at throws when a row with an empty text has no entry in gadgetFields, so a misspelt name
        // fails the test instead of passing unnoticed.
        if (text.empty()) text = withGadgetFields(gadgetFields().at(row.what));
        std::string error = loadError(text);
        // Holds for faults in templates too: messages start with the file the mistake is in, given
        // from Assets onwards and not as a full path.
        EXPECT_TRUE(error.starts_with("Assets/")) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const char* fragment : row.fragments)
            EXPECT_NE(error.find(fragment), std::string::npos)
                << "message: " << error << "\nwanted: " << fragment;
    }
    // Summed over the whole table, no onCreate has run. That includes rows whose fault is a
    // reference, where the object and its fields are otherwise well formed, so a load must find
    // such faults before it brings components to life.
    EXPECT_EQ(Gadget::created + Marker::created, 0);
}

// The table looks only for parts of a message; this compares one from start to end and so also
// fixes the order of its parts and the absence of anything after them.
TEST_F(SceneFileErrors, TheMessageNamesFileObjectComponentAndField) {
    EXPECT_EQ(loadError(R"json({"objects": [{"name": "Character", "children": [
        {"name": "MainBody", "components": [{"type": "Gadget", "speed": "fast"}]}]}]})json"),
              "Assets/Scenes/Test.json: object \"Character/MainBody\", component \"Gadget\", "
              "field \"speed\": expected a number, got \"fast\"");
}

TEST_F(SceneFileErrors, ACopyMadeByCodeReportsTheTemplatesMistake) {
    // instantiate copies into an existing scene, so one has to be in place first.
    engine.setScene(std::make_unique<Scene>(engine, "Live"));
    std::string error;
    EXPECT_FALSE(engine.sceneLoader().instantiate(*engine.scene(), "Loop", {}, error));
    // No "(placed at ...)" follows here, unlike in the table: the copy is asked for by code, and
    // there is no scene file to name.
    EXPECT_EQ(error,
              "Assets/Templates/Loop.json: object \"Inner\", field \"template\": template \"Loop\" "
              "would place itself (Loop -> Loop)");
    EXPECT_FALSE(engine.sceneLoader().instantiate(*engine.scene(), "Broken", {}, error));
    EXPECT_EQ(error,
              "Assets/Templates/Broken.json: object \"Body\", component \"Gadget\", field "
              "\"speed\": expected a number, got \"fast\"");
    // Neither failed copy may leave a half-built object behind in the live scene.
    EXPECT_TRUE(engine.scene()->roots().empty());
}

}  // namespace
}  // namespace scenefiles
