#include "StageRunScene.h"

namespace stage_run_test {
namespace {

// The character floats at (5, 0) once the run started; a wall moved beside it reaches into the
// stuck zone (radius 0.5) without touching the body's own circle (radius 0.3).
struct StuckZone : StageRun {
    void SetUp() override {
        load();
        leaveStart();
        ASSERT_TRUE(line->GameStart);
    }
    void place(const char* name, float x, float y = 0.0f) { h.find(name)->setPosition({x, y, 0}); }
    void park(const char* name) { place(name, 100, name[4] == 'A' ? 0.0f : 10.0f); }
    bool dead() const { return !line->GameStart && gm->MenuChecker; }
};

TEST_F(StuckZone, ShortOverlapDoesNotKillAndTheNextStartsFromZero) {
    place("WallA", 5.9f);
    h.stepSeconds(0.15);
    EXPECT_TRUE(zone->isStuck);
    EXPECT_GT(zone->stuckTimer, 0.0f);
    park("WallA");
    h.step(2);
    EXPECT_FALSE(zone->isStuck);
    EXPECT_EQ(zone->stuckTimer, 0.0f);
    EXPECT_FALSE(dead());

    place("WallA", 5.9f);
    h.stepSeconds(0.15);
    EXPECT_FALSE(dead());
    h.stepSeconds(0.15);
    EXPECT_TRUE(dead());
}

TEST_F(StuckZone, TwoObstaclesInTurnKillThoughNeitherLastedAlone) {
    // WallB arrives one frame before WallA leaves: the hand-over keeps the zone stuck, counted
    // from WallA's first physics step.
    place("WallA", 5.9f);
    h.step(3);
    place("WallB", 4.1f);
    h.step();
    park("WallA");
    h.step();
    EXPECT_EQ(zone->collidingObstacles.size(), 1u);
    EXPECT_TRUE(zone->isStuck);
    EXPECT_FALSE(dead());
    h.step();  // 0.2 s since WallA came: WallA lasted four frames (0.13 s), WallB three (0.1 s)
    EXPECT_TRUE(dead());
    EXPECT_FALSE(h.component<platform::CircleCollider>("MainBody/DeadZone")->enabled());
    EXPECT_FALSE(zone->isStuck);
    EXPECT_EQ(zone->stuckTimer, 0.0f);
    EXPECT_TRUE(zone->collidingObstacles.empty());

    // The death's routine resets the stage 2.8 s later, with the zone switched back on.
    h.stepSeconds(2.9);
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_TRUE(h.component<platform::CircleCollider>("MainBody/DeadZone")->enabled());
    EXPECT_EQ(data->AD_Counter, 5);
}

TEST_F(StuckZone, OnlyTheCrushingTagsCount) {
    struct Case {
        const char* tag;
        bool kills;
    };
    for (Case c : {Case{"wall2", true}, Case{"shield", true}, Case{"train", true},
                   Case{"lion", false}, Case{"rock", false}, Case{"wood", false}}) {
        SCOPED_TRACE(c.tag);
        load();
        leaveStart();
        h.find("WallA")->setTag(c.tag);
        place("WallA", 5.9f);
        h.stepSeconds(0.3);
        EXPECT_EQ(dead(), c.kills);
    }
}

TEST_F(StuckZone, DeathIsHeldBackUntilItIsAllowed) {
    line->GameStart = false;  // as if still before the run
    place("WallA", 5.9f);
    h.stepSeconds(0.4);
    EXPECT_FALSE(gm->MenuChecker);
    EXPECT_GE(zone->stuckTimer, 0.4f - 0.04f);
    line->GameStart = true;
    h.step();
    EXPECT_TRUE(dead());
}

TEST_F(StuckZone, NoDeathDuringATimeOver) {
    line->Timer = 0.01f;
    h.step();
    ASSERT_TRUE(line->overTimerRunning());
    // The time over made the character kinematic, so only a moving body still reaches the zone.
    place("Crusher", 5.9f);
    h.stepSeconds(0.5);
    EXPECT_TRUE(line->GameStart);
    EXPECT_TRUE(zone->isStuck);
    EXPECT_TRUE(h.component<platform::CircleCollider>("MainBody/DeadZone")->enabled());
}

TEST_F(StuckZone, UnlistedTagsNeverCount) {
    place("Lion", 5.9f);
    h.stepSeconds(0.5);
    EXPECT_FALSE(zone->isStuck);
    EXPECT_FALSE(dead());
}

TEST_F(StuckZone, PauseHoldsTheTimer) {
    place("WallA", 5.9f);
    h.stepSeconds(0.1);
    const float held = zone->stuckTimer;
    h.engine().time().setTimeScale(0.0f);
    h.stepSeconds(1.0);
    EXPECT_EQ(zone->stuckTimer, held);
    EXPECT_FALSE(dead());
}

}  // namespace
}  // namespace stage_run_test
