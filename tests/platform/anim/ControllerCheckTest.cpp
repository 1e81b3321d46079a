/*
 * Checks how mistakes in animation controllers are found and reported, and that good controllers
 * do their work. Mistakes visible in the text are caught by ControllerReader against the component
 * registry, without a scene; a missing child or component shows up when an Animator runs on real
 * objects. The helpers build a valid controller around one changed part, so a failure can be
 * traced to that part. The later tests read controllers from disk: a faulty one in a temporary
 * folder, then those among the project's assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "AnimatorFixture.h"
#include "platform/anim/ControllerReader.h"
#include "support/PlatformHarness.h"

using namespace platform;
using animtest::AnimatorFixture;

namespace {

// A controller with one layer whose state "Idle" plays clip "Glow"; each case swaps one part.
std::string controller(const std::string& state, const std::string& clip,
                       const std::string& extra = "") {
    // The parts are pasted in as raw JSON. "extra" lands between two members, so it must bring its
    // own trailing comma, as in "extra": 1, and an empty one leaves the text valid. "Other" has no
    // clip and serves as a target for transitions and play().
    return R"({"parameters": {"armed": {"type": "bool"}, "Go": {"type": "trigger"}}, )" + extra +
           R"("layers": [{"default": "Idle", "states": {"Idle": )" + state +
           R"(, "Other": {}}}], "clips": {"Glow": )" + clip + "}}";
}

// Keys are pairs of time and value, so the good clip takes Lamp.glow from 0 to 1 within its one
// second.
const std::string goodState = R"({"clip": "Glow", "loop": true})";
const std::string goodClip =
    R"({"length": 1, "tracks": [{"component": "Lamp", "field": "glow", "keys": [[0, 0], [1, 1]]}]})";

std::string track(const std::string& body) {
    return R"({"length": 1, "tracks": [)" + body + "]}";
}

using ControllerCheck = AnimatorFixture;

TEST_F(ControllerCheck, MistakesAreNamedWithTheirPlace) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Most rows break one rule each in an otherwise good text. "#FF000080" has four pairs of hex
    // digits and so four values, against three in the key before it. 4e800 is beyond the largest
    // double, about 1.8e308, and has to be reported as an overflow, not read as an endless clip.
    // The 200000 brackets must stop at the depth limit, before the nesting can use up the stack.
    const Case cases[] = {
        {"{\"layers\": [", "Test: malformed JSON"},
        {controller(R"({"clip": "Glow", "lop": true})", goodClip),
         "Test: state \"Idle\" of layer 0: unknown key \"lop\""},
        {controller(R"({"clip": "Missing"})", goodClip),
         "state \"Idle\" of layer 0: no clip \"Missing\""},
        {controller(R"({"clip": "Glow", "transitions": [{"to": "Nowhere", "exitTime": 1}]})",
                    goodClip),
         "state \"Idle\" of layer 0, transition 0: no state \"Nowhere\" in this layer"},
        {controller(R"({"clip": "Glow", "transitions": [{"to": "Other"}]})", goodClip),
         "transition 0: a transition needs a condition or an exit time"},
        {controller(
             R"({"transitions": [{"to": "Other", "when": [{"float": "armed", "less": 1}]}]})",
             goodClip),
         "transition 0, condition 0: parameter \"armed\" is a bool, not a float"},
        {controller(R"({"transitions": [{"to": "Other", "when": [{"trigger": "Stop"}]}]})",
                    goodClip),
         "condition 0: no parameter \"Stop\""},
        {controller(goodState, goodClip, R"("extra": 1, )"), "Test: unknown key \"extra\""},
        {controller(goodState,
                    track(R"({"component": "Lump", "field": "glow", "keys": [[0, 1]]})")),
         "Test: state \"Idle\", clip \"Glow\", track 0 (Lump.glow): no component type \"Lump\""},
        {controller(goodState, track(R"({"component": "Lamp", "field": "glo", "keys": [[0, 1]]})")),
         "state \"Idle\", clip \"Glow\", track 0 (Lamp.glo): Lamp has no field \"glo\""},
        {controller(goodState,
                    track(R"({"component": "Lamp", "field": "tint.q", "keys": [[0, 1]]})")),
         "track 0 (Lamp.tint.q): \"q\" is not a channel of a color (rgba)"},
        {controller(goodState, track(R"({"property": "size", "keys": [[0, 1]]})")),
         "track 0 (size): no property \"size\""},
        {controller(goodState, track(R"({"property": "active", "keys": [[0, true]]})")),
         "track 0 (active): \"active\" switches a child: give its \"path\""},
        {controller(goodState,
                    track(R"({"component": "Lamp", "field": "glow", "keys": [[0, 1], [2, 0]]})")),
         "track 0 (Lamp.glow), key 1: time outside the clip's 0..1 s"},
        {controller(
             goodState,
             track(R"({"component": "Lamp", "field": "glow", "keys": [[0.5, 1], [0.2, 0]]})")),
         "key 1: keys must be in time order"},
        {controller(
             goodState,
             track(
                 R"({"component": "Lamp", "field": "tint", "keys": [[0, [1, 1, 1]], [1, "#FF000080"]]})")),
         "key 1: has 4 values where key 0 has 3"},
        {controller(goodState, track(R"({"component": "Lamp", "field": "lit", "keys": [[0, 1]]})")),
         "track 0 (Lamp.lit), key 0: expected true or false, got 1"},
        {controller(goodState,
                    track(R"({"component": "Lamp", "field": "tint", "keys": [[0, [2, 0, 0]]]})")),
         "colour channel 2 outside 0..1"},
        {controller(goodState, R"({"length": 1, "events": [{"time": 1.5, "call": "Ping"}]})"),
         "clip \"Glow\", event 0: time outside the clip's 0..1 s"},
        {controller(goodState, R"({"length": 0})"), "clip \"Glow\": length must be above 0"},
        {controller(goodState, R"({"length": 4e800})"),
         "Test: field \"clips.Glow.length\": number overflow parsing '4e800'"},
        {std::string(200000, '[') + std::string(200000, ']'),
         "Test: nested more than 128 levels deep"},
    };
    // One reader serves all the cases and then the good text, so a failed read must leave nothing
    // behind that upsets the next one.
    ControllerReader reader(engine.registry());
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(reader.read(c.text, "Test", error), nullptr) << c.text;
        // The message is searched for as a part of the error, so a row may give just the end of
        // the place and leave out what earlier rows already test.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected \"" << c.message << "\" in\n  " << error;
    }
    // The counterpart to the table: the same frame with both good parts does read, so the errors
    // above come from the swapped parts.
    std::string error;
    EXPECT_NE(reader.read(controller(goodState, goodClip), "Test", error), nullptr) << error;
}

TEST_F(ControllerCheck, AMissingChildOrComponentStopsTheAnimatorWithOneError) {
    struct Case {
        std::string track;
        std::string message;
    };
    // Both texts read without error, as Lamp.glow and Animator.speed are real fields. The fault
    // lies in the objects: "Root" has no child "Nobody", and the fixture's "Child" carries a Lamp
    // but no Animator.
    const Case cases[] = {
        {R"({"path": "Nobody", "component": "Lamp", "field": "glow", "keys": [[0, 5]]})",
         "Test: state \"Idle\", clip \"Glow\", track 1 (Lamp.glow on \"Nobody\"): no child "
         "\"Nobody\" below \"Root\""},
        {R"({"path": "Child", "component": "Animator", "field": "speed", "keys": [[0, 5]]})",
         "track 1 (Animator.speed on \"Child\"): \"Root/Child\" has no Animator"},
    };
    for (const Case& c : cases) {
        // A good track comes first and would set glow to 5. It makes the faulty one track 1 and
        // shows below that one bad track holds back the good one too.
        std::string clip = R"({"length": 1, "tracks": [
            {"component": "Lamp", "field": "glow", "keys": [[0, 5]]}, )" +
                           c.track + "]}";
        ASSERT_TRUE(start(controller(goodState, clip))) << logText();
        // Counted after start() and compared as a difference, because the log runs on through both
        // cases. The increase of one over five frames shows that the error is not repeated each
        // frame.
        int errorsBefore = engine.log().errorCount();
        frames(5);
        EXPECT_EQ(engine.log().errorCount(), errorsBefore + 1);
        EXPECT_TRUE(logged(c.message)) << logText();
        EXPECT_FLOAT_EQ(lamp->glow, 0.0f) << "a faulty animator writes nothing";
        EXPECT_FALSE(animator->isReady());
        // "Other" exists in the controller, so the empty state name afterwards comes from the
        // stopped animator and not from an unknown state.
        animator->play("Other");
        EXPECT_EQ(animator->currentState().name, "") << "and plays nothing";
    }
}

// A controller file on disk: the message names the file; one error for every animator using it.
TEST_F(ControllerCheck, AFaultyFileIsReportedOnceAndItsAnimatorsDoNothing) {
    // The process id keeps test runs at the same time from sharing, and deleting, one folder.
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("skyrotor-anim-" + std::to_string(getpid()));
    std::filesystem::create_directories(assets / "Animations");
    std::ofstream(assets / "Animations" / "Bad.json") << controller(
        goodState, track(R"({"component": "Lamp", "field": "gleam", "keys": [[0, 1]]})"));
    {
        // A separate engine is needed because the fixture's own one looks in the project's assets.
        // It lives in an inner block so that it is gone before the folder is removed.
        Engine local({assets, std::filesystem::temp_directory_path()});
        local.log().setEchoToStderr(false);
        local.log().startCapture();
        registerAnimationComponents(local.registry());
        local.registry().add<animtest::Lamp>("Lamp");
        auto scene = std::make_unique<Scene>(local, "Bad");
        std::vector<Animator*> animators;
        for (const char* name : {"A", "B"}) {
            SceneObject& o = scene->createObject(name);
            o.addComponent<animtest::Lamp>();
            animators.push_back(&o.addComponent<Animator>());
            animators.back()->setController("Bad");
        }
        local.setScene(std::move(scene));
        for (int i = 0; i < 3; ++i) local.frame(frameSeconds);
        // Two animators over three frames give one error: the result of reading the file is shared
        // by its users and not worked out again for each.
        EXPECT_EQ(local.log().errorCount(), 1);
        EXPECT_TRUE(local.log().capturedContains(
            "Assets/Animations/Bad.json: state \"Idle\", clip \"Glow\", track 0 (Lamp.gleam): "
            "Lamp has no field \"gleam\""));
        EXPECT_EQ(animators[1]->currentState().name, "");
        // The scene is already live, so a new controller name is looked up at once; the message is
        // there without another frame.
        animators[0]->setController("Missing");
        EXPECT_TRUE(local.log().capturedContains(
            "Assets/Animations/Missing.json: no such animation controller"));
        // A controller is named, never reached by path, even when the file is there.
        std::filesystem::copy_file(assets / "Animations" / "Bad.json", assets / "Beside.json");
        // Taken as paths from "Animations", both names would end at the Beside.json just copied,
        // the second by going into "Sub" and out again. They must be refused for their form, not
        // because the file is missing.
        for (const char* name : {"../Beside", "Sub/../../Beside"}) {
            animators[0]->setController(name);
            EXPECT_TRUE(local.log().capturedContains("animation controller name \"" +
                                                     std::string(name) + "\" is not a name"))
                << name;
        }
        // The copy holds the same faulty track, so reading it would have logged an error with its
        // file name.
        EXPECT_FALSE(local.log().capturedContains("Beside.json"));
    }
    std::filesystem::remove_all(assets);
}

// Stand-ins with the fields and operations the showcase names.
class SpriteStandIn : public Component {
public:
    std::string sprite;
    Color color;
    bool flipX = false;
    int orderInLayer = 0;
    // Tracks find these fields by the names given here and the class by the name it is registered
    // under, "Sprite" in the test below, so the C++ names are free to differ.
    static void describe(ComponentTypeBuilder<SpriteStandIn>& t) {
        t.field("sprite", &SpriteStandIn::sprite);
        t.field("color", &SpriteStandIn::color);
        t.field("flipX", &SpriteStandIn::flipX);
        t.field("orderInLayer", &SpriteStandIn::orderInLayer);
    }
};

class ShowcaseHandler : public Component {
public:
    // A count and not a flag, so that an event called twice in one burst is noticed.
    int bursts = 0;
    void OnBurst() { ++bursts; }
    static void describe(ComponentTypeBuilder<ShowcaseHandler>& t) {
        t.operation("OnBurst", &ShowcaseHandler::OnBurst);
    }
};

// Against every component class the game registers, as the scenes will use them.
TEST(ShippedControllers, FitTheRegisteredComponents) {
    support::PlatformHarness harness;
    auto library = AnimationLibrary::of(harness.engine());
    // Counted so that an empty folder cannot pass: without files the loop would check nothing.
    int files = 0;
    std::filesystem::path dir = support::PlatformHarness::assetsDir() / "Animations";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // The library takes the file name without its extension. When a controller does not read,
        // the log printed here says why.
        EXPECT_NE(library->find(entry.path().stem().string()), nullptr) << harness.logText();
    }
    EXPECT_GE(files, 1);
}

TEST_F(ControllerCheck, TheShowcasePulsesBurstsAndCallsItsEvent) {
    // Both classes must be registered before the scene goes live, as that is when the controller
    // is read and checked against the registry.
    engine.registry().add<SpriteStandIn>("Sprite");
    engine.registry().add<ShowcaseHandler>("ShowcaseHandler");
    auto scene = std::make_unique<Scene>(engine, "Showcase");
    SceneObject& star = scene->createObject("Showcase");
    auto& sprite = star.addComponent<SpriteStandIn>();
    auto& handler = star.addComponent<ShowcaseHandler>();
    SceneObject& sparkle = star.createChild("Sparkle");
    // Starts switched off, so a later active state can only come from the animation.
    sparkle.setActive(false);
    auto& anim = star.addComponent<Animator>();
    anim.setController("Showcase");
    engine.setScene(std::move(scene));
    frames(4);  // half a pulse
    EXPECT_EQ(anim.currentState().name, "Pulse");
    EXPECT_GT(star.localScale().x, 1.0f);
    EXPECT_LT(sprite.color.a, 1.0f);

    anim.fireTrigger("Burst");
    // The child may be on for just a part of the burst, so it is looked at after each of the five
    // frames; one look at the end could miss it.
    bool sparkled = false;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        sparkled = sparkled || sparkle.activeSelf();
    }
    EXPECT_EQ(anim.currentState().name, "Burst");
    EXPECT_TRUE(sparkled);
    EXPECT_EQ(sprite.sprite, "showcase_burst");
    EXPECT_EQ(handler.bursts, 1);
    // 1.5 s more, enough for the burst to end and for the state to return without another trigger.
    frames(12);
    EXPECT_EQ(anim.currentState().name, "Pulse") << "back after the burst";
    EXPECT_FALSE(sparkle.activeSelf());
    EXPECT_EQ(engine.log().warningCount() + engine.log().errorCount(), 0) << logText();
}

}  // namespace
