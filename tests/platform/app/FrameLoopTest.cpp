/*
 * Checks what one engine frame does and in which order: hooks, physics steps, routines, delayed
 * calls, the clocks, destruction and scene changes. Recorder writes a word into the global trace
 * from each hook, and the fixture puts one on object "A" in a scene named "Loop". Tests empty the
 * trace just before the part they compare, so that words from setting up do not mix in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

std::vector<std::string> trace;

// Records every hook with its object's name, and waits on each kind of routine wait.
class Recorder : public Component {
public:
    void onCreate() override { trace.push_back("create"); }
    void onEnable() override { trace.push_back("enable"); }
    void onStart() override {
        trace.push_back("start");
        // Started here, the routines are already waiting when the first physics step of the same
        // frame comes, so that step is followed by "after-step" too.
        startRoutine(stepWaiter());
        startRoutine(frameWaiter());
    }
    void onPhysicsStep() override { trace.push_back("physics"); }
    void onFrame() override { trace.push_back("frame"); }
    void onLateFrame() override { trace.push_back("late"); }
    void onDisable() override { trace.push_back("disable"); }
    void onDestroy() override { trace.push_back("destroy"); }
    void Ping() { trace.push_back("ping"); }
    static void describe(ComponentTypeBuilder<Recorder>& t) {
        t.operation("Ping", &Recorder::Ping);
    }

private:
    // The endless loops are fine because co_await hands control back to the engine each time
    // round. Neither routine ends by itself; they stop when their object is destroyed.
    Routine stepWaiter() {
        for (;;) {
            co_await nextPhysicsStep();
            trace.push_back("after-step");
        }
    }
    Routine frameWaiter() {
        for (;;) {
            co_await nextFrame();
            trace.push_back("routine");
        }
    }
};

struct FrameLoop : ::testing::Test {
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    Recorder* recorder = nullptr;

    void SetUp() override {
        trace.clear();
        engine.log().setEchoToStderr(false);
        engine.registry().add<Recorder>("Recorder");
        auto scene = std::make_unique<Scene>(engine, "Loop");
        recorder = &scene->createObject("A").addComponent<Recorder>();
        engine.setScene(std::move(scene));
    }
};

TEST_F(FrameLoop, HooksRunInDocumentedOrder) {
    // Creating and enabling happen while the scene is set; "start" waits for the first frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"create", "enable"}));
    trace.clear();
    // 0.04 s of frame time is exactly two physics steps.
    recorder->callLater("Ping", 0.0f);
    engine.frame(0.04f);
    // A delay of 0 does not call at once: "ping" comes in the same frame, after the routines and
    // before the late hooks.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "physics", "after-step", "physics",
                                               "after-step", "frame", "routine", "ping", "late"}));
}

TEST_F(FrameLoop, PhysicsStepsFollowScaledTimeWithACap) {
    struct Case {
        float timeScale;
        float frame;
        std::vector<int> steps;
    };
    // Time is saved up and spent in steps of 0.02 s. At 1/30 s the first frame gives one step and
    // leaves 0.0133, the second has 0.0467 for two steps and leaves 0.0067, the third has 0.04 for
    // two and leaves nothing. A frame of 1 s would need 50 steps, so the cap applies.
    const Case cases[] = {
        {1.0f, 1.0f / 30, {1, 2, 2, 1, 2, 2}},  // 30 fps against 50 Hz: 5 steps per 3 frames
        {1.0f, 0.01f, {0, 1, 0, 1}},
        {0.5f, 0.04f, {1, 1, 1}},
        {0.0f, 0.04f, {0, 0, 0}},  // a paused game runs no physics
        {1.0f, 1.0f, {Engine::maxPhysicsStepsPerFrame, Engine::maxPhysicsStepsPerFrame}},
    };
    for (const Case& c : cases) {
        // Called again by hand to get a new scene and recorder. The engine stays the same, which
        // is why each case sets its own time scale.
        SetUp();
        engine.time().setTimeScale(c.timeScale);
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            engine.frame(c.frame);
            steps.push_back(engine.physicsStepsLastFrame());
        }
        EXPECT_EQ(steps, c.steps) << "scale " << c.timeScale << " frame " << c.frame;
    }
}

TEST_F(FrameLoop, TimeScaleStopsTheScaledClockOnly) {
    engine.frame(0.1f);
    engine.time().setTimeScale(0.0f);
    engine.frame(0.1f);
    // 0.1f widens to about 0.1000000015 and the clock has added just that one frame, so the two
    // agree closely. The real clock has added two and is compared with 0.2, hence the wider
    // tolerance.
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.1f);
    EXPECT_NEAR(engine.time().realTime(), 0.2, 1e-6);
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.1f);
}

TEST_F(FrameLoop, DestructionWaitsForTheSafePoint) {
    // Lets "start" run first, so the routines are waiting when the object is destroyed.
    engine.frame(0.02f);
    SceneObject& a = recorder->object();
    Ref<SceneObject> ref(&a);
    engine.scene()->destroy(a);
    EXPECT_TRUE(ref);  // still answers until the end of the frame
    // The scene stops finding the object at once, although it still exists and runs its hooks in
    // the next frame.
    EXPECT_EQ(engine.scene()->find("A"), nullptr);
    trace.clear();
    engine.frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(trace, (std::vector<std::string>{"physics", "after-step", "frame", "routine", "late",
                                               "disable", "destroy"}));
    // Both endless routines went with their object; one left over would resume on a destroyed
    // component.
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(FrameLoop, KeptObjectsSurviveASceneChange) {
    SceneObject& a = recorder->object();
    engine.keepAcrossLoads(a);
    auto next = std::make_unique<Scene>(engine, "Next");
    next->createObject("B");
    int loads = 0;
    engine.onSceneLoaded(nullptr, [&](Scene& s) {
        ++loads;
        EXPECT_EQ(s.name(), "Next");
    });
    trace.clear();
    engine.setScene(std::move(next));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(trace.empty());  // no hook runs again for the kept object
    ASSERT_NE(engine.scene()->find("A"), nullptr);
    // The kept object has to point to its new scene, as the one it came from has been replaced.
    EXPECT_EQ(&engine.scene()->find("A")->scene(), engine.scene());
    engine.frame(0.02f);
    // No frame ran before the change, so "start" is still due in this one; the test looks just for
    // "frame" and not for an exact list.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "frame"), trace.end());
}

}  // namespace

namespace {

TEST_F(FrameLoop, SettingASceneDropsAStaleLoadRequest) {
    // This only leaves a request for the next frame. If setScene() did not drop it, that frame
    // would try the load and log an error.
    engine.loadScene("NoSuchScene");
    engine.setScene(std::make_unique<Scene>(engine, "Direct"));
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene()->name(), "Direct");
    EXPECT_EQ(engine.log().errorCount(), 0);
}

}  // namespace

namespace {

TEST_F(FrameLoop, AFailedLoadKeepsTheSceneAndTellsWhoListens) {
    Scene* before = engine.scene();
    std::vector<std::string> failed;
    engine.onSceneLoadFailed(recorder, [&](const std::string& name, const std::string& why) {
        failed.push_back(name);
        EXPECT_NE(why.find("NoSuchScene"), std::string::npos) << why;
    });
    // Gets "start" out of the way, so the trace below holds an ordinary frame.
    engine.frame(0.02f);
    trace.clear();
    engine.log().startCapture();
    engine.loadScene("NoSuchScene");
    engine.frame(0.02f);
    EXPECT_EQ(failed, std::vector<std::string>{"NoSuchScene"});
    // The same pointer, so the old scene was kept as it was and not built again.
    EXPECT_EQ(engine.scene(), before);
    EXPECT_EQ(engine.scene()->find("A"), &recorder->object());
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_TRUE(
        engine.log().capturedContains("scene \"NoSuchScene\" did not load, \"Loop\" stays"));
    // The scene runs on as before: no hook ran twice and none was skipped.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"physics", "after-step", "frame", "routine", "late"}));
}

}  // namespace
