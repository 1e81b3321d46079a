/*
 * Drives the stage hazards (needles, spike, dragon, iron block, iron balloon and wall monster) and
 * checks what a touch does to them and what a retry restores. A test loads a scene, moves the
 * character or flings a tagged box at a hazard, steps frames, then reads colliders, animators,
 * sounds and the death count. The fixture hands the reset callers to the start line, so ResetGame
 * reaches the hazards through them. The hazards stand far apart in one scene, which keeps one
 * test's contacts away from the rest. The last test repeats the death and retry in the shipped
 * gallery scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "BallonEventCaller.h"
#include "DragonEventCaller.h"
#include "DragonObject.h"
#include "IronEventCaller.h"
#include "NeedleEventCaller.h"
#include "NeedleObject.h"
#include "SpikeScript.h"
#include "StageObject.h"
#include "StageRunScene.h"
#include "ballonObject_Iron.h"
#include "ironScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "wallMonster.h"

namespace {

using platform::Vec2;
using stage_run_test::StageRun;

// Writes down the mean impulse of every contact its object begins.
struct ImpactProbe : platform::Component {
    float last = -1.0f;  // the hardest begin since the last clear
    void onContactBegin(const platform::Contact& c) override {
        // A drop may begin several contacts, so only the hardest is kept. The value comes from
        // StageObject::ImpactForce, and a drop test feeds it back as the block's impactThreshold
        // to hit the limit exactly.
        last = std::max(last, StageObject::ImpactForce(c));
    }
    static void describe(platform::ComponentTypeBuilder<ImpactProbe>&) {}
};

// The small stage (start zone around the origin, 2 × 2 m) with a main camera over x −10..10,
// y −5..5, the hazards of the shipped templates under their reset callers and a wall monster's
// box: floor and two side walls far away at x 200.
std::string hazardStage() {
    std::string text = stage_run_test::stageSceneText({});
    const std::string refs = R"("startLineScriptHere": "StartZone")";
    // Starts with a comma because it is spliced in behind the last object of a list that already
    // has entries.
    const std::string extra = R"(,
  {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 5}]},
  {"name": "Needles", "components": [{"type": "NeedleEventCaller"}], "children": [
    {"template": "Needle", "name": "Early", "position": [0.8, 0], "overrides": [
      {"object": "Body", "component": "NeedleObject", "fields": {"playerControlScript": "MainBody",
       )" + refs + R"(, "gameManagerScriptHere": "GameManager"}}]},
    {"template": "Needle", "name": "Seen", "position": [8, 0], "overrides": [
      {"object": "Body", "component": "NeedleObject", "fields": {"playerControlScript": "MainBody",
       )" + refs + R"(, "gameManagerScriptHere": "GameManager"}}]},
    {"template": "Needle", "name": "Unseen", "position": [30, 0], "overrides": [
      {"object": "Body", "component": "NeedleObject", "fields": {"playerControlScript": "MainBody",
       )" + refs + R"(, "gameManagerScriptHere": "GameManager"}}]},
    {"template": "Spike", "position": [0, -30], "overrides": [
      {"object": "Body", "component": "SpikeScript", "fields": {"control": "MainBody", )" +
                              refs + R"(}}]}]},
  {"name": "Dragons", "components": [{"type": "DragonEventCaller"}], "children": [
    {"template": "Dragon", "position": [-6, 0], "overrides": [
      {"object": "Body", "component": "DragonObject", "fields": {"offset": 0.25,
       "gameManagerScriptHere": "GameManager"}}]}]},
  {"name": "Irons", "components": [{"type": "IronEventCaller"}, {"type": "BallonEventCaller"}],
   "children": [
    {"template": "IronBlock", "position": [0, 60]},
    {"template": "IronBalloon", "position": [40, 100]}]},
  {"name": "BalloonFloor", "tag": "wall", "position": [40, 95],
   "components": [{"type": "BoxCollider", "size": [10, 1]}]},
  {"name": "IronWall", "tag": "wall", "position": [0, 50],
   "components": [{"type": "Body", "gravityScale": 0, "mass": 100000, "fixedRotation": true},
     {"type": "BoxCollider", "size": [20, 1]}]},
  {"template": "WallMonster", "position": [200, 0.66]},
  {"name": "MonsterReset", "components": [{"type": "StageResetCall",
     "startLineScriptHere": "StartZone", "target": "WallMonster/Monster",
     "targetComponent": "wallMonster", "operation": "ResetPosition"}]},
  {"name": "Floor", "tag": "wall", "position": [200, -0.5],
   "components": [{"type": "BoxCollider", "size": [20, 1]}]},
  {"name": "SideL", "tag": "wall", "position": [196, 1.5],
   "components": [{"type": "BoxCollider", "size": [1, 2]}]},
  {"name": "SideR", "tag": "wall", "position": [204, 1.5],
   "components": [{"type": "BoxCollider", "size": [1, 2]}]})";
    // The last "]}" in the base text closes the object list and the document, so the insertion
    // puts the new objects at the end of that list. The base text must keep those two characters
    // adjacent: if none were found, insert would throw.
    text.insert(text.rfind("]}"), extra);
    return text;
}

// Loads its own scene instead of calling load(), but fills the same inherited pointers, so helpers
// such as leaveStart and moveCharacter work as in the other stage tests.
struct Hazards : StageRun {
    void SetUp() override {
        // The 2:1 shape matters: an orthographic size of 5 gives half a height of 5 m and half a
        // width of 10 m. The needle at x 8 is therefore in view and the one at x 30 is not.
        h.setScreenSize(1000, 500);
        h.engine().registry().add<ImpactProbe>("ImpactProbe");
        ASSERT_TRUE(h.loadSceneText(hazardStage(), "Stage_1")) << h.lastError();
        h.step();
        line = h.component<StartLine>("StartZone");
        player = h.component<PlayerControl>("MainBody");
        body = h.component<platform::Body>("MainBody");
        // The scene text leaves these lists out, so they are wired by hand here. The balloon list
        // is not set; the balloon test does that itself.
        line->needleObjectList = h.component<NeedleEventCaller>("Needles");
        line->dragonObjectList = h.component<DragonEventCaller>("Dragons");
        line->IronObjectList = h.component<IronEventCaller>("Irons");
        ASSERT_TRUE(line->needleObjectList && line->dragonObjectList && line->IronObjectList);
    }
    platform::PolygonCollider* needleCol(const char* name) const {
        return h.component<platform::PolygonCollider>(std::string("Needles/") + name + "/Body");
    }
    platform::Animator* needleAnim(const char* name) const {
        return h.component<platform::Animator>(std::string("Needles/") + name + "/Body");
    }
    // A free 0.4 m box of the tag, `speed` m/s towards +x from `from`.
    platform::SceneObject& fling(const char* tag, Vec2 from, Vec2 velocity, float mass = 1.0f) {
        platform::SceneObject& thrown = h.scene()->createObject("Thrown");
        thrown.setTag(tag);
        thrown.setPosition({from.x, from.y, 0.0f});
        auto& b = thrown.addComponent<platform::Body>();
        // Without gravity the box flies in a straight line, so its reach is simply speed times
        // time.
        b.setGravityScale(0.0f);
        b.setMass(mass);
        thrown.addComponent<platform::BoxCollider>().setSize({0.4f, 0.4f});
        b.setVelocity(velocity);
        return thrown;
    }
};

TEST_F(Hazards, NeedleKillsTheBodyOnlyDuringARunAndOnlyOnceUntilTheRetry) {
    // The early needle stands at x 0.8, inside the start zone's 1 m half width, so it can be
    // touched while the run has not begun.
    moveCharacter({0.3f, 0.0f}, 3);  // touching the early needle inside the start zone
    EXPECT_FALSE(line->GameStart);
    EXPECT_EQ(player->deaths(), 0) << "harmless before the run";
    EXPECT_TRUE(needleCol("Early")->enabled());

    leaveStart();
    ASSERT_TRUE(line->GameStart);
    moveCharacter({7.7f, 0.0f}, 2);
    EXPECT_EQ(player->deaths(), 1);
    EXPECT_FALSE(line->GameStart) << "the run timer stops";
    // Switching the collider off is what keeps a lasting touch from counting as a second death.
    EXPECT_FALSE(needleCol("Seen")->enabled());
    EXPECT_TRUE(needleAnim("Seen")->isInState("Needle_Idle")) << "a kill is no destruction";

    line->ResetGame();
    h.step();
    EXPECT_TRUE(needleCol("Seen")->enabled());
    // Both states hold at once, under index 1 and index 0, so the retry has to restore the two
    // separately.
    EXPECT_TRUE(needleAnim("Seen")->isInState("Needle_Eyebrush", 1));
    EXPECT_TRUE(needleAnim("Seen")->isInState("Needle_Idle", 0));
}

// Each case throws one tagged box at one needle. Being destroyed and being heard are separate
// columns because the iron case destroys a needle outside the camera's view, which must stay
// silent.
TEST_F(Hazards, PropellerLionAndIronDestroyANeedleWhichSoundsOnlyInView) {
    struct Case {
        const char* tag;
        const char* needle;
        bool destroyed;
        bool heard;
    };
    for (Case c : {Case{"propeller", "Seen", true, true}, Case{"lion", "Seen", true, true},
                   Case{"iron", "Unseen", true, false}, Case{"wall", "Seen", false, false},
                   Case{"train", "Seen", false, false}}) {
        SCOPED_TRACE(c.tag);
        const float x = std::string(c.needle) == "Seen" ? 8.0f : 30.0f;
        auto* sound =
            h.component<platform::SoundSource>(std::string("Needles/") + c.needle + "/Body");
        // Stopped first, so that isPlaying below can only come from this case's hit.
        sound->stop();
        const float volume = sound->volume();
        // Starts 1.5 m to the left at 6 m/s. Twelve frames at 30 per second are 0.4 s, or 2.4 m of
        // free flight, enough to reach the needle.
        platform::SceneObject& thrown = fling(c.tag, {x - 1.5f, 0.0f}, {6.0f, 0.0f});
        h.step(12);
        EXPECT_EQ(!needleCol(c.needle)->enabled(), c.destroyed);
        EXPECT_EQ(needleAnim(c.needle)->isInState("Needle_Dead"), c.destroyed);
        EXPECT_EQ(sound->isPlaying(), c.heard);
        // The silence out of view must not come from turning the source down, since the volume
        // would then stay changed for later hits.
        EXPECT_EQ(sound->volume(), volume);
        // Taken far below first, so that nothing overlaps the needle when the reset switches its
        // collider on again.
        thrown.setPosition({0.0f, -80.0f, 0.0f});
        h.scene()->destroy(thrown);
        h.component<NeedleEventCaller>("Needles")->NeedleResetCaller();
        h.step();
        EXPECT_TRUE(needleCol(c.needle)->enabled());
    }
    // No run was started in this test, and the thrown boxes alone must not count as deaths.
    EXPECT_EQ(player->deaths(), 0);
}

TEST_F(Hazards, SpikeKillsDuringARunAndIsArmedAgainByTheRetry) {
    auto* col = h.component<platform::PolygonCollider>("Needles/Spike/Body");
    leaveStart();
    // The spike stands at y −30, so this puts the character 0.6 m above its origin.
    moveCharacter({0.0f, -29.4f}, 2);
    EXPECT_EQ(player->deaths(), 1);
    EXPECT_FALSE(line->GameStart);
    EXPECT_FALSE(col->enabled());
    line->ResetGame();
    // Checked without stepping a frame: ResetGame itself has to switch the collider on.
    EXPECT_TRUE(col->enabled()) << "a retried stage's spikes kill again";
}

// Each touch starts its own 1.5 s routine and a later touch does not extend an earlier one. With
// touches at 0 s and 1 s, the face is still hurt at about 1.47 s, normal at 1.67 s because the
// first routine ended at 1.5 s, and set to normal once more at 2.5 s.
TEST_F(Hazards, DragonHurtFaceReturnsOneAndAHalfSecondsAfterEachTouch) {
    auto* face = h.component<platform::Sprite>("Dragons/Dragon/Body/Art");
    ASSERT_EQ(face->sprite(), "Dragon");
    platform::SceneObject& prop = fling("propeller", {-8.0f, 0.0f}, {0.0f, 0.0f});
    auto touch = [&] {
        prop.setPosition({-6.9f, 0.0f, 0.0f});
        h.step(2);
        // Pulled back so that the next call begins a new contact; the velocity is cleared because
        // the collision may have pushed the box, which has no gravity or wall to stop it.
        prop.setPosition({-8.5f, 0.0f, 0.0f});
        h.component<platform::Body>("Thrown")->setVelocity({0.0f, 0.0f});
    };
    touch();
    EXPECT_EQ(face->sprite(), "DragonHurt");
    // Takes off the two frames spent inside touch, so the second touch starts one second after the
    // first.
    h.stepSeconds(1.0 - 2 * h.frameSeconds());
    touch();  // one second after the first
    EXPECT_EQ(face->sprite(), "DragonHurt");
    h.stepSeconds(0.4);
    EXPECT_EQ(face->sprite(), "DragonHurt");
    h.stepSeconds(0.2);
    EXPECT_EQ(face->sprite(), "Dragon") << "1.5 s after the first touch, not the second";
    // Set by hand because the face is already normal here. Without this the check below would pass
    // even if the second routine never ran.
    face->setSprite("DragonHurt");
    h.stepSeconds(1.0);
    EXPECT_EQ(face->sprite(), "Dragon") << "the second touch's own routine";
}

TEST_F(Hazards, DragonAttacksOnItsAnimationBeatAndDiesToIronUntilTheRetry) {
    auto* horn = h.component<platform::PolygonCollider>("Dragons/Dragon/Body/Horn");
    auto* bodyCol = h.component<platform::PolygonCollider>("Dragons/Dragon/Body");
    auto* anim = h.component<platform::Animator>("Dragons/Dragon/Body");
    auto* attack = h.component<platform::SoundSource>("Dragons/Dragon/Body");
    // Kill at 1 s of the clip, Safe at 2 s.
    h.stepSeconds(0.9);
    // The horn is sampled about 0.9 s, 1.1 s and 2.1 s after loading, just before the first event,
    // just after it and just after the second.
    EXPECT_FALSE(horn->enabled());
    h.stepSeconds(0.2);
    EXPECT_TRUE(horn->enabled());
    EXPECT_TRUE(attack->isPlaying()) << "in view";
    h.stepSeconds(1.0);
    EXPECT_FALSE(horn->enabled());

    // Thrown upwards from below the dragon: ten frames at 6 m/s cover 2 m, which brings the box
    // from y −2.4 into the body.
    platform::SceneObject& lion = fling("lion", {-6.0f, -2.4f}, {0.0f, 6.0f});
    h.step(10);
    EXPECT_TRUE(bodyCol->enabled()) << "only iron kills it";
    // The iron box flies the same path, so the lion box must be out of its way.
    lion.setPosition({0.0f, -80.0f, 0.0f});
    fling("iron", {-6.0f, -2.4f}, {0.0f, 6.0f});
    h.step(10);
    EXPECT_FALSE(bodyCol->enabled());
    EXPECT_FALSE(horn->enabled());
    EXPECT_TRUE(anim->isInState("Dragon_Dead"));
    EXPECT_TRUE(h.component<platform::SoundSource>("Dragons/Dragon/Body/DeadSound")->isPlaying());

    line->ResetGame();
    EXPECT_TRUE(bodyCol->enabled());
    EXPECT_TRUE(anim->isInState("Dragon_PopUp"));
    // 0.25 is the offset set in the scene text. No frame may run between the reset and this check,
    // or the animation would already have moved on.
    EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.25f);
}

// The iron block dropped flat on the wall at y 50 from a height.
struct IronDrop : Hazards {
    ironScript* iron() const { return h.component<ironScript>("Irons/IronBlock/Block"); }
    platform::SceneObject* block() const { return h.find("Irons/IronBlock/Block"); }
    platform::SoundSource* clang() const {
        return h.component<platform::SoundSource>("Irons/IronBlock/Block");
    }
    platform::SoundSource* thud() const {
        return h.component<platform::SoundSource>("Irons/IronBlock/Block/Sensor");
    }
    // Whether the drop clanged.
    bool drop(float height, float threshold, int frames = 40) {
        // Height is measured from the resting place: the wall's top is at y 50.5 and the block's
        // centre rests 0.5 m above it, at 51. Rotation, speed and spin are cleared so that equal
        // heights give equal impacts. The answer is read from a sound still playing, so calls that
        // expect a clang pass few frames.
        iron()->impactThreshold = threshold;
        clang()->stop();
        thud()->stop();
        block()->setPosition({0.0f, 51.0f + height, 0.0f});
        block()->setRotation(0.0f);
        auto* rb = h.component<platform::Body>("Irons/IronBlock/Block");
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
        h.step(frames);
        return clang()->isPlaying();
    }
};

TEST_F(IronDrop, ClangsAtExactlyItsThresholdAndNotAgainWithinTheCooldown) {
    block()->addComponent<ImpactProbe>();
    // This threshold is out of reach, so the drop only measures the impulse.
    EXPECT_FALSE(drop(2.0f, 1e9f));
    ASSERT_NEAR(block()->position().y, 51.0f, 0.05f) << "resting on the wall";
    const float f = block()->getComponent<ImpactProbe>()->last;
    ASSERT_GT(f, 3.0f);
    block()->getComponent<ImpactProbe>()->last = -1.0f;
    // One representable float above the measured impulse must stay silent, while the next drop,
    // with the threshold equal to it, must clang. Together they pin the comparison as "at least".
    EXPECT_FALSE(drop(2.0f, std::nextafter(f, 1e9f)));
    // Exact equality is intended: if the drop did not repeat to the last bit, the checks on either
    // side of the threshold would prove nothing.
    EXPECT_EQ(block()->getComponent<ImpactProbe>()->last, f) << "the same drop, the same impulse";
    EXPECT_TRUE(drop(2.0f, f, 24));
    EXPECT_TRUE(h.find("IronSpark") && h.find("IronDust")) << "both bursts at the contact";
    EXPECT_NEAR(h.find("IronSpark")->position().y, 50.5f, 0.05f);

    // The default threshold; the second block lands 0.4 s after the first, inside the cooldown.
    h.stepSeconds(1.0);
    // A 2 m fall takes about 0.64 s, so 24 frames (0.8 s) end 0.16 s after the landing. The 0.3 m
    // fall that follows adds about 0.25 s, which gives the 0.4 s between the two landings.
    EXPECT_TRUE(drop(2.0f, 3.0f, 24));
    EXPECT_FALSE(drop(0.3f, 3.0f, 8)) << "cooling down";
    h.stepSeconds(0.5);
    EXPECT_TRUE(drop(2.0f, 3.0f, 24));
}

TEST_F(IronDrop, SensorThudsOnlyWhenEnteringAWallFastAndTheRetryStopsTheBlockOnItsMarker) {
    drop(4.0f, 1e9f);  // about 9 m/s at the wall: above 5
    EXPECT_TRUE(thud()->isPlaying());
    // A 0.6 m fall ends at about 3.4 m/s, below the sensor's limit of 5.
    EXPECT_FALSE(drop(0.6f, 1e9f));
    EXPECT_FALSE(thud()->isPlaying()) << "too slow";
    // Every overlap writes the block's speed alone: the fast entry and the slow one.
    int fast = 0, slow = 0;
    // Only lines that are a number from start to end count, so other log text is skipped. The loop
    // variable hides the fixture's line pointer until the loop ends.
    for (const platform::LogLine& line : h.logLines()) {
        char* end = nullptr;
        const float speed = std::strtof(line.text.c_str(), &end);
        if (end == line.text.c_str() || *end) continue;
        ++(speed >= 5.0f ? fast : slow);
    }
    EXPECT_GE(fast, 1) << h.logText();
    EXPECT_GE(slow, 1);

    // Given a speed on purpose: if the reset kept it, the block would be 0.1 m off in x after the
    // one frame below. The wider tolerance in y leaves room for one frame of falling.
    h.component<platform::Body>("Irons/IronBlock/Block")->setVelocity({3, 1});
    line->ResetGame();
    h.step();
    EXPECT_NEAR(block()->position().x, 0.0f, 1e-3);
    EXPECT_NEAR(block()->position().y, 60.0f, 0.05f);
}

TEST_F(Hazards, WallMonsterWalksOnFloorsAndTurnsOnlyAtSideWallsKeepingItsWayAfterTheRetry) {
    auto* monster = h.component<wallMonster>("WallMonster/Monster");
    auto* rb = h.component<platform::Body>("WallMonster/Monster");
    h.step(10);  // landed on the wall-tagged floor
    EXPECT_FLOAT_EQ(rb->velocity().x, 2.0f);
    EXPECT_EQ(monster->moveDirection, Vec2(1, 0));
    // Bounded so that a monster that never turns fails the test instead of hanging it. 120 frames
    // at 2 m/s allow 8 m, while the right wall's face is only 3.5 m from the start.
    int frames = 0;
    while (monster->moveDirection.x > 0 && frames++ < 120) h.step();
    ASSERT_LT(frames, 120) << "turned at the right wall";
    EXPECT_GT(h.find("WallMonster/Monster")->position().x, 202.0f);
    h.step(2);
    EXPECT_FLOAT_EQ(rb->velocity().x, -2.0f);

    // Lets it walk away from the wall, now to the left, before the retry moves it.
    h.step(20);
    line->ResetGame();  // the scene binds the monster to the stage reset
    h.step();
    // The tolerance covers the frame just stepped, in which it walks about 0.07 m.
    EXPECT_NEAR(h.find("WallMonster/Monster")->position().x, 200.0f, 0.1f);
    EXPECT_EQ(monster->moveDirection, Vec2(-1, 0)) << "walks on the way it last had";
    EXPECT_FLOAT_EQ(rb->velocity().x, -2.0f);
}

TEST_F(Hazards, IronBalloonDropsItsWeightWhenItPopsAndTheRetryHangsTheWeightBack) {
    line->ballonObjectList = h.component<BallonEventCaller>("Irons");
    platform::SceneObject* weight = h.find("Irons/IronBalloon/Weight");
    // Lets the weight settle on its joint, so that the height stored next is the resting one.
    h.step(30);
    const platform::Vec3 hanging = weight->position();
    fling("propeller", {38.6f, 102.4f}, {6.0f, 0.0f});
    h.step(60);
    ASSERT_TRUE(h.component<ballonObject_Iron>("Irons/IronBalloon/Body")->boomed);
    // The floor's top is at y 95.5, so a centre below 96 means the weight has come all the way
    // down.
    EXPECT_LT(weight->position().y, 96.0f) << "dropped to the floor";

    line->ResetGame();
    // Compared exactly and before any frame runs, since gravity and the joint move the weight as
    // soon as the stage steps.
    EXPECT_EQ(weight->position(), h.find("Irons/IronBalloon/WeightStart")->position());
    EXPECT_EQ(h.component<platform::Body>("Irons/IronBalloon/Weight")->velocity(), Vec2(0, 0));
    h.step(30);
    EXPECT_TRUE(h.component<platform::DistanceJoint>("Irons/IronBalloon/Body")->enabled());
    EXPECT_NEAR(weight->position().y, hanging.y, 0.05f) << "hangs from the balloon again";
}

// The shipped gallery: a death on the floor needle, and the retry that follows it puts every
// hazard back as the run found it; the wall monster keeps the way it walks.
TEST(HazardsGallery, DeathOnANeedleAndTheRetryBringBackEveryHazard) {
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_Hazards")) << h.lastError();
    h.step();
    auto* line = h.findComponent<StartLine>();
    auto* player = h.findComponent<PlayerControl>();
    platform::SceneObject* character = h.find("StageRun/Character/MainBody");
    platform::SceneObject* block = h.find("Irons/IronBlock/Block");
    platform::SceneObject* monster = h.find("WallMonster/Monster");
    const platform::Vec3 blockStart = block->position();
    // Gives the monster time to land and start walking, so that the direction stored below is one
    // it really uses.
    h.step(20);
    auto* monsterMove = h.component<wallMonster>("WallMonster/Monster");
    const Vec2 way = monsterMove->moveDirection;

    // First out of the start zone but above the needle, so the run begins without a death; the
    // second move then lowers the character onto it.
    character->setPosition({9.0f, 4.0f, 0.0f});
    h.step(3);
    ASSERT_TRUE(line->GameStart);
    block->setPosition({33.0f, 3.0f, 0.0f});  // knocked about during the run
    character->setPosition({9.0f, 2.0f, 0.0f});
    h.step(3);
    ASSERT_EQ(player->deaths(), 1);
    auto* needle = h.component<platform::PolygonCollider>("Needles/FloorNeedle/Body");
    EXPECT_FALSE(needle->enabled());
    // The test never calls ResetGame here: the death itself must lead to the retry. The wait ends
    // at the first reset or after 10 s at 30 frames per second.
    for (int frame = 0; frame < 30 * 10 && line->resets() == 0; ++frame) h.step();
    ASSERT_EQ(line->resets(), 1);
    EXPECT_TRUE(needle->enabled());
    EXPECT_NEAR(block->position().x, blockStart.x, 1e-3);
    EXPECT_NEAR(block->position().y, blockStart.y, 0.02);
    EXPECT_NEAR(monster->position().x, 31.0f, 0.1f);
    EXPECT_EQ(monsterMove->moveDirection, way);
    EXPECT_EQ(h.warningCount(), 0) << h.logText();
}

}  // namespace
