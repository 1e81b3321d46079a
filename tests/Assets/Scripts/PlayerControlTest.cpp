#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// The character hangs without gravity 5 m above a ground strip (air), or just over it (ground),
// on a 1920 × 1080 screen whose canvas is one unit per pixel, centred at (960, 540).
const char* const sceneText = R"({"objects": [
  {"name": "Ground", "layer": "ground", "position": [0, -1],
   "components": [{"type": "BoxCollider", "size": [200, 1]}]},
  {"name": "Rules", "components": [{"type": "Clear"}, {"type": "GameManager"},
                                   {"type": "StartLine", "StartTimer": 50,
                                    "PlayerRigidBody": "Player", "ClearScriptHere": "Rules"}]},
  {"name": "Zone", "components": [{"type": "GameOverZone"}]},
  {"name": "Player", "tag": "mainBody", "layer": "player", "position": [0, 5],
   "components": [
     {"type": "Body", "gravityScale": 0},
     {"type": "CircleCollider", "radius": 0.5},
     {"type": "PlayerControl", "enabled": false, "upwardForce": 10, "moveSpeed": 5,
      "airSpeed": 8, "maxSpeed": 100, "groundLayer": 4, "raycastDistance": 1,
      "deadZone": 20, "joystickLimit": 100,
      "MainBody": "Player/Art", "Eye": "Player/Eye", "Logo": "Player/Logo",
      "leftStickPanel": "Canvas/LeftBase", "leftStickPole": "Canvas/LeftBase/Knob",
      "rightStickPanel": "Canvas/Right", "ClearScripthere": "Rules",
      "StartLineScripthere": "Rules", "GameManagerScriptHere": "Rules",
      "GameOverZoneScriptHere": "Zone", "pauseImage_3": "Canvas/Pause",
      "PropellerCollider": "Propeller", "BodyCollider": "Player",
      "ElectricParticle": "Player/Electric", "GameOverParticle_1": "Burst",
      "GameOverParticle_2": "Burst/Second", "particlePosition": "Burst"}],
   "children": [
     {"name": "Art", "components": [{"type": "Sprite"}]},
     {"name": "Eye", "components": [{"type": "Sprite"}]},
     {"name": "Logo"},
     {"name": "Electric", "components": [{"type": "ParticleEffect", "looping": true}]}]},
  {"name": "Propeller", "layer": "player", "position": [0, 20],
   "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1]]}]},
  {"name": "Burst", "components": [{"type": "ParticleEffect", "playOnStart": false}],
   "children": [{"name": "Second",
                 "components": [{"type": "ParticleEffect", "playOnStart": false}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
     {"name": "LeftBase", "components": [{"type": "UiRect", "offset": [-700, -300]}],
      "children": [{"name": "Knob", "components": [{"type": "UiRect", "offset": [5, 5]}]}]},
     {"name": "Right", "components": [{"type": "UiRect", "offset": [700, -300]}]},
     {"name": "Pause", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]}
]})";

class PlayerControlTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.loadSceneText(sceneText)) << h.lastError(); }

    // Enables the controller as the camera rig does and lets the ground probe run once.
    void start(bool stickMode = true, int sensitivity = 3, bool grounded = false) {
        DataManager::Instance()->dataSetting.RotationMode = stickMode;
        DataManager::Instance()->dataSetting.sensitive = sensitivity;
        setGrounded(grounded);
        control().setEnabled(true);
        h.step(4);
        body().setVelocity({0, 0});
    }
    void setGrounded(bool grounded) {
        h.find("Player")->setPosition({0.0f, grounded ? 0.3f : 5.0f, 0.0f});
    }

    PlayerControl& control() { return *h.component<PlayerControl>("Player"); }
    platform::Body& body() { return *h.component<platform::Body>("Player"); }
    // Hidden sticks are inactive, so they are reached by their exact paths.
    platform::SceneObject& any(const char* path) { return *h.scene()->findPath(path); }
    platform::UiRect& rect(const char* path) { return *any(path).getComponent<platform::UiRect>(); }
    bool shown(const char* path) { return any(path).activeSelf(); }
    bool facesLeft() { return h.component<platform::Sprite>("Player/Art")->flipX(); }
    // Velocity gained over one frame, as force per kilogram summed over its physics steps.
    Vec2 velocityGain() {
        Vec2 before = body().velocity();
        h.step(1);
        return body().velocity() - before;
    }

    support::Harness h;
};

TEST_F(PlayerControlTest, TheScreenSplitsAtItsMiddleAndAMiddleTouchLifts) {
    start();
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_FALSE(shown("Canvas/Right"));

    h.touchDown(0, {960.0f, 300.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    // Placed where the finger landed, in the coordinates of the canvas it hangs from.
    EXPECT_EQ(rect("Canvas/Right").offset(), Vec2(0.0f, -240.0f));
    EXPECT_GT(velocityGain().y, 0.0f);

    h.touchUp(0, {960.0f, 300.0f});
    h.step(1);
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_EQ(velocityGain().y, 0.0f);

    h.touchDown(1, {959.5f, 100.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/LeftBase"));
    EXPECT_TRUE(shown("Canvas/LeftBase/Knob"));
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_EQ(rect("Canvas/LeftBase").offset(), Vec2(-0.5f, -440.0f));
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(0.0f, 0.0f));
}

TEST_F(PlayerControlTest, TheLeftStickWalksOnlyBeyondTheDeadZone) {
    start(true, 3, true);
    h.touchDown(0, {300.0f, 200.0f});
    h.step(1);

    h.touchMove(0, {320.0f, 200.0f});  // exactly the dead zone
    h.step(1);
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(velocityGain().x, 0.0f);

    h.touchMove(0, {270.0f, 200.0f});
    h.step(1);
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(-30.0f, 0.0f));
    EXPECT_TRUE(facesLeft());
    EXPECT_EQ(h.find("Player/Logo")->localScale().x, -1.0f);
    EXPECT_LT(velocityGain().x, 0.0f);

    h.touchMove(0, {600.0f, 260.0f});  // the knob only ever moves sideways, up to its limit
    h.step(1);
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(100.0f, 0.0f));
    EXPECT_FALSE(facesLeft());
    EXPECT_EQ(h.find("Player/Logo")->localScale().x, 1.0f);
    EXPECT_GT(velocityGain().x, 0.0f);

    h.touchMove(0, {300.0f, 260.0f});  // straight up, past the dead zone: no direction
    h.step(1);
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(velocityGain().x, 0.0f);

    h.touchUp(0, {300.0f, 260.0f});
    h.step(1);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    // Both go back to the knob's home, the base included.
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(5.0f, 5.0f));
    EXPECT_EQ(rect("Canvas/LeftBase").offset(), Vec2(5.0f, 5.0f));
}

TEST_F(PlayerControlTest, InStickModeTheStickSteersAndLeansInTheAir) {
    start(true, 3, false);
    h.touchDown(0, {300.0f, 200.0f});
    h.step(1);
    h.touchMove(0, {360.0f, 200.0f});
    h.step(1);
    // 60 px of travel: factor 72 / 180 = 0.4 of airSpeed, lean 25 × 72 / −180 = −10 degrees.
    EXPECT_FALSE(facesLeft());
    EXPECT_NEAR(h.find("Player")->rotation(), -10.0f, 1e-3f);
    Vec2 gain = velocityGain();
    int steps = h.engine().physicsStepsLastFrame();
    EXPECT_NEAR(gain.x, 0.4f * 8.0f / body().mass() * 0.02f * float(steps), 1e-4f);
}

TEST_F(PlayerControlTest, ALoneCharacterTurnsUprightInTheAir) {
    start(true, 3, false);
    h.find("Player")->setRotation(40.0f);
    h.step(1);
    // A fifth of the way as a blend of rotations, not of angles (which would give 32).
    EXPECT_NEAR(h.find("Player")->rotation(), 32.0784f, 1e-3f);
}

TEST_F(PlayerControlTest, InTiltModeALeftTouchInTheAirDoesNothing) {
    start(false, 3, false);
    h.touchDown(0, {300.0f, 200.0f});
    h.step(1);
    h.touchMove(0, {400.0f, 200.0f});
    h.step(1);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(5.0f, 5.0f));
    EXPECT_EQ(velocityGain(), Vec2(0.0f, 0.0f));  // the phone lies flat: no tilt either
}

TEST_F(PlayerControlTest, InTiltModeLeavingTheGroundReleasesTheStick) {
    start(false, 3, true);
    h.touchDown(0, {300.0f, 200.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/LeftBase"));
    setGrounded(false);
    h.step(4);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(5.0f, 5.0f));
}

TEST_F(PlayerControlTest, TheRollSteersInProportionUpToItsLimit) {
    struct Case {
        platform::Vec3 tilt;
        float lean;
        bool facesLeft;
        float factor;
    };
    start(false, 3, false);
    // Sensitivity 3: a roll of 45 degrees is held to 30, which is a factor of exactly 1; half
    // of 30 is half the force and half the lean.
    for (Case c : {Case{{-0.7071f, -0.7071f, 0.0f}, 25.0f, true, -1.0f},
                   Case{{0.7071f, -0.7071f, 0.0f}, -25.0f, false, 1.0f},
                   Case{{0.258819f, -0.965926f, 0.0f}, -12.5f, false, 0.5f}}) {
        SCOPED_TRACE(c.lean);
        h.setTilt(c.tilt);
        Vec2 gain = velocityGain();
        EXPECT_NEAR(h.find("Player")->rotation(), c.lean, 1e-3f);
        EXPECT_EQ(facesLeft(), c.facesLeft);
        float full = 8.0f / body().mass() * 0.02f * float(h.engine().physicsStepsLastFrame());
        EXPECT_NEAR(gain.x, c.factor * full, 1e-4f);
    }
}

// Every sensitivity's gain fits its limit: half the limit is half the force, the limit or more
// the full force. A sensitivity no settings screen offers (a damaged record) does not steer.
TEST_F(PlayerControlTest, EachSensitivityReachesFullForceAtItsOwnLimit) {
    struct Case {
        int sensitivity;
        float degrees;
        float factor;
    };
    const Case cases[] = {{1, 25, 0.5f}, {1, 50, 1},   {2, 20, 0.5f}, {2, 55, 1}, {4, 10, 0.5f},
                          {4, 20, 1},    {5, 5, 0.5f}, {5, 40, 1},    {9, 30, 0}, {-2, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "sensitivity " << c.sensitivity << " at " << c.degrees);
        ASSERT_TRUE(h.loadSceneText(sceneText)) << h.lastError();
        start(false, c.sensitivity, false);
        const float radians = c.degrees * 3.14159265f / 180.0f;
        h.setTilt({std::sin(radians), -std::cos(radians), 0.0f});
        Vec2 gain = velocityGain();
        float full = 8.0f / body().mass() * 0.02f * float(h.engine().physicsStepsLastFrame());
        EXPECT_NEAR(gain.x, c.factor * full, 1e-4f);
        EXPECT_TRUE(std::isfinite(h.find("Player")->rotation()));
    }
}

TEST_F(PlayerControlTest, NoLiftOnceTheRunHasEnded) {
    start();
    h.findComponent<Clear>()->MovePossible = 0;
    h.touchDown(0, {1500.0f, 300.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_EQ(velocityGain(), Vec2(0.0f, 0.0f));
}

TEST_F(PlayerControlTest, SpeedIsCappedOnlyAboveTheLimit) {
    start();
    control().maxSpeed = 5.0f;
    // Exactly the cap is kept; a little or a lot above it goes back to the cap, same direction.
    for (Vec2 v : {Vec2(3.0f, 4.0f), Vec2(3.012f, 4.016f), Vec2(-6.0f, 8.0f)}) {
        SCOPED_TRACE(v.x);
        body().setVelocity(v);
        h.step(1);
        EXPECT_NEAR(body().velocity().x, v.x < 0 ? -3.0f : 3.0f, 1e-5f);
        EXPECT_NEAR(body().velocity().y, 4.0f, 1e-5f);
    }
}

TEST_F(PlayerControlTest, DeathFreezesTheCharacterAndResetsTheStageOnce) {
    start();
    auto& zone = *h.findComponent<GameOverZone>();
    zone.stuckTimer = 0.1f;
    zone.isStuck = true;
    auto& startLine = *h.findComponent<StartLine>();
    body().setVelocity({2.0f, 1.0f});
    control().Dead();

    EXPECT_TRUE(body().isKinematic());
    EXPECT_EQ(body().velocity(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(h.findComponent<Clear>()->MovePossible, 0);
    EXPECT_TRUE(h.findComponent<GameManager>()->MenuChecker);
    EXPECT_FALSE(h.component<platform::UiImage>("Canvas/Pause")->enabled());
    EXPECT_FALSE(h.component<platform::CircleCollider>("Player")->enabled());
    EXPECT_FALSE(h.component<platform::PolygonCollider>("Propeller")->enabled());
    EXPECT_FALSE(h.component<platform::ParticleEffect>("Player/Electric")->isEmitting());
    EXPECT_EQ(zone.stuckTimer, 0.0f);
    EXPECT_FALSE(zone.isStuck);

    h.stepSeconds(1.0);
    startLine.Timer = 10.0f;
    h.component<platform::UiImage>("Canvas/Pause")->setEnabled(true);
    control().Dead();  // already dying: ignored, and the first wait keeps its time
    EXPECT_TRUE(h.component<platform::UiImage>("Canvas/Pause")->enabled());

    h.stepSeconds(1.7);
    EXPECT_EQ(startLine.Timer, 10.0f);
    h.stepSeconds(0.2);
    EXPECT_EQ(startLine.Timer, 50.0f);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(h.findComponent<Clear>()->MovePossible, 1);

    // Once the reset is through, a new death counts again.
    control().Dead();
    EXPECT_TRUE(body().isKinematic());
}

TEST_F(PlayerControlTest, GameOverParticlesPlayAtTheCharacter) {
    start();
    control().GameOverParticleSystem();
    EXPECT_EQ(h.find("Burst")->position(), h.find("Player")->position());
    EXPECT_TRUE(h.component<platform::ParticleEffect>("Burst")->isPlaying());
    EXPECT_TRUE(h.component<platform::ParticleEffect>("Burst/Second")->isPlaying());
    // Before the run starts the character's own spark keeps going.
    EXPECT_TRUE(h.component<platform::ParticleEffect>("Player/Electric")->isEmitting());
    h.findComponent<StartLine>()->GameStart = true;
    control().GameOverParticleSystem();
    EXPECT_FALSE(h.component<platform::ParticleEffect>("Player/Electric")->isEmitting());
}

TEST_F(PlayerControlTest, AFingerHeldThroughARestartStillOwnsItsStick) {
    start(true, 3, true);
    h.touchDown(0, {300.0f, 200.0f});
    h.step(1);
    control().setEnabled(false);
    h.step(1);
    control().setEnabled(true);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    h.touchMove(0, {400.0f, 200.0f});
    h.step(1);
    EXPECT_EQ(rect("Canvas/LeftBase/Knob").offset(), Vec2(100.0f, 0.0f));
    EXPECT_GT(velocityGain().x, 0.0f);
    h.touchUp(0, {400.0f, 200.0f});
    h.step(1);
    h.touchDown(1, {200.0f, 200.0f});  // the stick is free again
    h.step(1);
    EXPECT_TRUE(shown("Canvas/LeftBase"));
}

}  // namespace

// Left-handed, the middle still belongs to the right thumb, which now holds the stick; a gamepad
// holding the fingers drives them unseen.
TEST_F(PlayerControlTest, LeftHandedTheHalvesSwapAndAGamepadLeavesTheOverlayOff) {
    LocalPreferences options;
    options.leftHanded = true;
    std::string error;
    ASSERT_TRUE(DataManager::Instance()->SetPreferences(options, error)) << error;
    start();

    h.touchDown(0, {959.5f, 300.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_GT(velocityGain().y, 0.0f);
    h.touchUp(0, {959.5f, 300.0f});
    h.touchDown(1, {960.0f, 300.0f});
    h.step(1);
    EXPECT_TRUE(shown("Canvas/LeftBase"));
    EXPECT_EQ(control().stickFinger(), 1);
    h.touchUp(1, {960.0f, 300.0f});
    h.step(1);

    h.engine().input().setGamepadInUse(true);
    h.touchDown(2, {1500.0f, 300.0f});
    h.touchDown(3, {100.0f, 300.0f});
    h.step(1);
    EXPECT_EQ(control().stickFinger(), 2);
    EXPECT_EQ(control().liftFinger(), 3);
    EXPECT_FALSE(shown("Canvas/LeftBase"));
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_GT(velocityGain().y, 0.0f);
}
