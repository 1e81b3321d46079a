/*
 * Reads project settings from JSON and checks the tags, layers and layer pairs that come out. One
 * test loads the settings shipped with the game; the others write their own ProjectSettings.json
 * through the read helper, which passes back the loader's result and message. A rejected file must
 * leave the caller's settings as they were.
 */
#include "platform/scene/SceneFileFixture.h"

namespace scenefiles {
namespace {

TEST(ProjectSettingsFile, TheShippedSettingsNameTheGamesTagsAndLayers) {
    Engine engine({SKYROTOR_SOURCE_ASSETS, std::filesystem::temp_directory_path()});
    std::string error;
    ASSERT_TRUE(engine.loadProjectSettings(error)) << error;
    const ProjectSettings& s = engine.projectSettings();
    for (const char* tag :
         {"mainBody",   "propeller",    "wall",         "wall2",      "iron",   "lion",    "dragon",
          "dragonHorn", "train",        "rock",         "wood",       "spike",  "ballon",  "shield",
          "boost",      "rotationBody", "ReferenceTag", "MainCamera", "Player", "Untagged"})
        EXPECT_TRUE(s.hasTag(tag)) << tag;
    // Tags are compared with their case: "wall" is listed above, "Wall" is not.
    EXPECT_FALSE(s.hasTag("Wall"));
    EXPECT_EQ(s.layerIndex("Default"), 0);
    const int rotation = s.layerIndex("rotation"), lion = s.layerIndex("lion");
    const int ui = s.layerIndex("UI");
    // These stop the test at once, because the indices are passed to layersCollide below and a
    // negative one stands for no layer.
    ASSERT_GE(rotation, 0);
    ASSERT_GE(lion, 0);
    ASSERT_GE(ui, 0);
    // The game itself switches rotation/lion off when a stage starts.
    EXPECT_TRUE(s.layersCollide(rotation, lion));
    EXPECT_FALSE(s.layersCollide(ui, 0));
    EXPECT_FALSE(s.layersCollide(0, ui));
    EXPECT_TRUE(s.layersCollide(0, 0));
}

class ProjectSettingsFiles : public SceneFiles {
protected:
    bool read(const std::string& text, ProjectSettings& out, std::string& error) {
        writeFile(assets_ / "ProjectSettings.json", text);
        return engine.sceneLoader().loadProjectSettings(assets_ / "ProjectSettings.json", out,
                                                        error);
    }
};

TEST_F(ProjectSettingsFiles, ReadsTagsLayersAndTheNonCollidingPairs) {
    ProjectSettings s;
    std::string error;
    ASSERT_TRUE(
        read(R"json({"tags": ["wall", "Untagged"], "layers": ["Default", "", "ground", "lion"],
                     "nonCollidingLayers": [["ground", "lion"], ["lion", "lion"]]})json",
             s, error))
        << error;
    // "Untagged" is not kept in the list although the file names it, while MainCamera and Player
    // are added although the file does not.
    EXPECT_EQ(s.tags, (std::vector<std::string>{"wall", "MainCamera", "Player"}));
    // A layer's index is its place in the file. The empty name at index 1 still takes up a slot,
    // so "ground" is 2 and "lion" is 3.
    EXPECT_EQ(s.layerIndex("lion"), 3);
    EXPECT_EQ(s.layers[1], "");
    // The file gives the pair as ground, lion; asking in the other order must give the same
    // answer. The next line checks a layer paired with itself.
    EXPECT_FALSE(s.layersCollide(3, 2));
    EXPECT_FALSE(s.layersCollide(3, 3));
    EXPECT_TRUE(s.layersCollide(2, 2));
    EXPECT_TRUE(s.layersCollide(0, 3));
}

TEST_F(ProjectSettingsFiles, AFaultyFileIsRejectedAndChangesNothing) {
    std::string tooMany = R"json({"layers": [)json";
    // Yields "L0" to "L32", 33 names and so one more than the limit; the comma goes before each
    // name but the first.
    for (int i = 0; i < 33; ++i) tooMany += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    tooMany += "]}";
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"{\"tags\": [\"a\",", "Assets/ProjectSettings.json: malformed JSON"},
        {"[]", "Assets/ProjectSettings.json: expected a JSON object"},
        {R"({"layerz": []})", "field \"layerz\": unknown key"},
        {R"({"tags": "wall"})", "field \"tags\": expected a list"},
        {R"({"tags": ["a", 5]})", "field \"tags[1]\": expected a string, got 5"},
        {R"({"tags": ["a", "a"]})", "field \"tags[1]\": tag \"a\" is listed twice"},
        {tooMany, "field \"layers\": 33 layers, at most 32"},
        {R"({"layers": ["Default", "Default"]})",
         "field \"layers[1]\": layer \"Default\" is named twice"},
        {R"({"nonCollidingLayers": [["Default"]]})",
         "field \"nonCollidingLayers[0]\": expected a pair of layer names"},
        {R"({"layers": ["Default"], "nonCollidingLayers": [["Default", "lava"]]})",
         "field \"nonCollidingLayers[0]\": unknown layer \"lava\""},
    };
    for (const auto& [text, fragment] : rows) {
        SCOPED_TRACE(text);
        ProjectSettings s;
        // A marker value: if the reader wrote into its output before finding the fault, "kept"
        // would be gone or have company.
        s.tags = {"kept"};
        std::string error;
        EXPECT_FALSE(read(text, s, error));
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
        EXPECT_EQ(s.tags, std::vector<std::string>{"kept"});
    }
    ProjectSettings s;
    std::string error;
    EXPECT_FALSE(engine.sceneLoader().loadProjectSettings(assets_ / "Missing.json", s, error));
    EXPECT_EQ(error, "Assets/Missing.json: cannot be read: No such file or directory");
}

}  // namespace
}  // namespace scenefiles
