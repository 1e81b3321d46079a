#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "PlayerControl.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// The character without gravity, 5 m above a ground strip (air) or just over it (ground), on a
// 1920 × 1080 screen whose canvas is one unit per pixel; its own sound source is the death sound.
const char* const sceneText = R"({"objects": [
  {"name": "Ground", "layer": "ground", "position": [0, -1],
   "components": [{"type": "BoxCollider", "size": [200, 1]}]},
  {"name": "Rules", "components": [{"type": "Clear"}, {"type": "GameManager"}]},
  {"name": "Player", "tag": "mainBody", "layer": "player", "position": [0, 5],
   "components": [
     {"type": "Body", "gravityScale": 0},
     {"type": "CircleCollider", "radius": 0.5},
     {"type": "SoundSource", "clip": "GameOver", "volume": 0.8},
     {"type": "PlayerControl", "enabled": false, "upwardForce": 10, "moveSpeed": 5,
      "airSpeed": 8, "maxSpeed": 100, "groundLayer": 4, "raycastDistance": 1,
      "deadZone": 20, "joystickLimit": 100, "MainBody": "Player/Art", "Logo": "Player/Logo",
      "leftStickPanel": "Canvas/LeftBase", "leftStickPole": "Canvas/LeftBase/Knob",
      "rightStickPanel": "Canvas/Right", "ClearScripthere": "Rules",
      "GameManagerScriptHere": "Rules", "audioSource": "Player"}],
   "children": [{"name": "Art", "components": [{"type": "Sprite"}]}, {"name": "Logo"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
     {"name": "LeftBase", "components": [{"type": "UiRect", "offset": [-700, -300]}],
      "children": [{"name": "Knob", "components": [{"type": "UiRect", "offset": [5, 5]}]}]},
     {"name": "Right", "components": [{"type": "UiRect", "offset": [700, -300]}]}]}
]})";

struct Flight {
    bool stickMode = true;
    bool grounded = false;
    float rotationSpeed = 1.0f;
    float airRotationSpeed = 1.0f;
    int volume = 10;
};

class PlayerControlSteering : public testing::Test {
protected:
    void SetUp() override { load(); }
    // Each load is a fresh engine, so no finger or tilt of an earlier case is still held.
    void load() {
        harness = std::make_unique<support::Harness>();
        ASSERT_TRUE(h().loadSceneText(sceneText)) << h().lastError();
    }
    support::Harness& h() { return *harness; }

    // Enables the controller as the camera rig does and lets the ground probe run once.
    void start(const Flight& s) {
        DataSetting& record = DataManager::Instance()->dataSetting;
        record.RotationMode = s.stickMode;
        record.sensitive = 3;
        record.Volume = s.volume;
        h().find("Player")->setPosition({0.0f, s.grounded ? 0.3f : 5.0f, 0.0f});
        control().rotationSpeed = s.rotationSpeed;
        control().airRotationSpeed = s.airRotationSpeed;
        control().setEnabled(true);
        h().step(4);
        body().setVelocity({0, 0});
    }
    // A left-stick drag of dx pixels from (300, 200), one frame for the touch and one for the move.
    void dragLeftStick(float dx) {
        h().touchDown(0, {300.0f, 200.0f});
        h().step(1);
        h().touchMove(0, {300.0f + dx, 200.0f});
        h().step(1);
    }

    PlayerControl& control() { return *h().component<PlayerControl>("Player"); }
    platform::Body& body() { return *h().component<platform::Body>("Player"); }
    platform::SoundSource& deathSound() { return *h().component<platform::SoundSource>("Player"); }
    float rotation() { return h().find("Player")->rotation(); }
    bool facesLeft() { return h().component<platform::Sprite>("Player/Art")->flipX(); }
    bool shown(const char* path) { return h().scene()->findPath(path)->activeSelf(); }
    Vec2 offset(const char* path) {
        return h().scene()->findPath(path)->getComponent<platform::UiRect>()->offset();
    }
    Vec2 velocityGain() {
        Vec2 before = body().velocity();
        h().step(1);
        return body().velocity() - before;
    }
    // The velocity airSpeed gives over the last frame's physics steps.
    float fullAirGain() {
        return 8.0f / body().mass() * 0.02f * float(h().engine().physicsStepsLastFrame());
    }

    std::unique_ptr<support::Harness> harness;
};

// On the ground the character turns halfway upright every frame in either mode; in the air the
// stick mode turns it a fifth of the way, and the tilt mode holds the lean of a flat phone.
TEST_F(PlayerControlSteering, UprightBlendByPlaceAndMode) {
    struct Case {
        bool stickMode;
        bool grounded;
        float from;
        float after;
    };
    const Case cases[] = {{true, true, 40.0f, 20.0f},
                          {false, true, 40.0f, 20.0f},
                          {true, true, -120.0f, -60.0f},
                          {true, false, 40.0f, 32.0784f},
                          {false, false, 40.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stickMode << c.grounded << " from " << c.from);
        load();
        start({.stickMode = c.stickMode, .grounded = c.grounded});
        h().find("Player")->setRotation(c.from);
        h().step(1);
        EXPECT_NEAR(rotation(), c.after, 1e-3f);
    }
}

// A stick drag in the air leans and pushes by the drag's length, each up to its limit, and the
// character turns to the drag's side although the drag itself only turns it on the ground.
TEST_F(PlayerControlSteering, StickDragInTheAirTurnsLeansAndPushesUpToTheLimits) {
    struct Case {
        float dx;
        bool facesLeft;
        float lean;
        float factor;
    };
    // 60 px at sensitivity 3 is 72 of 180; 300 px is past both the push and the lean limit.
    const Case cases[] = {{60.0f, false, -10.0f, 0.4f},
                          {-60.0f, true, 10.0f, -0.4f},
                          {300.0f, false, -25.0f, 1.0f},
                          {-300.0f, true, 25.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        load();
        start({});
        // Facing the other way first, so only the steering can have turned it.
        h().component<platform::Sprite>("Player/Art")->setFlipX(!c.facesLeft);
        dragLeftStick(c.dx);
        EXPECT_EQ(facesLeft(), c.facesLeft);
        EXPECT_EQ(h().find("Player/Logo")->localScale().x, c.facesLeft ? -1.0f : 1.0f);
        EXPECT_NEAR(rotation(), c.lean, 1e-3f);
        Vec2 gain = velocityGain();
        EXPECT_NEAR(gain.x, c.factor * fullAirGain(), 1e-4f);
    }
}

// Both steering rates are fractions of the way per step: above 1 they act as 1, below 0 as 0.
TEST_F(PlayerControlSteering, RotationSpeedsAreHeldBetweenZeroAndOne) {
    struct Case {
        float rotationSpeed;
        float airRotationSpeed;
        float lean;
        float factor;
    };
    const Case cases[] = {{1.0f, 1.0f, -10.0f, 0.4f},  {5.0f, 5.0f, -10.0f, 0.4f},
                          {0.0f, 0.0f, 0.0f, 0.0f},    {-1.0f, -1.0f, 0.0f, 0.0f},
                          {5.0f, -1.0f, -10.0f, 0.0f}, {-1.0f, 5.0f, 0.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotationSpeed << " " << c.airRotationSpeed);
        load();
        start({.rotationSpeed = c.rotationSpeed, .airRotationSpeed = c.airRotationSpeed});
        dragLeftStick(60.0f);
        Vec2 gain = velocityGain();
        EXPECT_NEAR(rotation(), c.lean, 1e-3f);
        EXPECT_NEAR(gain.x, c.factor * fullAirGain(), 1e-4f);
    }
}

// Once the run has ended (MovePossible 0) no way of steering moves the character any more.
TEST_F(PlayerControlSteering, MovePossibleZeroStopsWalkingAndSteeringToo) {
    struct Case {
        const char* what;
        bool stickMode;
        bool grounded;
        bool tilt;  // steer by a 20 degree roll instead of a drag
    };
    const Case cases[] = {{"walk", true, true, false},
                          {"walk in tilt mode", false, true, false},
                          {"stick in the air", true, false, false},
                          {"roll in the air", false, false, true}};
    for (const Case& c : cases) {
        for (int movePossible : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.what << ", MovePossible " << movePossible);
            load();
            start({.stickMode = c.stickMode, .grounded = c.grounded});
            h().findComponent<Clear>()->MovePossible = movePossible;
            if (c.tilt)
                h().setTilt({std::sin(0.349066f), -std::cos(0.349066f), 0.0f});
            else
                dragLeftStick(60.0f);
            Vec2 gain = velocityGain();
            if (movePossible)
                EXPECT_NE(gain.x, 0.0f);
            else
                EXPECT_EQ(gain.x, 0.0f);
        }
    }
}

// Each half of the screen belongs to the first finger on it: another finger there neither moves
// its stick nor ends it, and only the owner's release does.
TEST_F(PlayerControlSteering, ASecondFingerOnAHalfIsIgnored) {
    start({.grounded = true});
    h().touchDown(0, {300.0f, 200.0f});
    h().touchDown(1, {1500.0f, 300.0f});
    h().step(1);
    const Vec2 base = offset("Canvas/LeftBase");
    const Vec2 lift = offset("Canvas/Right");

    h().touchDown(2, {100.0f, 500.0f});
    h().touchDown(3, {1800.0f, 900.0f});
    h().step(1);
    EXPECT_EQ(offset("Canvas/LeftBase"), base);
    EXPECT_EQ(offset("Canvas/Right"), lift);
    h().touchMove(2, {10.0f, 500.0f});
    h().step(1);
    EXPECT_EQ(offset("Canvas/LeftBase/Knob"), Vec2(0.0f, 0.0f));
    EXPECT_EQ(velocityGain().x, 0.0f);

    h().touchUp(2, {10.0f, 500.0f});
    h().touchUp(3, {1800.0f, 900.0f});
    h().step(1);
    EXPECT_TRUE(shown("Canvas/LeftBase"));
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_GT(velocityGain().y, 0.0f);
    h().touchMove(0, {400.0f, 200.0f});  // the owner still steers
    h().step(1);
    EXPECT_EQ(offset("Canvas/LeftBase/Knob"), Vec2(100.0f, 0.0f));

    h().touchUp(0, {400.0f, 200.0f});
    h().touchUp(1, {1500.0f, 300.0f});
    h().step(1);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_EQ(velocityGain(), Vec2(0.0f, 0.0f));
}

// Switching the controller off and on (a restart) drops a held lift; the finger has to lift and
// touch again.
TEST_F(PlayerControlSteering, ReEnablingDropsTheLift) {
    start({});
    h().touchDown(0, {1500.0f, 300.0f});
    h().step(1);
    ASSERT_GT(velocityGain().y, 0.0f);
    control().setEnabled(false);
    h().step(1);
    control().setEnabled(true);
    h().step(1);
    EXPECT_EQ(velocityGain().y, 0.0f);
    h().touchUp(0, {1500.0f, 300.0f});
    h().step(1);
    h().touchDown(1, {1500.0f, 300.0f});
    h().step(1);
    EXPECT_GT(velocityGain().y, 0.0f);
}

// The death sound takes the player's volume once, when the controller first starts, and the
// stage's sound switch when it plays.
TEST_F(PlayerControlSteering, DeathSoundTakesTheVolumeAndTheSoundSwitch) {
    struct Case {
        int volume;
        int soundOnOff;
        float played;
    };
    for (Case c : {Case{10, 1, 0.8f}, Case{5, 1, 0.4f}, Case{5, 0, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.soundOnOff);
        load();
        start({.volume = c.volume});
        EXPECT_FLOAT_EQ(deathSound().volume(), 0.08f * float(c.volume));
        control().setEnabled(false);
        control().setEnabled(true);  // a restart does not scale it again
        h().step(1);
        EXPECT_FLOAT_EQ(deathSound().volume(), 0.08f * float(c.volume));
        EXPECT_FALSE(deathSound().isPlaying());
        h().findComponent<GameManager>()->Sound_On_Off = c.soundOnOff;
        control().Dead();
        EXPECT_TRUE(deathSound().isPlaying());
        EXPECT_FLOAT_EQ(deathSound().volume(), c.played);
    }
}

}  // namespace
