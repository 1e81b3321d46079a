#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Clear.h"
#include "LionMove.h"
#include "RotationStopZone.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

// The committed flight of the rotation gallery meets each of its pieces on the way to the goal:
// it takes the gate's key (the bars rise and the lock shakes), passes over the monster its lion
// set spinning (catching the lion), and halts the spinning one while it flies through that one's
// zone; a retry then puts the waiting monster back to sleep on its round shape and its lion back
// on the ramp.
TEST(GalleryRotation, TheFlightOpensTheGateHaltsTheSpinAndTheRetryPutsTheMonstersBack) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Rotation")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Rotation.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* goal = h.findComponent<Clear>();
    auto* gate = h.component<platform::Animator>("Gate/Gate");
    auto* lock = h.component<platform::Animator>("Gate/Lock");
    auto* waiting = h.component<platform::Animator>("Rotations/Waiting");
    auto* spinning = h.component<platform::Animator>("Rotations/Spinning");
    auto* zone = h.component<RotationStopZone>("Rotations/HaltZone");
    auto* lion = h.component<LionMove>("Lions/Lion");
    ASSERT_TRUE(goal && gate && lock && waiting && spinning && zone && lion);
    h.step();
    const float barsClosed = h.find("Gate/Gate/Bars")->position().y;

    bool shook = false;
    bool halted = false;
    bool waitingSpun = false;
    bool caught = false;
    for (int frame = 0; frame < 60 * 30 && !goal->GameClear; ++frame) {
        h.step(1, *script);
        shook = shook || lock->isInState("LockShaking");
        halted = halted ||
                 (zone->insideObjectsCount == 1 && spinning->getFloat("RotationSpeed") == 0.0f);
        waitingSpun = waitingSpun || waiting->isInState("Rotation_Spin");
        caught = caught || lion->isStucked;
    }
    ASSERT_TRUE(goal->GameClear);
    EXPECT_EQ(gate->getFloat("playSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(h.find("Gate/Gate/Bars")->position().y, barsClosed + 4.2f);
    EXPECT_TRUE(shook);
    EXPECT_TRUE(waitingSpun) << "the lion set it spinning";
    EXPECT_TRUE(caught) << "and the monster caught the lion";
    EXPECT_TRUE(h.component<platform::PolygonCollider>("Rotations/Waiting")->enabled());
    EXPECT_TRUE(halted) << "the character halted the spin in its zone";
    EXPECT_EQ(zone->insideObjectsCount, 0);
    EXPECT_EQ(spinning->getFloat("RotationSpeed"), 1.0f) << "and it spun up once left behind";

    h.findComponent<StartLine>()->ResetGame();
    EXPECT_TRUE(waiting->isInState("Rotation_Idle"));
    EXPECT_TRUE(h.component<platform::CircleCollider>("Rotations/Waiting")->enabled());
    EXPECT_FALSE(h.component<platform::PolygonCollider>("Rotations/Waiting")->enabled());
    EXPECT_TRUE(spinning->isInState("StartRotation_Animation"));
    EXPECT_FALSE(lion->isStucked);
    EXPECT_TRUE(h.component<platform::CircleCollider>("Lions/Lion")->enabled());
    EXPECT_EQ(h.find("Lions/Lion")->position(), h.find("Lions/Start")->position());
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

// The pause menu's RESTART pressed while the character hovers in the halt zone: the retry
// gives back a spinning monster, and the zone goes on counting what really enters and leaves it.
TEST(GalleryRotation, ARestartInsideTheHaltZoneLeavesTheMonsterSpinningAndTheZoneCounting) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Rotation")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_Rotation.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* spinning = h.component<platform::Animator>("Rotations/Spinning");
    auto* zone = h.component<RotationStopZone>("Rotations/HaltZone");
    platform::SceneObject* body = h.find("StageRun/Character/MainBody");
    ASSERT_TRUE(spinning && zone && body);
    auto tap = [&](const char* path) {
        auto* rect = h.component<platform::UiRect>(path);
        ASSERT_NE(rect, nullptr) << path;
        const platform::Rect box = rect->screenRect();
        const platform::Vec2 middle = (box.min + box.max) * 0.5f;
        h.touchDown(7, middle);
        h.touchUp(7, middle);
        h.step(2);
    };

    for (int frame = 0; frame < 60 * 30 && zone->insideObjectsCount == 0; ++frame)
        h.step(1, *script);
    ASSERT_EQ(zone->insideObjectsCount, 1);
    platform::Input& input = h.engine().input();
    for (const platform::Touch& touch : std::vector(input.touches()))
        input.fingerCancel(touch.fingerId);
    h.step(5);
    ASSERT_EQ(spinning->getFloat("RotationSpeed"), 0.0f) << "halted while the character is in";
    const platform::Vec3 inside = body->position();

    tap("StageRun/Interface/PauseButton");
    tap("StageRun/Interface/PauseMenu/Panel/Restart");
    h.stepSeconds(1.0);
    EXPECT_EQ(zone->insideObjectsCount, 0);
    EXPECT_EQ(spinning->getFloat("RotationSpeed"), 1.0f) << "the retried stage's monster spins";

    // Carried through the zone again, the character halts the spin and lets it go once more.
    body->setPosition(inside);
    h.step(10);
    EXPECT_EQ(zone->insideObjectsCount, 1);
    EXPECT_EQ(spinning->getFloat("RotationSpeed"), 0.0f);
    body->setPosition(h.find("StageRun/StartZone/Flag")->position());
    h.step(10);
    EXPECT_EQ(zone->insideObjectsCount, 0);
    EXPECT_EQ(spinning->getFloat("RotationSpeed"), 1.0f);
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

}  // namespace
