#include <gtest/gtest.h>

#include <string>

#include "Clear.h"
#include "InstantiaterObject.h"
#include "LionMove.h"
#include "StartLine.h"
#include "ballonObject.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

// The committed flight of the lion gallery meets each of its lions on the way to the goal: the
// walker and the head-on pair turn in their pens, the propeller pops the chained lion's balloon
// and lets it fall free, and the spawner drops its lion once; a retry then puts every lion back
// on its marker, ties the chained one again and takes the spawned one away.
TEST(GalleryLions, TheFlightMeetsEveryLionAndTheRetryPutsThemBack) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Lions")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Lions.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* walker = h.component<LionMove>("Lions/Walker");
    auto* left = h.component<LionMove>("Lions/PairLeft");
    auto* right = h.component<LionMove>("Lions/PairRight");
    auto* chained = h.component<LionMove>("Lions/Chained/Lion");
    auto* balloon = h.component<ballonObject>("Lions/Chained/Balloon/Body");
    auto* spawner = h.component<InstantiaterObject>("Spawners/LionSpawner");
    ASSERT_TRUE(goal && walker && left && right && chained && balloon && spawner);
    h.step();

    int walkerTurns = 0, pairTurns = 0;
    float walkerWas = walker->walkDirection(), leftWas = left->walkDirection();
    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) {
        h.step(1, *script);
        walkerTurns += walker->walkDirection() != walkerWas;
        pairTurns += left->walkDirection() != leftWas;
        walkerWas = walker->walkDirection();
        leftWas = left->walkDirection();
    }
    ASSERT_TRUE(goal->GameClear);
    EXPECT_GE(walkerTurns, 2);
    EXPECT_GE(pairTurns, 2);
    EXPECT_TRUE(balloon->boomed);
    EXPECT_TRUE(chained->Released);
    EXPECT_LT(h.find("Lions/Chained/Lion")->position().y, 0.6f) << "fell to the floor";
    ASSERT_TRUE(spawner->spawned());
    EXPECT_EQ(h.scene()->findComponents<LionMove>().size(), 5u);

    h.findComponent<StartLine>()->ResetGame();
    h.step();
    EXPECT_EQ(h.scene()->findComponents<LionMove>().size(), 4u) << "the spawned lion is gone";
    EXPECT_FALSE(spawner->spawned());
    EXPECT_FALSE(balloon->boomed);
    EXPECT_FALSE(chained->Released);
    for (const char* name : {"Walker", "PairLeft", "PairRight"}) {
        SCOPED_TRACE(name);
        const platform::Vec3 start = h.find(std::string("Lions/") + name + "Start")->position();
        const platform::Vec3 now = h.find(std::string("Lions/") + name)->position();
        EXPECT_NEAR(now.x, start.x, 2.0f / 30.0f + 1e-4f) << "one frame's walk from its marker";
        EXPECT_EQ(h.component<LionMove>(std::string("Lions/") + name)->walkDirection(), 1.0f);
    }
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
