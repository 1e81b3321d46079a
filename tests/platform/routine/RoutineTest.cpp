/*
 * Checks when a component's coroutine runs on and when it is ended, with the engine driven by hand
 * in frames of 0.01 s. Waiter's routines write stage before and after their waits, so a test reads
 * from stage how far a routine got, and from the engine's routine count whether it still exists.
 * SetUp installs a new scene with one Waiter; a test then starts a routine through that component,
 * moves time with runUntil or engine.frame, and compares.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

class Waiter : public Component {
public:
    int stage = 0;
    RoutineHandle handle;

    Routine waitScaled(double s) {
        stage = 1;
        co_await seconds(s);
        stage = 2;
    }
    Routine waitReal(double s) {
        stage = 1;
        co_await realSeconds(s);
        stage = 2;
    }
    // startRoutine runs the body up to its first wait before it returns, so handle is not assigned
    // yet at that point. The first nextFrame gives the test time to store it before stopRoutine
    // needs it.
    Routine stopsItself() {
        stage = 1;
        co_await nextFrame();
        stopRoutine(handle);
        stage = 2;  // the rest of this resumption still runs
        co_await nextFrame();
        stage = 3;
    }
    static void describe(ComponentTypeBuilder<Waiter>&) {}
};

struct Routines : ::testing::Test {
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    Waiter* waiter = nullptr;

    void SetUp() override {
        engine.log().setEchoToStderr(false);
        auto scene = std::make_unique<Scene>(engine, "Routines");
        waiter = &scene->createObject("W").addComponent<Waiter>();
        engine.setScene(std::move(scene));
    }
    // Counts on the scaled clock, so the time scale must be above zero or the loop would not end.
    // The 1e-9 keeps a clock that rounding left just short of the target from costing an extra
    // frame.
    void runUntil(double scaledSeconds, float frame = 0.01f) {
        while (engine.time().time() + 1e-9 < scaledSeconds) engine.frame(frame);
    }
};

TEST_F(Routines, StartingRunsUpToTheFirstWait) {
    waiter->handle = waiter->startRoutine(waiter->waitScaled(1.0));
    EXPECT_EQ(waiter->stage, 1);
    EXPECT_TRUE(engine.routines().isRunning(waiter->handle));
}

TEST_F(Routines, ScaledWaitEndsAtItsBoundary) {
    waiter->startRoutine(waiter->waitScaled(2.8));
    runUntil(2.79);
    EXPECT_EQ(waiter->stage, 1);
    runUntil(2.81);
    EXPECT_EQ(waiter->stage, 2);
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    waiter->startRoutine(waiter->waitScaled(0.5));
    Waiter& other = waiter->object().addComponent<Waiter>();
    other.startRoutine(other.waitReal(0.5));
    engine.time().setTimeScale(0.0f);
    // 100 frames of 0.01 s are 1 s of real time, twice the real wait, while the scaled clock
    // stands still.
    for (int i = 0; i < 100; ++i) engine.frame(0.01f);
    EXPECT_EQ(waiter->stage, 1);
    EXPECT_EQ(other.stage, 2);
    engine.time().setTimeScale(1.0f);
    runUntil(0.51);
    EXPECT_EQ(waiter->stage, 2);
}

TEST_F(Routines, StopEndsTheRoutine) {
    waiter->handle = waiter->startRoutine(waiter->waitScaled(0.1));
    waiter->stopRoutine(waiter->handle);
    EXPECT_FALSE(waiter->handle);
    runUntil(0.5);
    EXPECT_EQ(waiter->stage, 1);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StoppingItselfEndsAtTheNextWait) {
    waiter->handle = waiter->startRoutine(waiter->stopsItself());
    runUntil(0.1);
    EXPECT_EQ(waiter->stage, 2);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, InactiveObjectStopsRoutinesButDisabledComponentDoesNot) {
    waiter->startRoutine(waiter->waitScaled(0.1));
    waiter->setEnabled(false);
    runUntil(0.2);
    EXPECT_EQ(waiter->stage, 2);

    waiter->setEnabled(true);
    waiter->startRoutine(waiter->waitScaled(0.1));
    waiter->object().setActive(false);
    // The clock goes on from about 0.2 s, so the second wait would end near 0.3 s; stage still at
    // 1 by 0.4 s shows that it was not resumed.
    runUntil(0.4);
    EXPECT_EQ(waiter->stage, 1);
    EXPECT_EQ(engine.routines().count(), 0u);
    // An inactive object cannot start one.
    EXPECT_FALSE(waiter->startRoutine(waiter->waitScaled(0.1)));
}

TEST_F(Routines, DestroyedOwnerNeverResumes) {
    waiter->startRoutine(waiter->waitScaled(0.05));
    engine.scene()->destroy(waiter->object());
    engine.frame(0.01f);
    EXPECT_EQ(engine.routines().count(), 0u);
    for (int i = 0; i < 10; ++i) engine.frame(0.01f);  // ASan would catch a resume
}

}  // namespace
