#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GameManager.h"
#include "InstantiaterEventCaller.h"
#include "InstantiaterObject.h"
#include "LionEventCaller.h"
#include "LionMove.h"
#include "StageObject.h"
#include "ballonObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// A pad's own push is a small force while the lion overlaps it, so the velocities below allow for
// it: what they tell apart is the lion's walk (±2 m/s).

// Writes down the mean impulse of every contact its object's body begins.
struct LionImpactProbe : platform::Component {
    std::vector<float> impacts;
    void onContactBegin(const platform::Contact& c) override {
        impacts.push_back(StageObject::ImpactForce(c));
    }
    static void describe(platform::ComponentTypeBuilder<LionImpactProbe>&) {}
};

// A lion from the shipped template under the lions' reset caller, with its start marker.
std::string lion(const char* name, Vec2 at, const std::string& fields = "") {
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    return std::string(R"(, {"name": ")") + name + R"(Start", "position": [)" + x + ", " + y +
           R"(]}, {"template": "Lion", "name": ")" + name + R"(", "position": [)" + x + ", " + y +
           R"(], "overrides": [{"component": "LionMove", "fields": {"OriginalPosition": "Lions/)" +
           name + R"(Start", "gameManagerScriptHere": "Sound")" + fields + "}}]}";
}

std::string box(const char* name, const char* tag, const char* layer, Vec2 at, Vec2 size,
                const std::string& extra = "") {
    return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag + R"(", "layer": ")" +
           layer + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(size.x) +
           ", " + std::to_string(size.y) + "]" + extra + "}]}";
}

// A main camera over 20 × 10 m centred on (0, 0), the stage's sound switch, a floor on the ground
// layer whose top is y = 0, the lions under their caller and `extra` objects at the top level.
std::string sceneWith(const std::string& lions, const std::string& extra = "") {
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 5}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]})" +
           box("Floor", "wall", "ground", {0, -0.5f}, {200, 1}) +
           R"(, {"name": "Lions", "components": [{"type": "LionEventCaller"}], "children": [
           {"name": "Origin"})" +
           lions + "]}" + extra + "]}";
}

struct Lion : ::testing::Test {
    std::unique_ptr<support::Harness> h;

    void load(const std::string& lions, const std::string& extra = "") {
        h = std::make_unique<support::Harness>();
        h->setScreenSize(1000, 500);
        platform::ComponentRegistry& registry = h->engine().registry();
        registry.add<LionImpactProbe>("LionImpactProbe");
        ASSERT_TRUE(h->loadSceneText(sceneWith(lions, extra))) << h->lastError();
        h->step();
    }
    LionMove* move(const char* name) const {
        return h->component<LionMove>(std::string("Lions/") + name);
    }
    platform::Body* body(const char* name) const {
        return h->component<platform::Body>(std::string("Lions/") + name);
    }
    float x(const char* name) const { return h->find(std::string("Lions/") + name)->position().x; }
    // Steps until the lion's walking direction changes (at most `frames`); the frames taken.
    int framesUntilTurn(const char* name, int frames) {
        const float was = move(name)->walkDirection();
        for (int n = 1; n <= frames; ++n) {
            h->step();
            if (move(name)->walkDirection() != was) return n;
        }
        return -1;
    }
};

TEST_F(Lion, WalksOnTheFloorAndTurnsAtOnceOnASideHitButNotOnLanding) {
    // Dropped from 1 m: the landing is a hit from below and does not turn it.
    load(lion("A", {0, 1.5f}), box("Wall", "wall", "ground", {4, 1}, {1, 2}));
    h->step(20);
    ASSERT_TRUE(move("A")->grounded());
    EXPECT_EQ(move("A")->walkDirection(), 1.0f);
    EXPECT_NEAR(body("A")->velocity().x, 2.0f, 1e-4);
    const int frames = framesUntilTurn("A", 60);
    ASSERT_GT(frames, 0) << "never turned at the wall";
    // Turned in the frame the contact began, before the wall could be left behind.
    EXPECT_NEAR(x("A"), 3.5f - 0.5f, 0.1f);
    h->step();
    EXPECT_NEAR(body("A")->velocity().x, -2.0f, 1e-4);
    EXPECT_EQ(h->component<platform::Animator>("Lions/A")->getFloat("direction"), -1.0f);
    h->step(30);
    EXPECT_LT(x("A"), 1.5f);
    EXPECT_EQ(move("A")->walkDirection(), -1.0f);
}

TEST_F(Lion, TheTagsThatTurnItAndTheOnesThatDoNot) {
    struct Case {
        const char* tag;
        bool turns;
    };
    for (Case c :
         {Case{"wall", true}, Case{"wall2", true}, Case{"rock", true}, Case{"wood", true},
          Case{"iron", true}, Case{"spike", true}, Case{"train", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        load(lion("A", {0, 0.5f}), box("Block", c.tag, "Default", {2, 0.5f}, {1, 1}));
        h->step(25);
        EXPECT_EQ(move("A")->walkDirection(), c.turns ? -1.0f : 1.0f);
    }
}

TEST_F(Lion, TwoLionsMeetingHeadOnBothTurn) {
    // B turns at the wall first and walks back into A.
    load(lion("A", {-2, 0.5f}) + lion("B", {2, 0.5f}),
         box("Wall", "wall", "ground", {3.5f, 1}, {1, 2}));
    ASSERT_GT(framesUntilTurn("B", 30), 0);
    ASSERT_EQ(move("A")->walkDirection(), 1.0f);
    ASSERT_GT(framesUntilTurn("A", 60), 0);
    EXPECT_EQ(move("A")->walkDirection(), -1.0f);
    EXPECT_EQ(move("B")->walkDirection(), 1.0f);
    EXPECT_LT(x("B") - x("A"), 1.1f) << "they met";
}

TEST_F(Lion, InTheAirAnAlmostStoppedLionCreepsAndAFastOneKeepsItsVelocity) {
    struct Case {
        Vec2 velocity;
        Vec2 expected;
    };
    // moveSpeed 2: below 2/9 ≈ 0.222 m/s it creeps at 0.2 m/s in its direction.
    for (Case c : {Case{{0, 0}, {0.2f, 0}}, Case{{0.1f, 0.1f}, {0.2f, 0.1f}},
                   Case{{0, -5}, {0, -5}}, Case{{0.3f, 0}, {0.3f, 0}}}) {
        SCOPED_TRACE(c.velocity.x + c.velocity.y);
        load(lion("A", {0, 4}));
        body("A")->setGravityScale(0.0f);
        body("A")->setVelocity(c.velocity);
        h->engine().frame(0.0f);  // a frame hook without a physics step
        EXPECT_FALSE(move("A")->grounded());
        EXPECT_NEAR(body("A")->velocity().x, c.expected.x, 1e-5);
        EXPECT_NEAR(body("A")->velocity().y, c.expected.y, 1e-5);
    }
}

// A pad of the given flags at x = -2, the lion walking left from x = 0 into it.
struct PadCase {
    const char* flags;
    bool turns;
    bool boosts;
};

TEST_F(Lion, APadAgainstTheWalkTurnsItAfterTheWaitAndHoldsItsVelocityForTheCooldown) {
    for (PadCase c :
         {PadCase{R"("boostRight": true)", true, true},
          PadCase{R"("boostLeft": true)", false, true}, PadCase{R"("boostUp": true)", false, false},
          PadCase{R"("boostLeft": true, "boostRight": true)", false, false}}) {
        SCOPED_TRACE(c.flags);
        load(lion("A", {1, 0.5f}),
             std::string(R"(, {"name": "Pad", "tag": "boost", "position": [-2, 0.5],
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1]},
                                {"type": "speedUp", )") +
                 c.flags + "}]}" + box("Wall", "wall", "ground", {3, 1}, {1, 2}));
        ASSERT_GT(framesUntilTurn("A", 30), 0);  // off the wall: now walking left to the pad
        int frames = 0;
        while (!move("A")->boosting() && x("A") > -3.0f && frames++ < 60) h->step();
        EXPECT_EQ(move("A")->boosting(), c.boosts);
        if (!c.boosts) {
            h->step(4);
            EXPECT_EQ(move("A")->walkDirection(), -1.0f);
            continue;
        }
        // The overlap began inside this frame's physics; the 0.06 s wait ends on the second
        // frame of 1/30 s after it (0.033 s is not yet enough, 0.067 s is).
        body("A")->setVelocity({0, 0});
        h->step();
        EXPECT_EQ(move("A")->walkDirection(), -1.0f);
        // The pad's own push is small next to the walk's 2 m/s.
        EXPECT_NEAR(body("A")->velocity().x, 0.0f, 0.1f) << "a boosted lion leaves its velocity";
        h->step();
        EXPECT_EQ(move("A")->walkDirection(), c.turns ? 1.0f : -1.0f);
        // The turn sets the velocity once; the walk itself waits for the cooldown (0.8 s).
        body("A")->setVelocity({0, 0});
        h->step(21);  // 0.767 s since the entry
        EXPECT_TRUE(move("A")->boosting());
        EXPECT_NEAR(body("A")->velocity().x, 0.0f, 0.1f);
        h->step(2);  // 0.833 s
        EXPECT_FALSE(move("A")->boosting());
        EXPECT_NEAR(body("A")->velocity().x, c.turns ? 2.0f : -2.0f, 0.05f);
    }
}

TEST_F(Lion, ARotatingBodyCatchesItAndFadesItOutUntilTheRetryBringsItBack) {
    // The rotating object's solid body is on the "rotation" layer: the caller lets lions pass
    // through it, so only its "rotationBody" trigger catches the lion.
    load(lion("A", {0, 0.5f}), box("Solid", "Untagged", "rotation", {2.5f, 0.5f}, {1, 1}) +
                                   box("Zone", "rotationBody", "Default", {2.5f, 0.5f},
                                       {0.6f, 0.6f}, R"(, "isTrigger": true)"));
    platform::PhysicsWorld& world = platform::PhysicsWorld::of(*h->scene());
    const auto& settings = h->engine().projectSettings();
    EXPECT_FALSE(world.layersCollide(settings.layerIndex("rotation"), settings.layerIndex("lion")));
    int frames = 0;
    while (!move("A")->isStucked && frames++ < 60) h->step();
    ASSERT_TRUE(move("A")->isStucked);
    EXPECT_EQ(move("A")->walkDirection(), 1.0f) << "passed into the solid without a turn";
    EXPECT_TRUE(move("A")->Released);
    EXPECT_FALSE(h->component<platform::CircleCollider>("Lions/A")->enabled());
    EXPECT_EQ(body("A")->gravityScale(), 0.0f);
    auto* eye = h->component<platform::Sprite>("Lions/A/Eye");
    auto* frame = h->component<platform::Sprite>("Lions/A/Frame");
    // The fade's first pass (t = 0) ran in the physics step that caught it and counted that
    // step's 0.02 s; the frame's own pass followed, then one per frame of 1/30 s.
    EXPECT_GT(body("A")->speed(), 0.0f);
    EXPECT_NEAR(frame->color().a, 1.0f - 0.02f / 0.08f, 1e-5);
    h->step();
    EXPECT_NEAR(frame->color().a, 1.0f - (0.02f + 1.0f / 30.0f) / 0.08f, 1e-5);
    EXPECT_FALSE(body("A")->isKinematic());
    h->step();
    EXPECT_TRUE(body("A")->isKinematic());
    EXPECT_EQ(body("A")->velocity(), Vec2(0, 0));
    for (const char* part : {"Eye", "Mouth", "Nose", "Innerbody", "Frame"}) {
        auto* sprite = h->component<platform::Sprite>(std::string("Lions/A/") + part);
        EXPECT_EQ(sprite->color(), eye->color()) << part;
        EXPECT_EQ(sprite->color().a, 0.0f) << part;
    }
    EXPECT_EQ(h->component<platform::Animator>("Lions/A")->getFloat("direction"), 0.0f);
    const float caughtAt = x("A");
    h->step(30);
    EXPECT_EQ(x("A"), caughtAt) << "stays where it was caught";

    h->component<LionEventCaller>("Lions")->LionResetCaller();
    EXPECT_FALSE(move("A")->isStucked);
    EXPECT_EQ(x("A"), 0.0f) << "back at its marker";
    h->step();
    EXPECT_NEAR(body("A")->velocity().x, 2.0f, 1e-4) << "walking right";
    EXPECT_EQ(frame->color().a, 1.0f);
    EXPECT_TRUE(h->component<platform::CircleCollider>("Lions/A")->enabled());
    EXPECT_EQ(body("A")->gravityScale(), 1.0f);
    EXPECT_FALSE(body("A")->isKinematic());
    EXPECT_EQ(move("A")->walkDirection(), 1.0f);
    EXPECT_EQ(h->component<platform::Animator>("Lions/A")->getFloat("direction"), 1.0f);
}

TEST_F(Lion, ALionOutsideItsCallerKeepsItsStateOnTheRetry) {
    load(lion("A", {0, 0.5f}), R"(, {"name": "StrayStart", "position": [-4, 0.5]},
         {"template": "Lion", "name": "Stray", "position": [-4, 0.5], "overrides": [
          {"component": "LionMove", "fields": {"OriginalPosition": "StrayStart"}}]})");
    h->step(15);
    const float stray = h->find("Stray")->position().x;
    h->component<LionEventCaller>("Lions")->LionResetCaller();
    EXPECT_EQ(x("A"), 0.0f);
    EXPECT_EQ(h->find("Stray")->position().x, stray);
}

// The same throw into a heavy block, repeated exactly, either side of its own impact, in and out
// of view. (A block on a body: a wall without one reports its first touch with no impulse.)
TEST_F(Lion, AHardHitBurstsAtOrAboveTheThresholdAndSoundsOnlyInView) {
    auto throwAtWall = [&](float at) {
        load(lion("A", {at, 3}, R"(, "impactThreshold": 1e9)"),
             R"(, {"name": "Wall", "tag": "wall", "position": [)" + std::to_string(at + 1.1f) +
                 R"(, 3], "components": [{"type": "Body", "gravityScale": 0, "mass": 50},
                     {"type": "BoxCollider", "size": [1, 4]}]})");
        body("A")->setGravityScale(0.0f);
        body("A")->setVelocity({8, 0});
    };
    float impact = 0.0f;
    {
        throwAtWall(0);
        h->find("Lions/A")->addComponent<LionImpactProbe>();
        h->step(30);
        const auto& seen = h->component<LionImpactProbe>("Lions/A")->impacts;
        ASSERT_FALSE(seen.empty());
        impact = seen.front();
        EXPECT_GT(impact, 5.0f);
    }
    struct Case {
        float threshold;
        float x;  // 20 m is outside the camera's view
        bool burst;
        bool sound;
    };
    const float above = std::nextafter(impact, std::numeric_limits<float>::infinity());
    for (Case c : {Case{impact, 0, true, true}, Case{above, 0, false, false},
                   Case{impact, 20, true, false}}) {
        SCOPED_TRACE(c.threshold);
        SCOPED_TRACE(c.x);
        throwAtWall(c.x);
        move("A")->impactThreshold = c.threshold;
        auto* roar = h->component<platform::SoundSource>("Lions/A");
        const float volume = roar->volume();
        h->step(3);  // the burst's copy removes itself after half a second
        EXPECT_EQ(h->find("LionBoom") != nullptr, c.burst);
        EXPECT_EQ(roar->isPlaying(), c.sound);
        if (!c.sound) {
            EXPECT_EQ(roar->volume(), volume);
        }
    }
}

TEST_F(Lion, AChainedLionWalksOnlyOnGroundAndFallsFreeWhenItsBalloonPops) {
    // Held in the air by its balloon (a kinematic lion hangs still), over the floor.
    load(R"(, {"template": "ChainedLion", "position": [0, 3], "overrides": [
            {"object": "Lion", "component": "Body", "fields": {"bodyType": "kinematic"}},
            {"object": "Balloon/Body", "component": "ballonObject",
             "fields": {"gameManagerScriptHere": "Sound"}}]})",
         R"(, {"name": "Spike", "tag": "spike", "position": [-3, 6.4], "components": [
              {"type": "Body", "gravityScale": 0, "mass": 0.05},
              {"type": "CircleCollider", "radius": 0.2}]})");
    auto* tied = h->component<LionMove>("Lions/ChainedLion/Lion");
    ASSERT_TRUE(tied && tied->Chained);
    h->step(10);
    EXPECT_FALSE(tied->grounded());
    EXPECT_FALSE(tied->Released);
    EXPECT_NEAR(h->find("Lions/ChainedLion/Lion")->position().x, 0.0f, 1e-5) << "no walk in air";
    // A spike drifts into the balloon: it pops, and the lion drops and walks off.
    auto* balloon = h->component<ballonObject>("Lions/ChainedLion/Balloon/Body");
    h->component<platform::Body>("Spike")->setVelocity({4, 0});
    int frames = 0;
    while (!balloon->boomed && frames++ < 60) h->step();
    ASSERT_TRUE(balloon->boomed);
    EXPECT_TRUE(tied->Released);
    h->step();
    auto* lionBody = h->component<platform::Body>("Lions/ChainedLion/Lion");
    EXPECT_FALSE(lionBody->isKinematic());
    h->step(40);
    EXPECT_TRUE(tied->grounded());
    EXPECT_GT(h->find("Lions/ChainedLion/Lion")->position().x, 0.5f);

    // The retry ties it again and hangs it where it started.
    h->component<LionEventCaller>("Lions")->LionResetCaller();
    EXPECT_FALSE(tied->Released);
    EXPECT_EQ(h->find("Lions/ChainedLion/Lion")->position(), Vec3(0, 3, 0));
}

TEST_F(Lion, ACaughtChainedLionCutsItsBalloonLooseWithoutPoppingIt) {
    load(
        R"(, {"template": "ChainedLion", "position": [0, 0.5], "overrides": [
            {"object": "Balloon/Body", "component": "ballonObject",
             "fields": {"gameManagerScriptHere": "Sound"}}]})",
        box("Zone", "rotationBody", "Default", {2, 0.5f}, {0.6f, 0.6f}, R"(, "isTrigger": true)"));
    auto* tied = h->component<LionMove>("Lions/ChainedLion/Lion");
    auto* balloon = h->component<ballonObject>("Lions/ChainedLion/Balloon/Body");
    int frames = 0;
    while (!tied->isStucked && frames++ < 60) h->step();
    ASSERT_TRUE(tied->isStucked);
    EXPECT_TRUE(balloon->lionIsRemoved());
    EXPECT_FALSE(balloon->boomed);
    EXPECT_TRUE(
        h->component<platform::DistanceJoint>("Lions/ChainedLion/Balloon/Body")->broken() ||
        !h->component<platform::DistanceJoint>("Lions/ChainedLion/Balloon/Body")->enabled());
}

// The player's body (a "mainBody") passes through the spawner's trigger twice.
TEST_F(Lion, TheSpawnerFiresOncePerRunAndTheRetryTakesItsLionAway) {
    load("", R"(, {"name": "Spawners", "components": [{"type": "InstantiaterEventCaller"}],
          "children": [{"template": "LionSpawner", "position": [0, 2], "overrides": [
            {"component": "InstantiaterObject", "fields": {"gameManagerScriptHere": "Sound"}}]}]},
         {"name": "Player", "tag": "mainBody", "position": [-3, 2], "components": [
           {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}]})");
    auto* player = h->component<platform::Body>("Player");
    auto* spawner = h->component<InstantiaterObject>("Spawners/LionSpawner");
    auto fly = [&](float vx) {
        player->setVelocity({vx, 0});
        h->step(30);
    };
    auto lions = [&] { return h->scene()->findComponents<LionMove>().size(); };
    fly(6);  // through, to x = 3
    ASSERT_TRUE(spawner->spawned());
    EXPECT_EQ(lions(), 1u);
    auto* spawned = spawner->spawned()->getComponent<LionMove>();
    EXPECT_EQ(spawned->gameManagerScriptHere.get(), h->findComponent<GameManager>());
    fly(-6);  // back through
    fly(6);
    EXPECT_EQ(lions(), 1u);

    h->component<InstantiaterEventCaller>("Spawners")->InstantiaterResetCaller();
    h->step();
    EXPECT_EQ(lions(), 0u);
    EXPECT_FALSE(spawner->spawned());
    fly(-6);
    EXPECT_EQ(lions(), 1u);
    EXPECT_EQ(h->warningCount() + h->errorCount(), 0) << h->logText();
}

}  // namespace
