/*
 * Feeds the scene loader text that is too deep, too large, out of range or badly named, and checks
 * how the refusal is worded and how long it may get. Tables of Hostile rows pair an input with the
 * start of its expected message, and a loop puts each row through the fixture's loadError. Later
 * tests call the engine's scene loader directly for templates, project settings and scene names.
 * The last test leaves the loader out and measures previewJson alone.
 */
#include <nlohmann/json.hpp>

#include "platform/scene/JsonText.h"
#include "platform/scene/SceneFileFixture.h"

namespace scenefiles {
namespace {

// The brackets balance, so depth is the one thing wrong with the text: depth 3 gives [[[]]].
std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each round opens an object and its children list, so one level of children costs two levels of
// JSON nesting.
std::string nestedChildren(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (std::size_t i = 0; i < depth; ++i) text += "]}";
    return text;
}

std::string repeat(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// No control character of either kind (C0 with DEL, or U+0080 to U+009F written in UTF-8).
bool isOnePlainLine(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; bytes from 0x80 up would then be negative and pass for control
        // characters below 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return false;
        // U+009B is the bytes C2 9B and is refused, while U+00A0 is C2 A0 and passes, as does é,
        // which starts with C3. The size check keeps the look-ahead inside the text when C2 is the
        // last byte.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

struct Hostile {
    const char* what;
    std::string text;
    // Holds just the start of the error, so a row can stop where cut text or the parser's own
    // wording begins.
    std::string message;
};

// What a broken tool or a hostile download hands the loader: each is refused with a short message
// naming the file and what was wrong, never a crash or the library's own exception.
TEST_F(SceneFiles, HostileSceneTextIsRefusedWithAShortMessage) {
    const std::string file = "Assets/Scenes/Test.json: ";
    // The padded row holds maxBytes spaces plus the JSON around them, so it is over the limit
    // whatever that limit is. The € and é rows repeat characters of three and two bytes, so that a
    // cut made at a byte count could land inside one.
    const Hostile rows[] = {
        {"105,000 nested arrays", R"({"objects": )" + nestedArrays(105000) + "}",
         file + "nested more than 128 levels deep (at objects[0][0]"},
        {"20,000 nested children", R"({"objects": [)" + nestedChildren(20000) + "]}",
         file + "nested more than 128 levels deep (at objects[0].children[0].children[0]"},
        {"a number past double", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})",
         file + "field \"objects[0].position[0]\": number overflow parsing '1e400'"},
        {"a number past double, short", "4e800", file + "number overflow parsing '4e800'"},
        {"a number past float", R"({"objects": [{"name": "A", "rotation": 1e300}]})",
         file + "object \"A\", field \"rotation\": expected a number in float range, got 1e+300"},
        {"larger than a data file may be",
         R"({"objects": [], "pad": ")" + std::string(JsonLimits{}.maxBytes, ' ') + "\"}",
         file + "larger than 8 MiB"},
        {"a huge value in a message", R"({"objects": ")" + std::string(1 << 20, 'x') + "\"}",
         file + "field \"objects\": expected a list of objects, got \"xxxxxxxx"},
        {"a long value cut inside a character", R"({"objects": ")" + repeat("€", 100) + "\"}",
         file + "field \"objects\": expected a list of objects, got \"€€€"},
        {"a long key cut inside a character", R"({"objects": {")" + repeat("é", 100) + "\": 1}}",
         file + "field \"objects\": expected a list of objects, got {\"éé"},
        {"a huge token in a syntax error",
         R"({"objects": [")" + std::string(1 << 20, 'x') + "\n\"]}",
         file + "malformed JSON: parse error at line 2, column 0"},
    };
    for (const Hostile& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string error = loadError(row.text);
        // On failure at most 400 characters are printed; an error that wrongly carried a whole
        // input would otherwise flood the log with a megabyte.
        EXPECT_TRUE(error.starts_with(row.message)) << error.substr(0, 400);
        EXPECT_LT(error.size(), 300u) << error.substr(0, 400);
        // Cut text stays whole characters: the library refuses to write anything else.
        EXPECT_NO_THROW(nlohmann::json(error).dump()) << error.substr(0, 400);
    }
    // Deep but within the limit still loads.
    EXPECT_TRUE(load(R"({"objects": [)" + nestedChildren(60) + "]}"));
}

// Names and keys are quoted the way values are: cut short, and with control characters escaped
// so that a message is one line that no terminal takes for a command.
TEST_F(SceneFiles, NamesAndKeysInMessagesAreCutAndEscaped) {
    const std::string file = "Assets/Scenes/Test.json: ";
    const std::string huge(1 << 20, 'n');
    // A name too long to show becomes 60 characters, three dots and two quotes, 65 in all.
    const std::string shown = "\"" + std::string(60, 'n') + "...\"";
    const Hostile rows[] = {
        {"a key holding a line break and a colour",
         R"({"objects": [{"name": "A", "bad\n\u001b[31mkey": 1}]})",
         file + R"(object "A", field "bad\n\x1b[31mkey": unknown key)"},
        {"a megabyte key", R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})",
         file + "object \"A\", field " + shown + ": unknown key"},
        {"an object named with a line break", R"({"objects": [{"name": "A\nB", "rotation": "x"}]})",
         file + R"(object "A\nB", field "rotation": expected a number)"},
        {"two objects with a megabyte name",
         R"({"objects": [{"name": ")" + huge + R"("}, {"name": ")" + huge + R"("}]})",
         file + "object " + shown + ", field \"name\": a second object named " + shown +
             " at the top level"},
        {"a megabyte template name", R"({"objects": [{"template": ")" + huge + R"("}]})",
         file + "object " + shown + ", field \"template\": no template " + shown +
             " (Assets/Templates/nnnn"},
        {"an escape for a tag", R"({"objects": [{"name": "A", "tag": "\u001b[2J"}]})",
         file + R"(object "A", field "tag": unknown tag "\x1b[2J")"},
        {"a value holding a terminal's CSI and a DEL",
         R"({"objects": [{"name": "A", "rotation": "\u009b2J\u007f"}]})",
         file + R"(object "A", field "rotation": expected a number, got "\u009b2J\x7f")"},
    };
    for (const Hostile& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string error = loadError(row.text);
        EXPECT_TRUE(error.starts_with(row.message)) << error.substr(0, 400);
        // The bound is wider than the 300 of the test above, since one message may quote two cut
        // names, 130 characters together.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_TRUE(isOnePlainLine(error)) << error.substr(0, 400);
    }
    std::string error;
    // The name has no slash or dots, so it passes as a name and fails later, at its file. The path
    // in that message has to be cut as well.
    EXPECT_FALSE(engine.sceneLoader().loadScene(huge, error));
    EXPECT_TRUE(error.starts_with("Assets/Scenes/nnnn")) << error.substr(0, 400);
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
}

// 1e400 does not fit a double, so it fails while the text is parsed and is reported by its index
// path, with no object named. A number such as 1e300 parses, and is refused later with the
// object's name.
TEST_F(SceneFiles, TemplatesAndProjectSettingsNameTheFieldOfANumberOutOfRange) {
    writeTemplate("Far", R"({"name": "Far", "position": [0, 1e400]})");
    // instantiate places its copy into a scene, so one must be set first.
    engine.setScene(std::make_unique<Scene>(engine, "Live"));
    std::string error;
    EXPECT_FALSE(engine.sceneLoader().instantiate(*engine.scene(), "Far", {}, error));
    EXPECT_EQ(error,
              "Assets/Templates/Far.json: field \"position[1]\": number overflow parsing "
              "'1e400': outside the range a number can hold");

    writeFile(assets_ / "ProjectSettings.json", R"({"tags": ["a"], "layers": [4e800]})");
    ProjectSettings settings;
    EXPECT_FALSE(engine.sceneLoader().loadProjectSettings(assets_ / "ProjectSettings.json",
                                                          settings, error));
    // The same error string was filled by the template failure above; comparing the whole text
    // shows it is replaced, not added to.
    EXPECT_EQ(error,
              "Assets/ProjectSettings.json: field \"layers[0]\": number overflow parsing "
              "'4e800': outside the range a number can hold");
}

TEST_F(SceneFiles, SceneNamesAreNamesAndAFileElsewhereIsLoadedByPath) {
    writeScene("Near", R"({"objects": [{"name": "A"}]})");
    // This file exists, so the absolute path among the names below is refused by the rule for
    // names and not for want of a file.
    writeFile(root_ / "Elsewhere.json", R"({"objects": [{"name": "B"}]})");
    const std::string names[] = {"../Elsewhere", "Sub/../../Elsewhere",
                                 (root_ / "Elsewhere").string(), "a\\b", ""};
    for (const std::string& name : names) {
        std::string error;
        EXPECT_FALSE(engine.sceneLoader().loadScene(name, error)) << name;
        EXPECT_EQ(error, "scene name \"" + name +
                             "\" is not a name: it must be non-empty, without \"/\", \"\\\" or "
                             "\"..\"");
    }
    std::string error;
    EXPECT_TRUE(engine.sceneLoader().loadScene("Near", error)) << error;
    // The path form skips the rule for names, and the scene takes its name from the file without
    // its extension.
    auto scene = engine.sceneLoader().loadSceneFile(root_ / "Elsewhere.json", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->name(), "Elsewhere");
    EXPECT_FALSE(engine.sceneLoader().loadSceneFile(root_, error));
    EXPECT_EQ(error, root_.string() +
                         ": no such scene file (or it cannot be read): a directory, "
                         "not a file");
}

TEST(JsonText, APreviewCostsOnlyWhatItShows) {
    nlohmann::json deep = nlohmann::json::array();
    // Moving the value into its new parent keeps each round cheap; copying would duplicate the
    // whole chain every time.
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    // Both the deep array and the megabyte string are cut to exactly 40 characters.
    EXPECT_EQ(previewJson(deep).size(), 40u);
    EXPECT_EQ(previewJson(nlohmann::json(std::string(1 << 20, 'a'))).size(), 40u);
    // At 22 characters this value is under the cut, so it appears whole, without spaces or dots.
    EXPECT_EQ(previewJson(nlohmann::json::parse(R"({"a": [1, 2.5, "x", null]})")),
              R"({"a":[1,2.5,"x",null]})");
}

}  // namespace
}  // namespace scenefiles
