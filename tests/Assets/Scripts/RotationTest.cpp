/*
 * Plays a small scene of three rotating monsters and one stop zone through the test harness, and
 * checks what starts a spin, what halts it and what a retry puts back. A test calls load() first,
 * which loads the scene into a new harness and steps it once. It then moves parked bodies with
 * carry() and park(), and both step one frame so that the physics sees the move. Results are read
 * from animator states and parameters, enabled colliders and the zone's guest count. The harness
 * keeps its state between steps, so the order of moves decides what a later expectation sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameManager.h"
#include "RotationObject.h"
#include "RotationStopZone.h"
#include "StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleEffect.h"
#include "support/Harness.h"

namespace {

using platform::Vec3;

// Under one reset caller: an idle monster at the origin with its stop zone around it, a
// self-starting one at (12, 0), and an idle one at (24, 0) under an inactive-able group. Free
// bodies parked far away stand in for a lion, a balloon, the character and a second target of
// the zone; the test carries them into the monsters' sensors and the zone.
std::string scene(float rotationSpeed, float offset) {
    // The raw string is closed around the two numbers, which go to the Idle monster alone; Self
    // and Hidden keep the template's values. std::to_string writes plain decimals, so an offset of
    // 0.4 becomes 0.400000, which is valid JSON.
    return R"({"objects": [
      {"name": "Camera", "position": [0, 0], "components": [
         {"type": "Camera", "main": true, "orthographicSize": 8}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "Start", "components": [
         {"type": "StartLine", "StartTimer": 30, "rotationObjectList": "Rotations"}]},
      {"name": "Rotations", "components": [{"type": "rotationEventCaller"}], "children": [
        {"template": "RotationMonster", "name": "Idle", "overrides": [
          {"component": "RotationObject", "fields": {"stopCounter": "Zone",
           "RotationSpeed": )" +
           std::to_string(rotationSpeed) + R"(, "offset": )" + std::to_string(offset) + R"(}}]},
        {"template": "RotationMonster", "name": "Self", "position": [12, 0], "overrides": [
          {"component": "RotationObject", "fields": {"StartRotation": true}}]},
        {"name": "Group", "children": [
          {"template": "RotationMonster", "name": "Hidden", "position": [24, 0], "overrides": [
            {"component": "RotationObject", "fields": {"stopCounter": "Zone"}}]}]}
      ]},
      {"name": "Zone", "position": [0, 6], "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [4, 2]},
         {"type": "RotationStopZone", "RotateAnimator": "Rotations/Idle",
          "targetTags": ["mainBody", "ballon"]}]},
      {"name": "Lion", "tag": "lion", "position": [100, 0], "components": [
         {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]},
      {"name": "Balloon", "tag": "ballon", "position": [100, 10], "components": [
         {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]},
      {"name": "Player", "tag": "mainBody", "position": [100, 20], "components": [
         {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]}
    ]})";
}

// The monster helpers prefix their argument with "Rotations/", so a nested monster is named by its
// path below that object, as in "Group/Hidden".
struct Rotation : ::testing::Test {
    // Null until load() has run, and the helpers below dereference it, so load() has to come first
    // in a test.
    std::unique_ptr<support::Harness> h;

    // Assigning a new harness drops the previous one, so nothing carries over from an earlier
    // load. The single step lets the components run once before a test looks at them, and a scene
    // that logs a warning or an error is rejected here.
    void load(float rotationSpeed = 1.0f, float offset = 0.0f) {
        h = std::make_unique<support::Harness>();
        ASSERT_TRUE(h->loadSceneText(scene(rotationSpeed, offset))) << h->lastError();
        h->step();
        ASSERT_EQ(h->warningCount() + h->errorCount(), 0) << h->logText();
    }
    platform::Animator* animator(const char* monster) const {
        return h->component<platform::Animator>(std::string("Rotations/") + monster);
    }
    RotationObject* monster(const char* name) const {
        return h->component<RotationObject>(std::string("Rotations/") + name);
    }
    // Both colliders are checked, so a monster with both shapes enabled, or neither, fails this
    // helper and idleShape() alike.
    bool spinningShape(const char* name) const {
        const std::string path = std::string("Rotations/") + name;
        return h->component<platform::PolygonCollider>(path)->enabled() &&
               !h->component<platform::CircleCollider>(path)->enabled();
    }
    bool idleShape(const char* name) const {
        const std::string path = std::string("Rotations/") + name;
        return !h->component<platform::PolygonCollider>(path)->enabled() &&
               h->component<platform::CircleCollider>(path)->enabled();
    }
    // Carries a parked body to a place (it arrives at the next physics step) or back away.
    void carry(const char* body, Vec3 to) {
        h->find(body)->setPosition(to);
        h->step();
    }
    // Just the first letter is looked at: Player returns to (100, 20), where the scene put it, and
    // other names go to (100, 40), still far from the monsters and the zone.
    void park(const char* body) { carry(body, {100, body[0] == 'P' ? 20.0f : 40.0f, 0}); }
    // Read from the animator's parameter, which changes while the zone eases it, and not from the
    // field the scene sets on the component.
    float speed() const { return animator("Idle")->getFloat("RotationSpeed"); }
    // The share of a 0.12 s speed change done `frames` frames after the overlap's physics step.
    float eased(int frames) const { return (0.02f + frames * h->frameSeconds()) / 0.12f; }
    int inside() const { return h->component<RotationStopZone>("Zone")->insideObjectsCount; }
};

TEST_F(Rotation, AnIdleMonsterWaitsForALionAndNothingElse) {
    load();
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Idle"));
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Monster_Inner_Idle", 1));
    EXPECT_TRUE(idleShape("Idle"));
    // Taken after load()'s step, so the exact comparison at the end covers just the time in which
    // the two bodies visit.
    const float still = h->find("Rotations/Idle")->rotation();

    for (const char* other : {"Balloon", "Player"}) {
        SCOPED_TRACE(other);
        carry(other, {0.5f, 0, 0});
        h->stepSeconds(0.5);
        EXPECT_TRUE(animator("Idle")->isInState("Rotation_Idle"));
        EXPECT_TRUE(idleShape("Idle"));
        park(other);
    }
    EXPECT_EQ(h->find("Rotations/Idle")->rotation(), still);
    EXPECT_FALSE(h->component<platform::SoundSource>("Rotations/Idle")->isPlaying());
}

TEST_F(Rotation, ALionStartsTheSpinSwapsTheShapesAndIsHeardWhateverTheSoundSwitch) {
    load();
    // Switched off before the lion arrives, so the sound has to start with the switch already at
    // 0.
    h->component<GameManager>("Sound")->Sound_On_Off = 0;
    auto* sound = h->component<platform::SoundSource>("Rotations/Idle");
    const float volume = sound->volume();
    carry("Lion", {1.2f, 0, 0});
    EXPECT_TRUE(spinningShape("Idle"));
    EXPECT_TRUE(h->component<platform::ParticleEffect>("Rotations/Idle/Burst")->isPlaying());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->volume(), volume) << "neither the switch nor the view touches this sound";
    EXPECT_TRUE(animator("Idle")->isInState("StartRotation_Animation"));

    // One frame after the touch the animator is still in its wind-up state; the second that
    // follows is long enough to reach the spin proper.
    const float before = h->find("Rotations/Idle")->rotation();
    h->stepSeconds(1.0);
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Spin"));
    EXPECT_NE(h->find("Rotations/Idle")->rotation(), before) << "it spins";
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Monster_Inner", 1))
        << "the spin's own event starts the inner animation";
}

TEST_F(Rotation, TheSpinsEventStartsTheInnerAnimationAtItsOffset) {
    // An offset other than 0 is needed here: with 0, starting at the offset would look the same as
    // starting from the beginning.
    load(1.0f, 0.4f);
    carry("Lion", {1.2f, 0, 0});
    // The wind-up's event comes 0.15 s into it; the first frame after shows the offset phase.
    for (int frame = 0; frame < 20 && !animator("Idle")->isInState("Rotation_Monster_Inner", 1);
         ++frame)
        h->step();
    // The loop also ends after 20 frames without the state, so the name is asserted before the
    // phase is compared.
    const auto inner = animator("Idle")->currentState(1);
    ASSERT_EQ(inner.name, "Rotation_Monster_Inner");
    EXPECT_NEAR(inner.normalizedTime, 0.4f, 0.001f) << "played at the offset, not moved on yet";
    h->step();
    EXPECT_GT(animator("Idle")->currentState(1).normalizedTime, 0.4f);
}

TEST_F(Rotation, ASelfStartingMonsterSpinsOnItsRoundShapeUntilALionTouchesIt) {
    load();
    EXPECT_TRUE(animator("Self")->isInState("StartRotation_Animation"));
    // Starting by itself leaves the round collider on; the swap to the polygon comes with the
    // lion's touch below.
    EXPECT_TRUE(idleShape("Self"));
    h->stepSeconds(1.0);
    EXPECT_TRUE(animator("Self")->isInState("Rotation_Spin"));
    EXPECT_TRUE(idleShape("Self"));
    carry("Lion", {12.0f, 1.2f, 0});
    EXPECT_TRUE(spinningShape("Self"));
}

TEST_F(Rotation, TheZoneHaltsTheSpinOnceForTwoGuestsAndSpinsItUpWhenBothHaveLeft) {
    load();
    carry("Lion", {1.2f, 0, 0});
    // The lion only has to touch the monster once; the spin continues after it has left, so the
    // zone has something to halt.
    park("Lion");
    carry("Player", {-1, 6, 0});
    EXPECT_EQ(inside(), 1);
    // Eased over 0.12 s: the overlap's physics step counts first, then each frame.
    EXPECT_NEAR(speed(), 1.0f - eased(1), 1e-5f);
    // At 1/30 s a frame, eased(1) is 0.0533 / 0.12, about 0.444, which left the speed near 0.556.
    // This step brings eased(2), about 0.722, and a speed near 0.278.
    h->step();
    EXPECT_NEAR(speed(), 1.0f - eased(2), 1e-5f);
    h->step();
    // The third frame makes 0.02 + 3/30 = 0.12 s, the whole duration, so the speed is exactly 0.
    EXPECT_EQ(speed(), 0.0f);
    const float halted = h->find("Rotations/Idle")->rotation();
    // The guests stand 2 apart with a radius of 0.3 each, so they share the zone without touching.
    carry("Balloon", {1, 6, 0});
    EXPECT_EQ(inside(), 2);
    h->stepSeconds(0.3);
    EXPECT_EQ(speed(), 0.0f);
    EXPECT_EQ(h->find("Rotations/Idle")->rotation(), halted) << "a halted spin does not move";

    park("Player");
    h->stepSeconds(0.3);
    EXPECT_EQ(inside(), 1);
    EXPECT_EQ(speed(), 0.0f) << "one guest is still inside";
    park("Balloon");
    EXPECT_EQ(inside(), 0);
    // The rise begins in the same frame in which the count falls to 0, so one step is enough to
    // see it.
    EXPECT_GT(speed(), 0.0f);
    h->stepSeconds(0.2);
    EXPECT_EQ(speed(), 1.0f);
    EXPECT_NE(h->find("Rotations/Idle")->rotation(), halted);
}

TEST_F(Rotation, AnIncreaseThatInterruptsADecreaseStartsFromTheSpeedReached) {
    load();
    // No lion has come in this test: the zone eases the speed parameter even while the monster is
    // idle.
    carry("Player", {0, 6, 0});
    h->step();
    const float reached = speed();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 0.7f);
    // With about 0.278 reached after two frames, the first rising frame gives 0.278 + 0.444 *
    // 0.722, about 0.599; a rise from 0 would give 0.444.
    park("Player");
    EXPECT_NEAR(speed(), reached + eased(1) * (1.0f - reached), 1e-5f)
        << "rising from where the decrease stopped, not from 0";
    h->stepSeconds(0.2);
    EXPECT_EQ(speed(), 1.0f);
}

TEST_F(Rotation, AFastMonsterComesOutOfTheZoneAtSpeedOne) {
    load(2.0f);
    EXPECT_EQ(speed(), 2.0f);
    carry("Player", {0, 6, 0});
    h->stepSeconds(0.2);
    EXPECT_EQ(speed(), 0.0f);
    park("Player");
    h->stepSeconds(0.2);
    // The rise ends at 1 and not at the 2 the scene asked for, so a visit to the zone changes the
    // speed for good.
    EXPECT_EQ(speed(), 1.0f);
}

TEST_F(Rotation, TheRetryPutsEachMonsterBackAndTheZoneCountsWhatIsStillInside) {
    load(2.0f);
    carry("Lion", {1.2f, 0, 0});
    carry("Lion", {12.0f, 1.2f, 0});
    carry("Lion", {24.0f, 1.2f, 0});
    park("Lion");
    carry("Player", {0, 6, 0});
    h->stepSeconds(0.5);
    // All three must have swapped shapes first, or the checks after the reset could pass on
    // monsters that were never touched.
    ASSERT_TRUE(spinningShape("Idle") && spinningShape("Self") && spinningShape("Group/Hidden"));
    platform::SceneObject* group = h->find("Rotations/Group");
    // Inactive during the reset and active again afterwards, so that its monster shows whether the
    // reset reached it.
    group->setActive(false);

    // The expectations follow without a step, so the reset has to finish within this call.
    h->findComponent<StartLine>()->ResetGame();
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Idle"));
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Monster_Inner_Idle", 1));
    // A trigger left set would send the idle monster into its spin again on a later frame.
    EXPECT_FALSE(animator("Idle")->isTriggerSet("StartRotation"));
    EXPECT_TRUE(idleShape("Idle"));
    EXPECT_EQ(inside(), 1) << "the guest stayed through the retry";
    EXPECT_TRUE(animator("Self")->isInState("StartRotation_Animation"));
    EXPECT_TRUE(spinningShape("Self")) << "a self-starting monster only plays its spin again";
    group->setActive(true);
    EXPECT_TRUE(spinningShape("Group/Hidden")) << "under an inactive object: not reset";

    h->stepSeconds(0.5);
    EXPECT_TRUE(animator("Idle")->isInState("Rotation_Idle")) << "stays idle without a lion";
    EXPECT_EQ(speed(), 0.0f) << "halted again for the guest";
    park("Player");
    // The count returns to 0, neither above nor below, because the retry kept counting this guest;
    // the later entry relies on that.
    EXPECT_EQ(inside(), 0) << "the guest of before the retry leaves";
    h->stepSeconds(0.2);
    EXPECT_EQ(speed(), 1.0f);
    carry("Player", {0, 6, 0});
    h->stepSeconds(0.3);
    EXPECT_EQ(inside(), 1);
    EXPECT_EQ(speed(), 0.0f) << "and the next guest halts it";
}

}  // namespace
