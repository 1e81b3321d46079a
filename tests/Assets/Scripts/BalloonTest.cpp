/*
 * These tests run the real balloon scripts in a headless engine, on small scenes assembled as JSON
 * text, and watch how a balloon pops, frees its lion and is tied again. The fixture builds a new
 * engine for each load, and its helpers then push, wedge or throw bodies at the balloon while the
 * test steps the physics. Pops come about through real contacts, so positions, speeds and masses
 * are chosen to make one cause act at a time. A load has to come before any other helper, as they
 * all reach into the scene it creates. The last test covers both shielded kinds and builds its own
 * scenes without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BallonEventCaller.h"
#include "GameManager.h"
#include "LionMove.h"
#include "StageObject.h"
#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "ballon_deathZone_Normal.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// Writes down the mean impulse of every contact its object's body begins.
struct ImpactProbe : platform::Component {
    // In the order the contacts began, so the front entry is the first hit of a throw.
    std::vector<float> impacts;
    void onContactBegin(const platform::Contact& c) override {
        // Uses the scripts' own force function, so a recorded value can serve directly as an
        // impactThreshold.
        impacts.push_back(StageObject::ImpactForce(c));
    }
    static void describe(platform::ComponentTypeBuilder<ImpactProbe>&) {}
};

// A balloon from the shipped template tied to its peg at (0, 0) (the balloon floats at
// (0, 3.2)), a 1 kg player body without gravity, a main camera over 20 × 10 m centred on
// (0, 0) and the stage's sound switch. `extra` adds objects; `balloon` overrides the placement.
std::string sceneWith(const std::string& extra, const std::string& balloon = "") {
    // Both arguments are spliced in behind an existing element, `balloon` into the template's
    // overrides and `extra` into the top-level objects, so each must be empty or begin with a
    // comma.
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 5}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "Player", "tag": "mainBody", "position": [-3, 0], "components": [
         {"type": "Body", "gravityScale": 0, "mass": 1},
         {"type": "CircleCollider", "radius": 0.3},
         {"type": "Animator", "controller": "Skyrotor"}]},
      {"name": "Lion", "tag": "lion", "position": [-6, 0], "components": [{"type": "LionMove"}]},
      {"name": "Balloons", "components": [{"type": "BallonEventCaller"}], "children": [
        {"template": "Balloon", "overrides": [
          {"object": "Body", "component": "ballonObject", "fields": {
            "MainBodyRB": "Player", "ScaredAniHere": "Player", "LionMoveHere": "Lion",
            "gameManagerScriptHere": "Sound"}})" +
           balloon + R"(]}]})" + extra + "]}";
}

// Returns one scene object with a leading comma, ready to be used as `extra` or chained with
// another box. `body` lands in the components array behind the collider, so it too needs its own
// leading comma; without it the box has a collider but no Body.
std::string box(const char* name, const char* tag, Vec2 at, Vec2 size, const std::string& body) {
    return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(size.x) +
           ", " + std::to_string(size.y) + "]}" + body + "]}";
}

struct Balloon : ::testing::Test {
    // A fresh engine per load, so repeated runs also start their physics clock alike.
    std::unique_ptr<support::Harness> h;
    // Points into the scene owned by `h`, so it is good only until the next load replaces the
    // harness.
    ballonObject* balloon = nullptr;

    // The probe type is registered before a test adds it to an object. The step at the end runs
    // the scene once, so tests begin with a balloon that has already started.
    void load(const std::string& extra, const std::string& overrides = "") {
        h = std::make_unique<support::Harness>();
        // The 2:1 screen widens the camera's half height of 5 to a half width of 10, which gives
        // the 20 × 10 m view the visibility test counts on.
        h->setScreenSize(1000, 500);
        h->engine().registry().add<ImpactProbe>("ImpactProbe");
        ASSERT_TRUE(h->loadSceneText(sceneWith(extra, overrides))) << h->lastError();
        balloon = h->component<ballonObject>("Balloons/Balloon/Body");
        ASSERT_TRUE(balloon);
        h->step();
    }
    platform::SceneObject* body() const { return h->find("Balloons/Balloon/Body"); }
    platform::SoundSource* pop() const {
        return h->component<platform::SoundSource>("Balloons/Balloon/Body");
    }
    platform::DistanceJoint* joint() const {
        return h->component<platform::DistanceJoint>("Balloons/Balloon/Body");
    }
    // Asks for the script's flag and the animator's state together, so a flag set without the pop
    // animation does not count.
    bool popped() const {
        return balloon->boomed &&
               h->component<platform::Animator>("Balloons/Balloon/Body")->isInState("Ballon_Boom");
    }
    // Drives the balloon into a block with a crusher, both walls, until it pops (or 20 frames).
    static std::string crushers() {
        // Both boxes wait about 100 m away, and 10 m apart, so they touch neither the balloon nor
        // each other until crush() fetches them. The crusher is kinematic so that the balloon
        // cannot push it back.
        return box("Block", "wall", {100, 0}, {2, 2}, "") +
               box("Crusher", "wall", {100, 10}, {2, 2},
                   R"(, {"type": "Body", "bodyType": "kinematic"})");
    }
    // Works from the balloon's present position, so it also serves after the string is cut and the
    // balloon has drifted. With boxes 2 m wide, the block's near face stands 0.56 m to the right
    // of the centre and the crusher's 0.6 m to the left; that 1.16 m gap then closes at 1.5 m/s.
    void crush() {
        const Vec3 at = body()->position();
        h->find("Block")->setPosition({at.x + 1.56f, at.y, 0.0f});
        h->find("Crusher")->setPosition({at.x - 1.6f, at.y, 0.0f});
        h->component<platform::Body>("Crusher")->setVelocity({1.5f, 0.0f});
        for (int frame = 0; frame < 20 && !balloon->boomed; ++frame) h->step();
        // Both are parked again, and the crusher stopped, because a kinematic body keeps its
        // velocity. This leaves the space clear for a retry and lets crush() be called twice in
        // one test.
        h->find("Block")->setPosition({100, 0, 0});
        h->find("Crusher")->setPosition({100, 10, 0});
        h->component<platform::Body>("Crusher")->setVelocity({0.0f, 0.0f});
    }
    // Sends a dynamic body of the tag at the balloon from below-left at the given speed.
    void fling(const char* tag, float speed, float mass = 1.0f) {
        // Starts 1.2 m left of and 1.2 m below the balloon's resting place at (0, 3.2), so the
        // diagonal throw heads for its centre. It expects the balloon to be still there.
        platform::SceneObject& thrown = h->scene()->createObject("Thrown");
        thrown.setTag(tag);
        thrown.setPosition({-1.2f, 2.0f, 0.0f});
        auto& b = thrown.addComponent<platform::Body>();
        b.setGravityScale(0.0f);
        b.setMass(mass);
        auto& c = thrown.addComponent<platform::PolygonCollider>();
        c.setPoints({{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}});
        // The speed is split evenly over both axes: 8 m/s becomes about 5.66 on each, and the
        // length stays 8.
        b.setVelocity(Vec2{1.0f, 1.0f} * (speed / std::sqrt(2.0f)));
    }
};

TEST_F(Balloon, FloatsOnItsStringUntilThePropellerPopsItAndShovesThePlayerAway) {
    load(box("Propeller", "propeller", {-1.3f, 3.0f}, {0.4f, 0.4f},
             R"(, {"type": "Body", "gravityScale": 0})"));
    // The propeller has no gravity and no velocity yet, so these steps show that the balloon stays
    // whole when nothing touches it.
    h->step(10);
    EXPECT_FALSE(balloon->boomed);
    const auto* string = h->component<platform::LineRenderer>("Balloons/Balloon/String");
    EXPECT_TRUE(string->enabled());
    EXPECT_NEAR(string->point(1).y, 0.0f, 1e-5);  // down to the peg
    EXPECT_NEAR(string->point(0).y, body()->position().y - 0.72f, 1e-3);

    // The propeller drifts into the balloon's left side; the player sits down-left of it.
    h->component<platform::Body>("Propeller")->setVelocity({3, 0});
    // The bound ends the loop if the propeller misses; the assertion after it then fails instead
    // of the test hanging.
    int frames = 0;
    while (!balloon->boomed && frames++ < 30) h->step();
    ASSERT_TRUE(popped());
    EXPECT_TRUE(pop()->isPlaying());
    EXPECT_FALSE(string->enabled());
    EXPECT_TRUE(h->component<LionMove>("Lion")->Released);
    EXPECT_FALSE(h->component<platform::PolygonCollider>("Balloons/Balloon/Body")->enabled());
    EXPECT_TRUE(h->logContains("Joint Broken!"));
    // 1.6 × force (120) on each axis for one 0.02 s step of a 1 kg body: 3.84 m/s.
    h->step();
    // The length is compared because turning the axes does not change it: 3.84 on both gives about
    // 5.43 m/s. The single components shift with the turn, so they are only held below -3.
    const Vec2 shove = h->component<platform::Body>("Player")->velocity();
    // Along the balloon's own axes, which the hit turned a little.
    EXPECT_NEAR(shove.length(), 3.84f * std::sqrt(2.0f), 0.01f);
    EXPECT_LT(shove.x, -3.0f);
    EXPECT_LT(shove.y, -3.0f);
    EXPECT_TRUE(joint()->broken());
    EXPECT_FALSE(joint()->enabled());
}

// The same throw, repeated exactly, either side of its own impact force.
TEST_F(Balloon, AHitPopsAtOrAboveTheThresholdOnly) {
    // The first pass measures the throw. A threshold of 1e9 is out of its reach, so the balloon
    // survives and the probe can record the impact; the tag is one that does not pop by itself.
    float impact = 0.0f;
    {
        load("", R"(, {"object": "Body", "component": "ballonObject",
                       "fields": {"impactThreshold": 1e9}})");
        body()->addComponent<ImpactProbe>();
        fling("Untagged", 8.0f);
        h->step(20);
        const auto& seen = body()->getComponent<ImpactProbe>()->impacts;
        ASSERT_FALSE(seen.empty());
        impact = seen.front();
        EXPECT_GT(impact, 0.0f);
        EXPECT_FALSE(balloon->boomed);
    }
    struct Case {
        float threshold;
        bool pops;
    };
    // Neighbouring float values pin the comparison down: a threshold equal to the impact pops, the
    // very next float above it does not. This works only if the throw repeats bit for bit, hence
    // the fresh engine and the same load and step count in each run.
    for (Case c : {Case{impact, true},
                   Case{std::nextafter(impact, std::numeric_limits<float>::infinity()), false}}) {
        SCOPED_TRACE(c.threshold);
        balloon = nullptr;
        load("", R"(, {"object": "Body", "component": "ballonObject",
                       "fields": {"impactThreshold": 1e9}})");
        // Lowered on the live component after loading, so the scene text stays the same as in the
        // measuring run.
        balloon->impactThreshold = c.threshold;
        fling("Untagged", 8.0f);
        h->step(20);
        EXPECT_EQ(balloon->boomed, c.pops);
        EXPECT_EQ(h->component<LionMove>("Lion")->Released, c.pops);
    }
}

// At 0.05 kg and 2 m/s the thrown body carries a momentum of just 0.1 kg·m/s, too little to pop by
// force, so a pop here is due to the tag. The slow approach is why it gets 40 steps where the fast
// throws get 20.
TEST_F(Balloon, SpikesAndHornsPopAtAnyForceAndOtherTagsOnlyByForce) {
    struct Case {
        const char* tag;
        bool pops;
    };
    for (Case c : {Case{"spike", true}, Case{"dragonHorn", true}, Case{"wall", false},
                   Case{"mainBody", false}}) {
        SCOPED_TRACE(c.tag);
        load("");
        fling(c.tag, 2.0f, 0.05f);
        h->step(40);
        EXPECT_EQ(balloon->boomed, c.pops);
    }
}

TEST_F(Balloon, ImpactForceIsTheMeanNormalImpulseAndNoPointsChangeNothing) {
    platform::Contact two;
    // The third value of each point is its impulse: (10 + 30) / 2 = 20.
    two.points = {{{0, 0}, {0, 1}, 10.0f}, {{1, 0}, {0, 1}, 30.0f}};
    two.contactCount = 2;
    EXPECT_EQ(StageObject::ImpactForce(two), 20.0f);
    EXPECT_TRUE(20.0f >= 18.0f && !(20.0f >= 21.0f));

    platform::Contact none;
    // With no points the mean is not a number, and every ordering comparison with NaN is false. A
    // threshold test of the form `force >= threshold` therefore fails even for a threshold of 0.
    const float nothing = StageObject::ImpactForce(none);
    EXPECT_TRUE(std::isnan(nothing));
    EXPECT_FALSE(nothing >= 0.0f);
}

// The camera shows x -10..10 and y -5..5; only the balloon's position counts, borders included.
TEST_F(Balloon, APopOutOfViewIsSilentAndLeavesItsSourceAlone) {
    struct Case {
        Vec2 at;
        bool heard;
    };
    // The first two cases are opposite corners of the view, exactly on the border; the other two
    // lie 0.01 m beyond one side.
    for (Case c : {Case{{-10.0f, 5.0f}, true}, Case{{10.0f, -5.0f}, true},
                   Case{{-10.01f, 0.0f}, false}, Case{{0.0f, 5.01f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // A kinematic balloon stays where it is put; a dynamic one would be pulled back by its
        // string.
        load("",
             R"(, {"object": "Body", "component": "Body", "fields": {"bodyType": "kinematic"}})");
        body()->setPosition({c.at.x, c.at.y, 0.0f});
        h->step();
        // Read before the pop, as the value an unheard pop must leave in place.
        const float volume = pop()->volume();
        h->find("Sound")->getComponent<GameManager>()->Sound_On_Off = 0;
        platform::SceneObject& spike = h->scene()->createObject("Spike");
        spike.setTag("spike");
        // The spike is given no velocity, so it is placed to overlap: its right edge lies 0.4 m
        // left of the balloon's centre.
        spike.setPosition({c.at.x - 0.6f, c.at.y, 0.0f});
        spike.addComponent<platform::Body>().setGravityScale(0.0f);
        spike.addComponent<platform::PolygonCollider>().setPoints(
            {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}});
        h->step(2);
        ASSERT_TRUE(balloon->boomed);
        // A heard pop multiplies its volume by the switch (off here); an unheard one is untouched.
        EXPECT_EQ(pop()->volume(), c.heard ? 0.0f : volume);
        EXPECT_EQ(pop()->isPlaying(), c.heard);
    }
}

// A crusher of the tag drives the balloon into a fixed block of the same tag.
TEST_F(Balloon, AWedgeBetweenObstaclesPopsItThroughItsStuckZone) {
    // The same wedge as in crush(), but built in place around (0, 3.2) so that the tag can vary.
    // Equal geometry for each case leaves the tag as the only reason for a different outcome.
    struct Case {
        const char* tag;
        bool pops;
    };
    for (Case c :
         {Case{"wall", true}, Case{"train", true}, Case{"shield", false}, Case{"lion", false}}) {
        SCOPED_TRACE(c.tag);
        load(box("Block", c.tag, {1.56f, 3.2f}, {2, 2}, "") +
             box("Crusher", c.tag, {-1.6f, 3.2f}, {2, 2},
                 R"(, {"type": "Body", "bodyType": "kinematic"})"));
        h->component<platform::Body>("Crusher")->setVelocity({1.5f, 0.0f});
        h->step(20);
        EXPECT_EQ(balloon->boomed, c.pops);
        // A pop also switches the zone's own collider off; while the balloon is whole it stays on.
        EXPECT_EQ(
            h->component<platform::PolygonCollider>("Balloons/Balloon/Body/StuckZone")->enabled(),
            !c.pops);
        EXPECT_EQ(h->component<LionMove>("Lion")->Released, c.pops);
    }
}

TEST_F(Balloon, AShortTouchOfTheStuckZoneClearsItsTimer) {
    load(box("Wall", "wall", {100, 0}, {2, 2}, ""));
    auto* zone = h->component<ballon_deathZone_Normal>("Balloons/Balloon/Body/StuckZone");
    // The wall's right face comes to x = 0, well inside the zone, for a single step: long enough
    // to start the timer, too short to reach the threshold.
    h->find("Wall")->setPosition({-1.0f, body()->position().y, 0.0f});
    h->step();
    EXPECT_TRUE(zone->isStuck);
    EXPECT_GT(zone->stuckTimer, 0.0f);
    EXPECT_LT(zone->stuckTimer, zone->stuckTimeThreshold);
    h->find("Wall")->setPosition({100, 0, 0});
    h->step();
    // Leaving the zone sets the timer back to zero, so separate short touches do not add up to a
    // pop.
    EXPECT_FALSE(zone->isStuck);
    EXPECT_EQ(zone->stuckTimer, 0.0f);
    EXPECT_FALSE(balloon->boomed);
}

TEST_F(Balloon, ALionTakingItselfOffCutsTheStringButTheBalloonFloatsOn) {
    load(crushers());
    auto* lion = h->component<LionMove>("Lion");
    // Called directly, in place of a lion that leaves by itself. The step after it lets the joint
    // and string follow.
    balloon->lionRemoved();
    h->step();
    EXPECT_FALSE(balloon->boomed);
    EXPECT_TRUE(joint()->broken());
    EXPECT_FALSE(h->component<platform::LineRenderer>("Balloons/Balloon/String")->enabled());
    // A later pop by the stuck zone leaves the lion alone.
    crush();
    EXPECT_TRUE(balloon->boomed);
    // Released is set by a pop while the balloon still holds its lion, so it has to stay false
    // here.
    EXPECT_FALSE(lion->Released);
}

TEST_F(Balloon, TheRetryTiesEveryBalloonBelowTheCallerAgainWhereItStarted) {
    load(crushers());
    // Where the balloon stood when the scene started, before its first step.
    const Vec3 start = h->find("Balloons/Balloon/OriginalPosition")->position();
    EXPECT_EQ(start, Vec3(0.0f, 3.2f, 0.0f));
    crush();
    ASSERT_TRUE(balloon->boomed);
    // Time for the popped balloon to break free and move, so that the return to the start is a
    // real change.
    h->step(20);
    ASSERT_TRUE(joint()->broken());

    h->component<BallonEventCaller>("Balloons")->BallonResetCaller();
    // Checked before any further step: the reset call itself restores position, velocity, flags
    // and timer. The animator, joint and colliders are looked at after three more steps.
    EXPECT_EQ(body()->position(), start);
    EXPECT_EQ(h->component<platform::Body>("Balloons/Balloon/Body")->velocity(), Vec2(0, 0));
    EXPECT_TRUE(h->logContains("Joint Restored!"));
    EXPECT_FALSE(balloon->boomed);
    EXPECT_FALSE(h->component<LionMove>("Lion")->Released);
    EXPECT_EQ(h->component<ballon_deathZone_Normal>("Balloons/Balloon/Body/StuckZone")->stuckTimer,
              0.0f);
    h->step(3);
    EXPECT_TRUE(
        h->component<platform::Animator>("Balloons/Balloon/Body")->isInState("Ballon_Idle"));
    EXPECT_TRUE(joint()->enabled());
    EXPECT_FALSE(joint()->broken());
    // An infinite break force means that no load on the string can snap it.
    EXPECT_EQ(joint()->breakForce(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(h->component<platform::PolygonCollider>("Balloons/Balloon/Body")->enabled());
    EXPECT_TRUE(
        h->component<platform::PolygonCollider>("Balloons/Balloon/Body/StuckZone")->enabled());
    EXPECT_TRUE(h->component<platform::LineRenderer>("Balloons/Balloon/String")->enabled());
    // Tied again: it pops and breaks free once more.
    crush();
    EXPECT_TRUE(balloon->boomed);
}

// The shield's colliders ride on the balloon's body, so what touches the shield touches the
// balloon: the same tags and forces pop it. The balloon is held still (kinematic) and a body of
// the tag slides into the shield's left side, never reaching the balloon's own skin.
TEST(ShieldedBalloon, WhatTouchesTheShieldPopsTheBalloonAsItsOwnSkinWould) {
    struct Case {
        const char* tag;
        float mass;
        bool pops;
    };
    // All bodies slide in at 2 m/s, so mass alone sets the force: 0.05 kg carries 0.1 kg·m/s and
    // 40 kg carries 80. The two untagged rows thus differ only in force, while the light tagged
    // ones pop by tag.
    const Case cases[] = {{"propeller", 0.05f, true},
                          {"spike", 0.05f, true},
                          {"dragonHorn", 0.05f, true},
                          {"Untagged", 0.05f, false},
                          {"Untagged", 40.0f, true}};
    for (const char* kind : {"ShieldedBalloon", "ShieldedIronBalloon"}) {
        const bool iron = std::string(kind) == "ShieldedIronBalloon";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " " << c.tag << " " << c.mass << " kg");
            support::Harness h;
            // The iron balloon is a separate component type, so the override names it accordingly,
            // and only the plain one is given a lion.
            const std::string type = iron ? "ballonObject_Iron" : "ballonObject";
            ASSERT_TRUE(h.loadSceneText(std::string(R"({"objects": [
                  {"name": "Lion", "tag": "lion", "position": [-6, 0],
                   "components": [{"type": "LionMove"}]},
                  {"name": "Balloons", "children": [{"template": ")") +
                                        kind + R"(", "name": "B", "overrides": [
                    {"object": "Body", "component": "Body", "fields": {"bodyType": "kinematic"}},
                    {"object": "Body", "component": ")" +
                                        type + R"(", "fields": {)" +
                                        (iron ? "" : R"("LionMoveHere": "Lion")") + "}}]}]}]}"))
                << h.lastError();
            h.step();
            platform::SceneObject* body = h.find("Balloons/B/Body");
            const Vec3 at = body->position();
            platform::SceneObject& thrown = h.scene()->createObject("Thrown");
            thrown.setTag(c.tag);
            thrown.setPosition({at.x - 1.6f, at.y + 0.3f, 0.0f});
            auto& b = thrown.addComponent<platform::Body>();
            b.setGravityScale(0.0f);
            b.setMass(c.mass);
            thrown.addComponent<platform::PolygonCollider>().setPoints(
                {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}});
            b.setVelocity({2.0f, 0.0f});
            // Looks the component up by its kind on each call, since the flag belongs to two
            // different types.
            auto boomed = [&] {
                return iron ? h.component<ballonObject_Iron>("Balloons/B/Body")->boomed
                            : h.component<ballonObject>("Balloons/B/Body")->boomed;
            };
            for (int frame = 0; frame < 20 && !boomed(); ++frame) h.step();
            EXPECT_EQ(boomed(), c.pops);
            // The body is 0.4 m wide, so a centre left of -0.9 keeps its leading edge at least 0.7
            // m from the balloon's centre. This shows that the shield took the hit.
            EXPECT_LT(thrown.position().x, at.x - 0.9f) << "at the shield, short of the skin";
            EXPECT_EQ(
                h.component<platform::PolygonCollider>("Balloons/B/Body/Shield/Up")->enabled(),
                !c.pops);
        }
    }
}

}  // namespace
