/*
 * Plays a stage through the shared fixture and checks what the built report says about it: deaths,
 * time overs, resets, the last clear and its stars. Each query builds a new report from the
 * running engine, so an expectation sees the state at that moment. The first test is one
 * continuous sequence whose counts add up from step to step, so its order matters; the second
 * covers a scene with no start line.
 */
#include "StageRunScene.h"
#include "host/ReportSections.h"
#include "host/RunReport.h"

namespace stage_run_test {
namespace {

using Json = host::RunReport::Json;

struct RunSection : StageRun {
    Json report() {
        host::RunReport r;
        host::addReportSections(r);
        return r.build({h.engine(), h.engine().time().frameCount(), 1});
    }
    Json run() {
        Json all = report();
        return all.contains("run") ? all["run"] : Json();
    }
    void reachGoal(float remaining) {
        leaveStart();
        line->Timer = remaining;
        moveCharacter({20.0f, 0.0f});
    }
};

TEST_F(RunSection, CountsEachEventOnceAndKeepsTheLastClear) {
    load({.startTimer = 60, .gold = 40, .silver = 20});
    EXPECT_EQ(run().dump(), R"({"GameStart":false,"Timer":60.0,"GameClear":false,"stars":0,)"
                            R"("deaths":0,"timeOvers":0,"resets":0})");

    leaveStart();
    player->Dead();
    player->Dead();  // already dying
    EXPECT_EQ(run()["deaths"], 1);
    EXPECT_EQ(run()["GameStart"], true);
    h.stepSeconds(2.9);
    EXPECT_EQ(run()["resets"], 1);

    leaveStart();
    // 0.01 s is less than one frame of 1/30 s, so the first step below already uses up the time.
    line->Timer = 0.01f;
    h.step();
    h.step();  // the time over waits: no second one
    EXPECT_EQ(run()["timeOvers"], 1);
    EXPECT_EQ(run()["deaths"], 1);
    h.stepSeconds(3.4);
    EXPECT_EQ(run()["resets"], 2);

    // With gold at 40 and silver at 20, 45 s left earns three stars; the 25 s further down lies
    // between the two and earns two.
    reachGoal(45);
    EXPECT_EQ(run()["GameClear"], true);
    EXPECT_EQ(run()["stars"], 3);
    line->ResetGame();  // the retry button: Clear's own flag goes back, the run figure stays
    ASSERT_FALSE(goal->GameClear);
    EXPECT_EQ(run()["GameClear"], true);
    EXPECT_EQ(run()["stars"], 3);
    EXPECT_EQ(run()["resets"], 3);

    reachGoal(25);  // slower than the record: no save, still a clear of two stars
    Json last = run();
    EXPECT_EQ(last["stars"], 2);
    EXPECT_EQ(last["GameStart"], false);
    EXPECT_FLOAT_EQ(last["Timer"].get<float>(), 25.0f);
    EXPECT_EQ(last["deaths"], 1);
    EXPECT_EQ(last["timeOvers"], 1);
}

TEST_F(RunSection, AbsentWithoutAStartLine) {
    h.engine().setScene(std::make_unique<platform::Scene>(h.engine(), "Quiet"));
    h.step();
    Json all = report();
    EXPECT_FALSE(all.contains("run")) << all.dump();
    EXPECT_TRUE(all.contains("stateHash"));
}

}  // namespace
}  // namespace stage_run_test
