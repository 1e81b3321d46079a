/*
 * Checks how scene and template text turns into objects, and when those objects come alive. A load
 * builds a scene apart from the engine; hooks run once setScene makes it live, or at once for a
 * template copied into a live scene by engine.instantiate. The static counters in Gadget and
 * Marker are the evidence for this, and the tests expect them to start at zero. The remaining
 * tests cover how paths resolve inside copies, what a failed load leaves behind, and which files
 * are kept for a later load.
 */
#include "platform/scene/SceneFileFixture.h"

namespace scenefiles {
namespace {

// The template most tests place: internal references of every shape, a root pose of its own.
const char* lionTemplate = R"json({
  "name": "Lion", "tag": "lion", "layer": "lion", "position": [9, 9], "rotation": 30,
  "components": [{"type": "Gadget", "partner": "Body", "target": ".", "speed": 1}],
  "children": [
    {"name": "Body", "position": [0, 1], "rotation": 10,
     "components": [{"type": "Gadget", "target": "./Body/Eye", "crew": [".", "Body"], "speed": 2},
                    {"type": "Marker", "owner": "."}],
     "children": [{"name": "Eye"}]}
  ]})json";

TEST_F(SceneFiles, ReadsEveryFieldKindAndKeepsDefaultsOfUnsetFields) {
    // The first gadget sets its fields in one spelling. The second uses the other accepted ones,
    // such as 3.0 for a whole number and a list for a colour, and leaves the rest out.
    auto scene = load(R"json({"objects": [
      {"name": "Thing", "components": [
        {"type": "Gadget", "on": true, "count": -7, "speed": 2.5, "label": "hi", "aim": [1, 2],
         "spot": [3, 4], "tint": "#FF800040", "speeds": [1, 2.5, -3], "crew": []},
        {"type": "Gadget", "count": 3.0, "spot": [1, 2, 3], "tint": [0.5, 0.25, 1]}
      ]}]})json");
    ASSERT_TRUE(scene);
    auto gadgets = scene->findPath("Thing")->getComponents<Gadget>();
    ASSERT_EQ(gadgets.size(), 2u);
    const Gadget& a = *gadgets[0];
    EXPECT_TRUE(a.on);
    EXPECT_EQ(a.count, -7);
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    EXPECT_EQ(a.label, "hi");
    EXPECT_EQ(a.aim, Vec2(1, 2));
    // A position of two numbers gets z 0.
    EXPECT_EQ(a.spot, Vec3(3, 4, 0));
    // The text is read as red, green, blue, alpha: FF is 255/255, 80 is 128/255, 00 is 0 and 40 is
    // 64/255.
    EXPECT_EQ(a.tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(a.speeds, (std::vector<float>{1.0f, 2.5f, -3.0f}));
    EXPECT_TRUE(a.crew.empty());
    const Gadget& b = *gadgets[1];
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.spot, Vec3(1, 2, 3));
    // A list of three numbers leaves alpha at 1.
    EXPECT_EQ(b.tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // The unset fields show 9, "none" and off, not the 2.5, "hi" and on of the gadget before it,
    // so nothing carries over between entries.
    EXPECT_FLOAT_EQ(b.speed, 9.0f);
    EXPECT_EQ(b.label, "none");
    EXPECT_FALSE(b.on);
}

// Hidden is inactive and holds Deep, while Root's own gadget is merely disabled. The two cases
// differ: a disabled component is still created, but nothing under an inactive object is until
// that object is activated.
TEST_F(SceneFiles, BuildsTheTreeWithPosesAndWaitsForSetSceneBeforeAnyHook) {
    auto scene = load(R"json({"objects": [
      {"name": "Root", "tag": "wall", "layer": "ground", "position": [1, 2], "rotation": 90,
       "scale": [2, 3], "components": [{"type": "Gadget", "enabled": false}],
       "children": [
         {"name": "Hidden", "active": false, "position": [0, 1, 5],
          "components": [{"type": "Gadget"}],
          "children": [{"name": "Deep", "components": [{"type": "Marker"}]}]},
         {"name": "Shown", "components": [{"type": "Marker"}]}]},
      {"name": "Second"}]})json");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->roots().size(), 2u);
    SceneObject* root = scene->findPath("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "wall");
    // The file gives a layer by name and the object stores its index; "ground" is at 2 in the
    // fixture's settings.
    EXPECT_EQ(root->layer(), 2);
    EXPECT_EQ(root->localPosition(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(root->localRotation(), 90.0f);
    // A scale of two numbers gets z 1, where a position gets 0, so that depth is not flattened.
    EXPECT_EQ(root->localScale(), Vec3(2, 3, 1));
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->name(), "Hidden");
    EXPECT_EQ(root->children()[1]->name(), "Shown");
    EXPECT_EQ(scene->findPath("Second")->tag(), "Untagged");
    EXPECT_FALSE(scene->findPath("Root/Hidden")->activeSelf());
    // Deep is off because of its parent, while its own flag, checked next, stays on. That is why
    // activating Hidden alone is enough further down.
    EXPECT_FALSE(scene->findPath("Root/Hidden/Deep")->activeInHierarchy());
    EXPECT_TRUE(scene->findPath("Root/Hidden/Deep")->activeSelf());
    EXPECT_EQ(scene->findPath("Root/Hidden")->localPosition().z, 5.0f);
    EXPECT_FALSE(only<Gadget>(root).enabled());
    EXPECT_FALSE(scene->isLive());
    // Both counters are still zero although the whole tree is built, so loading by itself runs no
    // create hook.
    EXPECT_EQ(Gadget::created + Marker::created, 0);

    engine.setScene(std::move(scene));
    // The disabled gadget is created but not enabled; the inactive branch waits entirely.
    EXPECT_EQ(Gadget::created, 1);
    EXPECT_EQ(Gadget::enabledCount, 0);
    EXPECT_EQ(Marker::created, 1);
    // This releases Hidden's gadget and Deep's marker, taking each counter from 1 to 2.
    engine.scene()->findPath("Root/Hidden")->setActive(true);
    EXPECT_EQ(Gadget::created, 2);
    EXPECT_EQ(Marker::created, 2);
}

TEST_F(SceneFiles, ResolvesReferencesToObjectsAndToTheOneAcceptedComponent) {
    // A points at B and C, which come later in the file, so references can be resolved only once
    // the objects they name exist. C is inactive and must still be found.
    auto scene = load(R"json({"objects": [
      {"name": "A", "components": [
        {"type": "Gadget", "target": "B/C", "partner": "B", "crew": ["B", "B/C", "A"]}]},
      {"name": "B", "components": [{"type": "Marker", "owner": "A"},
                                   {"type": "Gadget", "target": null, "partner": null}],
       "children": [{"name": "C", "active": false, "components": [{"type": "Gadget"}]}]}]})json");
    ASSERT_TRUE(scene);
    SceneObject* a = scene->findPath("A");
    SceneObject* b = scene->findPath("B");
    SceneObject* c = scene->findPath("B/C");
    const Gadget& ga = only<Gadget>(a);
    EXPECT_EQ(ga.target.get(), c);
    // B carries a Marker and a Gadget, and the path names just the object. The field's type picks
    // the Gadget.
    EXPECT_EQ(ga.partner.get(), &only<Gadget>(b));
    ASSERT_EQ(ga.crew.size(), 3u);
    EXPECT_EQ(ga.crew[0].get(), &only<Gadget>(b));
    EXPECT_EQ(ga.crew[1].get(), &only<Gadget>(c));
    // A component may refer to itself through its own object's path.
    EXPECT_EQ(ga.crew[2].get(), &ga);
    EXPECT_EQ(only<Marker>(b).owner.get(), &ga);
    // An explicit null is accepted and leaves the reference empty.
    EXPECT_FALSE(only<Gadget>(b).target);
}

TEST_F(SceneFiles, PlacedCopiesPointIntoThemselvesAndTakeTheirOverrides) {
    writeTemplate("Lion", lionTemplate);
    // Two frames of reference meet here. Inside the template "." and "Body" are counted from the
    // copy's root, while a field set by an override in the scene, such as Leo's target "Keeper",
    // is a path from the scene. The override's "object" is counted from the copy.
    auto scene = load(R"json({"objects": [
      {"name": "Keeper",
       "components": [{"type": "Gadget", "crew": ["Pride/Lion", "Pride/Leo/Body"]}]},
      {"name": "Pride", "children": [
        {"template": "Lion"},
        {"template": "Lion", "name": "Leo", "position": [5, 0], "rotation": 45, "overrides": [
          {"object": "Body", "component": "Gadget", "fields": {"speed": 7, "target": "Keeper"}},
          {"component": "Gadget", "enabled": false},
          {"object": "Body/Eye", "active": false, "tag": "wall"}]}]}]})json");
    ASSERT_TRUE(scene);
    // The same checks run on both copies; if either pointed into the other or into a shared
    // original, an address comparison would fail.
    for (const char* name : {"Pride/Lion", "Pride/Leo"}) {
        SCOPED_TRACE(name);
        SceneObject* copy = scene->findPath(name);
        SceneObject* body = copy->findChild("Body");
        const Gadget& top = only<Gadget>(copy);
        const Gadget& inner = only<Gadget>(body);
        EXPECT_EQ(copy->tag(), "lion");
        EXPECT_EQ(copy->layer(), 5);
        EXPECT_EQ(top.partner.get(), &inner);
        EXPECT_EQ(top.target.get(), copy);
        ASSERT_EQ(inner.crew.size(), 2u);
        EXPECT_EQ(inner.crew[0].get(), &top);
        EXPECT_EQ(inner.crew[1].get(), &inner);
        EXPECT_EQ(only<Marker>(body).owner.get(), &top);
        // Leo's rotation of 45 replaces the root's alone; Body keeps its local 10.
        EXPECT_FLOAT_EQ(body->localRotation(), 10.0f);
    }
    SceneObject* lion = scene->findPath("Pride/Lion");
    SceneObject* leo = scene->findPath("Pride/Leo");
    // Placed without a pose, a copy keeps the template's root pose; given one, it takes that
    // instead, as Leo does below.
    EXPECT_EQ(lion->localPosition(), Vec3(9, 9, 0));
    EXPECT_FLOAT_EQ(lion->localRotation(), 30.0f);
    EXPECT_EQ(leo->localPosition(), Vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(leo->localRotation(), 45.0f);
    EXPECT_EQ(only<Gadget>(lion->findChild("Body")).target.get(), lion->findChild("Body/Eye"));
    EXPECT_FLOAT_EQ(only<Gadget>(lion->findChild("Body")).speed, 2.0f);
    EXPECT_TRUE(only<Gadget>(lion).enabled());
    // Leo's overrides, the field reference written as a scene path.
    EXPECT_FLOAT_EQ(only<Gadget>(leo->findChild("Body")).speed, 7.0f);
    EXPECT_EQ(only<Gadget>(leo->findChild("Body")).target.get(), scene->findPath("Keeper"));
    // An override without "object" applies to the root of the copy.
    EXPECT_FALSE(only<Gadget>(leo).enabled());
    EXPECT_FALSE(leo->findChild("Body/Eye")->activeSelf());
    EXPECT_EQ(leo->findChild("Body/Eye")->tag(), "wall");
    const Gadget& keeper = only<Gadget>(scene->findPath("Keeper"));
    ASSERT_EQ(keeper.crew.size(), 2u);
    // Keeper stands before Pride in the file, yet its crew reaches into both copies. The first has
    // no name of its own and is found under the template's name, Lion.
    EXPECT_EQ(keeper.crew[0].get(), &only<Gadget>(lion));
    EXPECT_EQ(keeper.crew[1].get(), &only<Gadget>(leo->findChild("Body")));
}

TEST_F(SceneFiles, CopiesMadeWhileLiveRunTheirHooksAndKeepTheirInsidesApart) {
    writeTemplate("Lion", lionTemplate);
    // Paths in Pack are below Pack's root, the override's too.
    writeTemplate("Pack", R"json({"name": "Pack", "rotation": 60,
      "components": [{"type": "Gadget", "crew": ["Alpha/Body", "Beta/Body"]}],
      "children": [
        {"template": "Lion", "name": "Alpha"},
        {"template": "Lion", "name": "Beta", "overrides": [
          {"object": "Body", "component": "Gadget", "fields": {"target": "Alpha"}}]}]})json");
    engine.setScene(std::make_unique<Scene>(engine, "Live"));
    SceneObject* first = engine.instantiate("Pack", {1, 2, 0});
    SceneObject* second = engine.instantiate("Pack", {-4, 0, 0});
    ASSERT_TRUE(first && second);
    // Each Pack has one gadget of its own and two Lions with two each, so 5, and 10 for two
    // copies. Each Lion has one marker, which gives 4.
    EXPECT_EQ(Gadget::created, 10);
    EXPECT_EQ(Marker::created, 4);
    EXPECT_EQ(engine.scene()->roots().size(), 2u);
    for (SceneObject* copy : {first, second}) {
        EXPECT_EQ(copy->parent(), nullptr);
        // The 60 degrees in Pack's root are dropped when code places a copy, but the Lions nested
        // in it keep their own 30.
        EXPECT_FLOAT_EQ(copy->localRotation(), 0.0f);
        EXPECT_FLOAT_EQ(copy->findChild("Alpha")->localRotation(), 30.0f);
        SceneObject* alpha = copy->findChild("Alpha");
        SceneObject* beta = copy->findChild("Beta");
        const Gadget& pack = only<Gadget>(copy);
        ASSERT_EQ(pack.crew.size(), 2u);
        EXPECT_EQ(pack.crew[0].get(), &only<Gadget>(alpha->findChild("Body")));
        EXPECT_EQ(pack.crew[1].get(), &only<Gadget>(beta->findChild("Body")));
        // "Alpha" was written in an override on Beta, and resolves from the root of the Pack
        // holding both, not from Beta.
        EXPECT_EQ(only<Gadget>(beta->findChild("Body")).target.get(), alpha);
        EXPECT_EQ(only<Gadget>(alpha->findChild("Body")).target.get(),
                  alpha->findChild("Body/Eye"));
        EXPECT_EQ(only<Gadget>(beta).partner.get(), &only<Gadget>(beta->findChild("Body")));
    }
    EXPECT_EQ(first->localPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(second->localPosition(), Vec3(-4, 0, 0));
    engine.frame(1.0f / 30);
}

TEST_F(SceneFiles, TemplatesAreReadOncePerLoader) {
    writeTemplate("Lion", lionTemplate);
    engine.setScene(std::make_unique<Scene>(engine, "Live"));
    // This first use makes the loader read the file; it must succeed, or the overwrite below would
    // prove nothing.
    ASSERT_TRUE(engine.instantiate("Lion", {}));
    // Were the file read again, this text would make the next copy fail.
    writeTemplate("Lion", "not JSON any more");
    EXPECT_TRUE(engine.instantiate("Lion", {}));
    // Placed from a scene file too, the kept template serves.
    EXPECT_TRUE(load(R"json({"objects": [{"template": "Lion"}]})json"));
}

TEST_F(SceneFiles, ASceneExistsWhenItsFileIsThereFaultyOrNot) {
    writeScene("Stage_1", R"json({"objects": []})json");
    writeScene("Broken", "not JSON");
    // A folder with the right name must not count as a scene.
    std::filesystem::create_directories(assets_ / "Scenes" / "Folder.json");
    SceneLoader& loader = engine.sceneLoader();
    EXPECT_TRUE(loader.sceneExists("Stage_1"));
    EXPECT_TRUE(loader.sceneExists("Broken"));
    // "stage_1" differs from the existing file by case alone and has to be missing even on a disk
    // that ignores case.
    for (const char* missing : {"Stage_2", "stage_1", "", "Folder", "../Assets/Scenes/Stage_1"})
        EXPECT_FALSE(loader.sceneExists(missing)) << missing;
}

TEST_F(SceneFiles, AFaultyCopyLeavesTheLiveSceneUntouched) {
    writeTemplate("Leaky", R"json({"name": "Leaky", "children": [
      {"name": "Body",
       "components": [{"type": "Gadget"}, {"type": "Marker", "owner": "Outside"}]}]})json");
    engine.setScene(std::make_unique<Scene>(engine, "Live"));
    // An object at the very path the template asks for, with a component its field could take. The
    // copy fails because its paths are looked up inside the copy, not in the scene around it.
    engine.scene()->createObject("Outside").addComponent<Gadget>();
    // Adding the gadget to a live scene ran its create hook, so the counter is cleared before the
    // copies are tried.
    Gadget::created = 0;
    EXPECT_EQ(engine.instantiate("Leaky", {}), nullptr);
    EXPECT_EQ(engine.instantiate("Ghost", {}), nullptr);
    // Outside is the one root left, so neither failed copy leaves a half-built object.
    EXPECT_EQ(engine.scene()->roots().size(), 1u);
    EXPECT_EQ(Gadget::created + Marker::created, 0);
    // instantiate returns just a null pointer, so the reason is looked for in the log.
    EXPECT_TRUE(engine.log().capturedContains(
        "Assets/Templates/Leaky.json: object \"Body\", component \"Marker\", field \"owner\": "
        "no object at \"Outside\" in the template's copy"));
    EXPECT_TRUE(engine.log().capturedContains(
        "no template \"Ghost\" (Assets/Templates/Ghost.json does not exist)"));
    // The live scene must still get through a frame after the failures.
    engine.frame(1.0f / 30);
}

TEST_F(SceneFiles, AFaultySceneFileKeepsTheCurrentSceneAndRunsNoHook) {
    writeScene("Good", R"json({"objects": [{"name": "Here"}]})json");
    // The mistake is only found in the last pass, after every component is built.
    writeScene("Faulty", R"json({"objects": [
      {"name": "A", "components": [{"type": "Gadget"}, {"type": "Marker"}]},
      {"name": "B", "components": [{"type": "Gadget", "partner": "A/Missing"}]}]})json");
    std::string error;
    ASSERT_TRUE(engine.loadSceneNow("Good", error)) << error;
    // Faulty builds three components before its missing path is found; none of them may have run a
    // hook, which the counters check at the end.
    EXPECT_FALSE(engine.loadSceneNow("Faulty", error));
    EXPECT_EQ(error,
              "Assets/Scenes/Faulty.json: object \"B\", component \"Gadget\", field \"partner\": "
              "no object at \"A/Missing\"");
    EXPECT_FALSE(engine.loadSceneNow("Absent", error));
    EXPECT_NE(error.find("Assets/Scenes/Absent.json"), std::string::npos) << error;
    // Two failed loads in a row leave the earlier scene in place.
    EXPECT_EQ(engine.scene()->name(), "Good");
    EXPECT_EQ(Gadget::created + Marker::created, 0);
}

// A file is read once and built again for each later load of the same text; the kept reading
// holds only while the tags and layers it was checked against stay.
TEST_F(SceneFiles, ALoadAgainBuildsAFreshSceneAndHearsChangedNames) {
    const std::string text = R"json({"objects": [
      {"name": "Wall", "tag": "wall", "layer": "ground",
       "components": [{"type": "Gadget", "count": 4}]}]})json";
    auto first = load(text);
    ASSERT_TRUE(first);
    // A change to the first scene's gadget. Were the built object shared with the kept reading,
    // the second load would show 99 instead of 4.
    first->findPath("Wall")->getComponent<Gadget>()->count = 99;
    auto again = load(text);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(again->findPath("Wall")->getComponent<Gadget>()->count, 4);
    EXPECT_EQ(again->findPath("Wall")->layer(), 2);

    engine.projectSettings().tags = {"lion"};
    // The text is the same, but "wall" is no longer a tag, so the kept reading may not be used and
    // the names are checked again.
    EXPECT_NE(loadError(text).find("unknown tag \"wall\""), std::string::npos);
    engine.projectSettings().tags = {"wall"};
    // Moves "ground" from index 2 to 3. A load that reused the kept reading would still give 2.
    engine.projectSettings().layers[2] = "";
    engine.projectSettings().layers[3] = "ground";
    auto moved = load(text);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->findPath("Wall")->layer(), 3);
}

// Two readings are kept: the first scene read (the menu a session starts in and comes back to)
// and the last other one. A session through many stages holds the same whichever it went through.
TEST_F(SceneFiles, OnlyTheFirstAndTheLastScenesAreKeptForALoadAgain) {
    // Each scene has a root named after itself, so the tour can tell which file was really built.
    for (const char* name : {"Menu", "Stage_1", "Stage_2", "Stage_3"})
        writeScene(name, std::string(R"json({"objects": [{"name": ")json") + name + "\"}]}");
    writeScene("Broken", "not JSON");
    auto label = [](const char* name) { return std::string("Assets/Scenes/") + name + ".json"; };
    struct Step {
        const char* load;
        std::vector<const char*> kept;  // the last loaded first
    };
    // Broken comes first to show that a failed read does not take the first scene's place; Menu
    // does. From then on Menu stays and one other changes: after Menu and Stage_1, loading Stage_2
    // drops Stage_1. Broken in the middle changes nothing. Loading Menu again only moves it to the
    // front.
    const std::vector<Step> tour = {
        {"Broken", {}},
        {"Menu", {"Menu"}},
        {"Stage_1", {"Stage_1", "Menu"}},
        {"Stage_1", {"Stage_1", "Menu"}},
        {"Menu", {"Menu", "Stage_1"}},
        {"Stage_2", {"Stage_2", "Menu"}},
        {"Broken", {"Stage_2", "Menu"}},
        {"Stage_3", {"Stage_3", "Menu"}},
        {"Stage_1", {"Stage_1", "Menu"}},
        {"Menu", {"Menu", "Stage_1"}},
    };
    for (const Step& step : tour) {
        std::string error;
        const bool loaded = engine.loadSceneNow(step.load, error);
        EXPECT_EQ(loaded, std::string_view(step.load) != "Broken") << step.load << ": " << error;
        // After a failure the engine still has the previous scene, so the root's name is checked
        // for successful loads alone.
        if (loaded) {
            EXPECT_EQ(engine.scene()->roots().front()->name(), step.load);
        }
        std::vector<std::string> kept;
        for (const char* name : step.kept) kept.push_back(label(name));
        // The comparison covers the order too, with the latest load in front.
        EXPECT_EQ(engine.sceneLoader().keptSceneFiles(), kept) << "after " << step.load;
    }
}

}  // namespace
}  // namespace scenefiles
