#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ColliderEventForwarder.h"
#include "TrainEventCaller.h"
#include "TrainMoving.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// The shipped train running from (0, 0) to (10, 0) at 4 m/s, a speed pad and an iron block
// parked far away, and a main camera over the track. The pad has a body of its own: the world
// reports no touches between a kinematic body and a static collider.
std::string scene(float offset, const std::string& more = "") {
    return R"({"objects": [
      {"name": "Camera", "position": [5, 0], "components": [
         {"type": "Camera", "main": true, "orthographicSize": 6}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "Pad", "tag": "boost", "position": [100, 0], "components": [
         {"type": "Body", "gravityScale": 0},
         {"type": "BoxCollider", "isTrigger": true, "size": [1, 3]}]},
      {"name": "Iron", "tag": "iron", "position": [100, 20], "components": [
         {"type": "Body", "mass": 2}, {"type": "BoxCollider", "size": [0.8, 0.8]}]},
      {"template": "Train", "overrides": [
        {"object": "Car", "component": "TrainMoving", "fields": {"Offset": )" +
           std::to_string(offset) + R"(}},
        {"object": "Car", "component": "ColliderEventForwarder",
         "fields": {"gameManagerScriptHere": "Sound"}}]})" +
           more + "]}";
}

struct Train : ::testing::Test {
    std::unique_ptr<support::Harness> h;
    TrainMoving* train = nullptr;

    void load(float offset = 0.0f, const std::string& more = "") {
        h = std::make_unique<support::Harness>();
        ASSERT_TRUE(h->loadSceneText(scene(offset, more))) << h->lastError();
        train = h->component<TrainMoving>("Train/Car");
        ASSERT_TRUE(train);
        h->step();
    }
    float x() const { return h->find("Train/Car")->position().x; }
    platform::Animator* animator() const { return h->component<platform::Animator>("Train/Car"); }
    // Drops the iron block onto the car from above, or throws it at its back from the side.
    void ironHit(bool fromAbove) {
        const Vec3 car = h->find("Train/Car")->position();
        auto* iron = h->component<platform::Body>("Iron");
        h->find("Iron")->setPosition(fromAbove ? Vec3{car.x, car.y + 1.2f, 0}
                                               : Vec3{car.x - 2.0f, car.y, 0});
        iron->setGravityScale(fromAbove ? 1.0f : 0.0f);
        iron->setVelocity(fromAbove ? Vec2{0, -6} : Vec2{12, 0});
        for (int frame = 0; frame < 15 && !train->isDestroyed; ++frame) h->step();
    }
};

TEST_F(Train, RunsToTheEndWithoutOvershootingWaitsAndRunsAgain) {
    load();
    float last = x();
    float most = last;
    int frames = 0;
    while (x() < 10.0f && frames++ < 120) {
        h->step();
        EXPECT_GE(x(), last) << "the train only moves forward during a run";
        last = x();
        most = std::max(most, last);
    }
    EXPECT_EQ(x(), 10.0f) << "it lands on the end marker exactly";
    h->stepSeconds(0.5);
    EXPECT_EQ(x(), 10.0f) << "waiting at the end";
    h->stepSeconds(0.6);
    EXPECT_LT(x(), 1.0f) << "running again from the start";
    EXPECT_TRUE(animator()->isInState("train_idle"));
}

TEST_F(Train, WaitsItsOffsetBeforeTheFirstRunAndAfterARetry) {
    load(2.0f);
    h->stepSeconds(1.9);
    EXPECT_EQ(x(), 0.0f);
    h->stepSeconds(0.3);
    EXPECT_GT(x(), 0.0f);
    train->ResetObject();
    h->step();
    EXPECT_EQ(x(), 0.0f);
    h->stepSeconds(1.8);
    EXPECT_EQ(x(), 0.0f);
    h->stepSeconds(0.4);
    EXPECT_GT(x(), 0.0f);
}

TEST_F(Train, APadSpeedsItUpForAWhileWithoutStacking) {
    load();
    platform::SceneObject* pad = h->find("Pad");
    pad->setPosition(h->find("Train/Car")->position());
    h->step(2);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 6.0f);
    pad->setPosition({100, 0, 0});
    h->stepSeconds(0.5);
    pad->setPosition(h->find("Train/Car")->position());
    h->step(2);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 6.0f) << "a second pad restarts the boost, not × 2.25";
    pad->setPosition({100, 0, 0});
    h->stepSeconds(1.3);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 6.0f) << "1.5 s counted from the second pad";
    h->stepSeconds(0.3);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 4.0f);
}

TEST_F(Train, IronDestroysItWithTheAnimationOfTheHitsDirection) {
    struct Case {
        bool fromAbove;
        const char* state;
    };
    for (Case c : {Case{true, "Destroy_XAxis"}, Case{false, "Destroy_YAxis"}}) {
        SCOPED_TRACE(c.state);
        load();
        h->step(10);
        ironHit(c.fromAbove);
        ASSERT_TRUE(train->isDestroyed);
        EXPECT_TRUE(animator()->isInState(c.state));
        EXPECT_FALSE(h->component<platform::BoxCollider>("Train/Car")->enabled());
        EXPECT_TRUE(h->find("TrainSpark")) << "a burst at the contact";
        EXPECT_TRUE(h->component<platform::SoundSource>("Train/Car")->isPlaying());
        const float stopped = x();
        h->stepSeconds(1.0);
        EXPECT_EQ(x(), stopped) << "the wreck stays where it was hit";

        // A pad means nothing to a wreck; the retry puts it back, idle, and it runs again.
        h->find("Pad")->setPosition(h->find("Train/Car")->position());
        h->step(2);
        EXPECT_FLOAT_EQ(train->TrainSpeed, 4.0f);
        h->find("Pad")->setPosition({100, 0, 0});
        train->ResetObject();
        h->step();
        EXPECT_FALSE(train->isDestroyed);
        EXPECT_TRUE(h->component<platform::BoxCollider>("Train/Car")->enabled());
        EXPECT_TRUE(animator()->isInState("train_idle"));
        h->stepSeconds(0.5);
        EXPECT_GT(x(), 0.5f);
    }
}

TEST_F(Train, AnIronHitOutOfViewIsSilent) {
    load();
    h->find("Camera")->setPosition({40, 0, 0});
    h->step(10);
    ironHit(true);
    ASSERT_TRUE(train->isDestroyed);
    EXPECT_TRUE(h->find("TrainSpark")) << "the burst shows whether seen or not";
    EXPECT_FALSE(h->component<platform::SoundSource>("Train/Car")->isPlaying());
}

// A train this close to its end marker counts as arrived: it does not move and waits there.
TEST_F(Train, ArrivesAtOrBelowTheThreshold) {
    struct Case {
        float endX;
        float expectedX;
    };
    for (Case c : {Case{0.01f, 0.0f}, Case{0.02f, 0.02f}}) {
        SCOPED_TRACE(c.endX);
        load();
        h->find("Train/End")->setPosition({c.endX, 0, 0});
        train->ResetObject();
        h->stepSeconds(0.5);
        EXPECT_EQ(x(), c.expectedX);
    }
}

// A pad met in a run's last half second ends that run early at the higher speed; the next run
// starts at normal speed although the speed-up still runs, and its end leaves the normal speed.
TEST_F(Train, ANewRunStartsAtNormalSpeedEvenDuringASpeedUp) {
    load();
    while (x() < 8.6f) h->step();
    platform::SceneObject* pad = h->find("Pad");
    pad->setPosition(h->find("Train/Car")->position());
    h->step();
    pad->setPosition({100, 0, 0});
    ASSERT_FLOAT_EQ(train->TrainSpeed, 6.0f);
    // Any three frames hold five physics steps: 0.1 s of travel.
    float before = x();
    h->step(3);
    EXPECT_NEAR(x() - before, 6.0f * 0.1f, 1e-3f);
    while (x() < 10.0f) h->step();
    h->stepSeconds(1.05);  // DelayTime 1: the next run has begun, 1.2 s into the speed-up
    EXPECT_LT(x(), 1.0f);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 4.0f);
    before = x();
    h->step(3);
    EXPECT_NEAR(x() - before, 4.0f * 0.1f, 1e-3f);
    h->stepSeconds(0.5);
    EXPECT_FLOAT_EQ(train->TrainSpeed, 4.0f);
}

// The caller resets the active trains below it only: one under an inactive object and one
// elsewhere in the scene keep running where they are.
TEST_F(Train, TheCallerResetsTheActiveTrainsBelowIt) {
    load(0.0f, R"(,
      {"name": "Trains", "components": [{"type": "TrainEventCaller"}], "children": [
        {"template": "Train", "name": "Mine", "position": [0, 5]},
        {"name": "Hidden", "children": [{"template": "Train", "position": [0, 10]}]}]})");
    h->step(30);
    auto at = [&](const char* path) { return h->find(path) ? h->find(path)->position().x : -1; };
    ASSERT_GT(at("Trains/Mine/Car"), 2.0f);
    h->scene()->findPath("Trains/Hidden")->setActive(false);
    h->component<TrainEventCaller>("Trains")->TrainResetCaller();
    h->step();
    EXPECT_EQ(at("Trains/Mine/Car"), 0.0f);
    EXPECT_GT(at("Train/Car"), 2.0f);
    h->scene()->findPath("Trains/Hidden")->setActive(true);
    EXPECT_GT(h->scene()->findPath("Trains/Hidden/Train/Car")->position().x, 2.0f);
}

}  // namespace
