/*
 * Runs balloon, shield and train through a small scene in a headless-style harness and checks what
 * a hit, a pop and a retry do. The fixture builds the scene from text, with one force shared by
 * both shield halves, and keeps pointers to the two balloon scripts, so load must come before
 * anything else in a test. A hit is then staged by moving the train by hand and stepping frames
 * until something reacts. Its outcome is read from three places: the target's velocity, the
 * halves' sounds and an object named ShieldSpark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "BallonEventCaller.h"
#include "ShieldTrainEffect.h"
#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// A shielded balloon floating at (0, 3.2) on its peg at the origin, whose shield pushes a free
// 1 kg target, an iron balloon with its
// weight at (6, 0), a main camera over both and a train (a kinematic block) parked far away.
std::string scene(float shieldForce) {
    // to_string writes a plain decimal such as 40.000000, which is a valid JSON number, so it can
    // be spliced between the raw string pieces unquoted.
    const std::string force = std::to_string(shieldForce);
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 8}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "Lion", "tag": "lion", "position": [-6, 0], "components": [{"type": "LionMove"}]},
      {"name": "Train", "tag": "train", "position": [100, 0], "components": [
         {"type": "Body", "bodyType": "kinematic"}, {"type": "BoxCollider", "size": [1, 1]}]},
      {"name": "Target", "position": [-20, 0], "components": [
         {"type": "Body", "gravityScale": 0, "mass": 1}, {"type": "CircleCollider", "radius": 0.2}]},
      {"name": "Floor", "tag": "wall", "position": [6, -1.5], "components": [
         {"type": "BoxCollider", "size": [4, 1]}]},
      {"name": "Balloons", "components": [{"type": "BallonEventCaller"}], "children": [
        {"template": "ShieldedBalloon", "overrides": [
          {"object": "Body", "component": "ballonObject", "fields": {
            "LionMoveHere": "Lion", "gameManagerScriptHere": "Sound"}},
          {"object": "Body/Shield/Up", "component": "ShieldTrainEffect", "fields": {
            "force": )" +
           force + R"(, "rb": "Target", "gameManagerScriptHere": "Sound"}},
          {"object": "Body/Shield/Down", "component": "ShieldTrainEffect", "fields": {
            "force": )" +
           force + R"(, "rb": "Target", "gameManagerScriptHere": "Sound"}}]},
        {"template": "IronBalloon", "position": [6, 0]}]}]})";
}

// Owns the harness that the raw balloon pointers look into; loading again replaces the harness and
// fetches both pointers anew, so pointers taken from an earlier scene must not be kept.
struct Shield : ::testing::Test {
    std::unique_ptr<support::Harness> h;
    ballonObject* balloon = nullptr;
    ballonObject_Iron* iron = nullptr;

    void load(float shieldForce = 40.0f) {
        h = std::make_unique<support::Harness>();
        ASSERT_TRUE(h->loadSceneText(scene(shieldForce))) << h->lastError();
        balloon = h->component<ballonObject>("Balloons/ShieldedBalloon/Body");
        iron = h->component<ballonObject_Iron>("Balloons/IronBalloon/Body");
        ASSERT_TRUE(balloon && iron);
        // Ten frames pass before a test acts, so positions read afterwards are not the ones
        // written in the scene text.
        h->step(10);
    }
    platform::Body* balloonBody() const {
        return h->component<platform::Body>("Balloons/ShieldedBalloon/Body");
    }
    // Each half of the shield plays its own bump.
    bool bumped() const {
        // One playing half is enough, since a hit may touch either of them.
        for (const char* half : {"Up", "Down"})
            if (h->component<platform::SoundSource>(
                     std::string("Balloons/ShieldedBalloon/Body/Shield/") + half)
                    ->isPlaying())
                return true;
        return false;
    }
    // Runs the train into the shield from the lower left and parks it again once it touched;
    // answers the target's velocity a frame later, when any push has acted.
    Vec2 trainHit() {
        // The start is taken from where the balloon is now, because it floats and may have moved
        // since the scene was loaded.
        const Vec3 at = h->find("Balloons/ShieldedBalloon/Body")->position();
        h->find("Train")->setPosition({at.x - 1.4f, at.y - 1.4f, 0.0f});
        // Equal speeds keep the train on the diagonal towards the centre. At 0.02 s a step it
        // gains 0.04 on each axis per frame, so 20 frames bring it from 1.4 to 0.6 off the
        // starting centre.
        h->component<platform::Body>("Train")->setVelocity({2.0f, 2.0f});
        for (int frame = 0; frame < 20; ++frame) {
            h->step();
            // The spark ends the run when the shield acts. When it does not, a balloon knocked
            // above 0.5 ends it instead; with neither, the loop runs out and the train is parked
            // all the same.
            if (h->find("ShieldSpark") || balloonBody()->velocity().length() > 0.5f) break;
        }
        // Parking comes before the last step so that the contact does not go on and push a second
        // time. The velocity is cleared too, since a kinematic body would keep drifting.
        h->find("Train")->setPosition({100, 0, 0});
        h->component<platform::Body>("Train")->setVelocity({0.0f, 0.0f});
        h->step();
        return h->component<platform::Body>("Target")->velocity();
    }
};

TEST_F(Shield, ATrainHittingTheShieldShovesItsBodyAwayWithABumpAndABurst) {
    load(40.0f);
    const Vec2 push = trainHit();
    // 40 N on each axis for one 0.02 s step of the 1 kg target, along the shield's own axes (the
    // hit turns the balloon a little): 0.8 m/s right and up.
    EXPECT_NEAR(push.length(), 0.8f * std::sqrt(2.0f), 1e-3f);
    // Turning the shield's axes keeps the length of the push but shares it differently between x
    // and y, hence the exact length above and looser bounds here. A turn of 5 degrees, for
    // example, gives about 0.73 and 0.87.
    EXPECT_GT(push.x, 0.7f);
    EXPECT_GT(push.y, 0.7f);
    EXPECT_TRUE(bumped());
    platform::SceneObject* spark = h->find("ShieldSpark");
    // Stops here when there is no spark, because the lines below dereference it.
    ASSERT_TRUE(spark);
    EXPECT_TRUE(spark->getComponent<platform::ParticleEffect>()->isPlaying());
    // At the first contact point, on the lower-left of the shield's ring (radius 0.9 to 1.02).
    const Vec3 centre = h->find("Balloons/ShieldedBalloon/Body/Shield/Art")->position();
    const Vec3 p = spark->position();
    EXPECT_LT(p.x, centre.x);
    EXPECT_LT(p.y, centre.y);
    // The tolerance accepts 0.7 to 1.3 from the centre, which rules out a spark placed at the
    // balloon's middle or at the train's.
    EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 1.0f, 0.3f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_FALSE(balloon->boomed) << "the shield keeps the balloon whole";
}

TEST_F(Shield, TheShieldActsOnlyWhileOneOfItsBalloonsFloats) {
    struct Case {
        bool ironSet, ironPopped, normalSet, acts;
    };
    // The shield acts if at least one linked balloon is still whole: a popped iron one does not
    // matter while the normal one is linked, and a whole iron one suffices alone. With no link, or
    // just a popped one, nothing may happen.
    for (Case c : {Case{true, true, true, true}, Case{true, false, false, true},
                   Case{false, false, false, false}, Case{true, true, false, false}}) {
        // gtest prints bools as words, so a failure in the last case is labelled truetruefalse.
        SCOPED_TRACE(testing::Message() << c.ironSet << c.ironPopped << c.normalSet);
        // A fresh scene for each case, so no spark, sound or popped balloon is left from the one
        // before.
        load();
        for (const char* half : {"Up", "Down"}) {
            auto* shield = h->find(std::string("Balloons/ShieldedBalloon/Body/Shield/") + half)
                               ->getComponent<ShieldTrainEffect>();
            // Both halves get the same links, as the train may touch either.
            shield->ballonIronObectScriptHere = c.ironSet ? iron : nullptr;
            if (!c.normalSet) shield->ballonObjectScriptHere = nullptr;
        }
        if (c.ironPopped) iron->Ballon_boom();
        h->step();
        trainHit();
        EXPECT_EQ(bool(h->find("ShieldSpark")), c.acts);
        // A full push is about 1.13 m/s, so 0.5 separates pushed from untouched. Spark, push and
        // sound must agree in each case.
        EXPECT_EQ(h->component<platform::Body>("Target")->velocity().length() > 0.5f, c.acts);
        EXPECT_EQ(bumped(), c.acts);
    }
}

TEST_F(Shield, ThePopTakesTheShieldAndTheRetryBringsItBack) {
    load();
    balloon->Ballon_boom();
    h->step();
    // These pointers are used again after the reset, so the retry has to revive the same
    // components rather than build new ones.
    auto* up = h->component<platform::PolygonCollider>("Balloons/ShieldedBalloon/Body/Shield/Up");
    auto* down =
        h->component<platform::PolygonCollider>("Balloons/ShieldedBalloon/Body/Shield/Down");
    auto* animator = h->component<platform::Animator>("Balloons/ShieldedBalloon/Body/Shield");
    EXPECT_TRUE(animator->isInState("Shield_Disappear"));
    EXPECT_FALSE(up->enabled());
    EXPECT_FALSE(down->enabled());
    // The returned velocity is ignored; the run only gives the disabled shield a chance to react
    // wrongly.
    trainHit();
    EXPECT_FALSE(h->find("ShieldSpark"));
    EXPECT_FALSE(bumped());

    // The retry is called on the parent of the balloons, and no frame is stepped before the
    // checks, so its effects must be immediate.
    h->component<BallonEventCaller>("Balloons")->BallonResetCaller();
    EXPECT_TRUE(animator->isInState("ShieldAnimation"));
    EXPECT_TRUE(up->enabled());
    EXPECT_TRUE(down->enabled());
}

TEST_F(Shield, AnIronBalloonDropsItsWeightAndTiesItAgainOnTheRetry) {
    load();
    auto* weight = h->component<platform::Body>("Balloons/IronBalloon/Weight");
    // The height after load's frames is the baseline for both the hovering and the falling check.
    const float hanging = weight->position().y;
    h->step(30);
    EXPECT_NEAR(weight->position().y, hanging, 0.05f) << "balloon and weight hover together";
    auto* joint = h->component<platform::DistanceJoint>("Balloons/IronBalloon/Body");
    iron->Ballon_boom();
    EXPECT_TRUE(iron->boomed);
    EXPECT_FALSE(h->component<platform::LineRenderer>("Balloons/IronBalloon/String")->enabled());
    EXPECT_TRUE(
        h->component<platform::Animator>("Balloons/IronBalloon/Body")->isInState("Ballon_Boom"));
    // The floor's top is at -1.5 + 0.5 = -1, which leaves the weight room to fall by more than 0.5
    // before it lands.
    h->step(30);
    EXPECT_TRUE(joint->broken());
    EXPECT_LT(weight->position().y, hanging - 0.5f) << "the weight fell";

    h->component<BallonEventCaller>("Balloons")->BallonResetCaller();
    EXPECT_FALSE(iron->boomed);
    EXPECT_TRUE(joint->enabled());
    // No load can snap a joint with an infinite break force; a finite limit left over from the pop
    // could let it break again.
    EXPECT_EQ(joint->breakForce(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(h->component<platform::LineRenderer>("Balloons/IronBalloon/String")->enabled());
    EXPECT_TRUE(
        h->component<platform::PolygonCollider>("Balloons/IronBalloon/Body/StuckZone")->enabled());
}

}  // namespace
