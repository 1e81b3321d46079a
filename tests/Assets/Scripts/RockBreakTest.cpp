#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildFinderForRock.h"
#include "RockBreak.h"
#include "ShardController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

namespace {

using platform::Vec3;

// Two rocks from the shipped template under their finder, on a floor, seen by a main camera over
// 20 × 10 m centred on (0, 0); "Far" sits out of view. A round hitter of each tag waits off stage.
std::string rockScene(const std::string& rockFields) {
    std::string hitters;
    for (const char* tag : {"mainBody", "lion", "iron"})
        hitters += std::string(R"(, {"name": ")") + tag + R"(", "tag": ")" + tag +
                   R"(", "position": [-40, 0], "components": [
             {"type": "Body", "gravityScale": 0, "mass": 1},
             {"type": "CircleCollider", "radius": 0.3}]})";
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 5}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "Floor", "tag": "wall", "position": [0, -3], "components": [
         {"type": "BoxCollider", "size": [60, 1]}]},
      {"name": "Rocks", "components": [{"type": "ChildFinderForRock"}], "children": [
        {"template": "Rock", "overrides": [{"component": "RockBreak", "fields": {"gameManagerScriptHere": "Sound")" +
           rockFields + R"(}}]},
        {"template": "Rock", "name": "Far", "position": [30, 0], "overrides": [
          {"component": "RockBreak", "fields": {"gameManagerScriptHere": "Sound"}}]}]})" +
           hitters + "]}";
}

struct Rock : ::testing::Test {
    std::unique_ptr<support::Harness> h;
    RockBreak* rock = nullptr;

    void load(const std::string& rockFields = "") {
        h = std::make_unique<support::Harness>();
        h->setScreenSize(1000, 500);
        ASSERT_TRUE(h->loadSceneText(rockScene(rockFields))) << h->lastError() << h->logText();
        rock = h->component<RockBreak>("Rocks/Rock");
        ASSERT_TRUE(rock);
        h->step();
    }
    // Presses the hitter of the tag against the rock's left face, then takes it away again.
    void hit(const char* tag, const char* rockPath = "Rocks/Rock", int touchFrames = 2) {
        const Vec3 at = h->find(rockPath)->position();
        h->find(tag)->setPosition({at.x - 1.05f, at.y, 0});
        h->step(touchFrames);
        h->find(tag)->setPosition({-40, 0, 0});
        h->step(2);
    }
    platform::Sprite* art(const char* path = "Rocks/Rock") const {
        return h->component<platform::Sprite>(path);
    }
    bool solid(const char* path = "Rocks/Rock") const {
        return h->component<platform::BoxCollider>(path)->enabled();
    }
    bool shattering(const char* path = "Rocks/Rock") const {
        return h->component<platform::Animator>(path)->isInState("RockBreakAnimation");
    }
    platform::SoundSource* sound(const char* path = "Rocks/Rock") const {
        return h->component<platform::SoundSource>(path);
    }
};

TEST_F(Rock, EachCountedHitShowsTheNextCrackAndTheThirdShattersIt) {
    struct Case {
        const char* sprites;
        std::vector<std::string> shown;  // after hits 1, 2, 3
    };
    const Case cases[] = {
        {R"(["Rock", "RockCracked_1", "RockCracked_2"])",
         {"RockCracked_1", "RockCracked_2", "RockCracked_2"}},
        {R"(["Rock"])", {"Rock", "Rock", "Rock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        load(std::string(R"(, "breakSprites": )") + c.sprites);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            // A long press is still one hit: it counts when the hitter leaves.
            hit("mainBody", "Rocks/Rock", n == 1 ? 30 : 2);
            EXPECT_EQ(rock->collisionCount, n);
            EXPECT_EQ(art()->sprite(), c.shown[std::size_t(n - 1)]);
            EXPECT_EQ(rock->broken(), n == 3);
            EXPECT_EQ(solid(), n < 3);
        }
        EXPECT_EQ(art()->color().a, 0.0f);
        EXPECT_TRUE(shattering());
        EXPECT_TRUE(sound()->isPlaying());
        EXPECT_TRUE(h->find("Rocks/Rock/Shards")->activeInHierarchy());
        hit("mainBody");  // nothing more happens to a shattered rock
        EXPECT_EQ(rock->collisionCount, 3);
    }
}

TEST_F(Rock, OnlyItsTargetTagCracksItAndIronShattersItAtOnce) {
    load();
    for (int i = 0; i < 5; ++i) hit("lion");
    EXPECT_EQ(rock->collisionCount, 0);
    EXPECT_EQ(art()->sprite(), "Rock");
    hit("mainBody");
    ASSERT_EQ(rock->collisionCount, 1);
    // Iron breaks it on the touch itself, before it leaves.
    h->find("iron")->setPosition({-1.05f, 0, 0});
    h->step();
    EXPECT_TRUE(rock->broken());
    EXPECT_EQ(rock->collisionCount, 3);
    EXPECT_FALSE(solid());
    EXPECT_TRUE(shattering());
}

TEST_F(Rock, ARockOutOfViewShattersSilently) {
    load();
    auto* far = h->component<RockBreak>("Rocks/Far");
    const float volume = sound("Rocks/Far")->volume();
    hit("iron", "Rocks/Far");
    EXPECT_TRUE(far->broken());
    EXPECT_TRUE(shattering("Rocks/Far"));
    EXPECT_FALSE(sound("Rocks/Far")->isPlaying());
    EXPECT_EQ(sound("Rocks/Far")->volume(), volume);
}

TEST_F(Rock, ItsShardsTumbleStopFadeAndGoForGood) {
    load();
    hit("iron", "Rocks/Rock", 1);
    platform::SceneObject* shard = h->find("Rocks/Rock/Shards/Shard3");
    ASSERT_TRUE(shard && shard->activeInHierarchy());
    auto* body = shard->getComponent<platform::Body>();
    const float startY = shard->position().y;
    // The shards woke a frame before the hit's two frames away; 1.5 s of free fall from then.
    h->stepSeconds(1.4);
    EXPECT_LT(shard->position().y, startY - 0.5f) << "the pieces fall freely";
    EXPECT_FALSE(body->isKinematic());
    h->stepSeconds(0.2);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), platform::Vec2(0, 0));
    EXPECT_TRUE(shard->getComponent<ShardController>()->fading());
    const float y = shard->position().y;
    h->stepSeconds(0.5);
    EXPECT_EQ(shard->position().y, y);
    const float alpha = shard->getComponent<platform::Sprite>()->color().a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    h->stepSeconds(0.6);
    EXPECT_FALSE(h->find("Rocks/Rock/Shards/Shard3")) << "a faded piece removes itself";

    h->component<ChildFinderForRock>("Rocks")->CallFunctionToAllChildren();
    h->step();
    EXPECT_FALSE(h->find("Rocks/Rock/Shards/Shard3")) << "removed pieces stay gone on a retry";
}

// A piece moves freely until disableTimer has passed, then stops and fades by frame time,
// removing itself once the fade time is reached.
TEST(Shard, StopsAfterItsTimerAndFadesOutOverItsDuration) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [
      {"name": "Piece", "active": false, "components": [
        {"type": "Body", "gravityScale": 0},
        {"type": "CircleCollider", "radius": 0.2},
        {"type": "Sprite", "sprite": "RockShard"},
        {"type": "ShardController", "disableTimer": 0.5, "fadeOutDuration": 0.4}]}]})"))
        << h.lastError();
    h.step(3);  // nothing runs before the piece is first switched on
    platform::SceneObject* piece = h.scene()->findPath("Piece");
    auto* body = piece->getComponent<platform::Body>();
    auto* art = piece->getComponent<platform::Sprite>();
    piece->setActive(true);
    body->setVelocity({1, 0});
    body->setAngularVelocity(90);
    h.step(14);  // 0.467 s
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->velocity().x, 1.0f);
    h.step();  // 0.5 s
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), platform::Vec2(0, 0));
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    EXPECT_EQ(art->color().a, 1.0f);
    h.step(3);  // 0.1 s of the 0.4 s fade
    EXPECT_NEAR(art->color().a, 0.75f, 1e-5f);
    EXPECT_EQ(art->color().r, 1.0f);
    h.step(8);  // 0.367 s
    ASSERT_TRUE(h.find("Piece"));
    EXPECT_NEAR(art->color().a, 1.0f - 11.0f / 12.0f, 1e-5f);
    h.step();  // 0.4 s
    EXPECT_FALSE(h.find("Piece"));
}

// The finder's calls wait for the next delayed-call point; a rock under an inactive object, and
// the rock's break animation, are left as they are.
TEST_F(Rock, TheFinderPutsEveryActiveRockBackAfterTheResetCall) {
    load();
    hit("iron");
    hit("iron", "Rocks/Far");
    const RockBreak* far = h->component<RockBreak>("Rocks/Far");
    h->find("Rocks/Far")->setActive(false);
    h->component<ChildFinderForRock>("Rocks")->CallFunctionToAllChildren();
    EXPECT_TRUE(rock->broken()) << "still broken during the reset call";
    h->step();
    EXPECT_FALSE(rock->broken());
    EXPECT_EQ(rock->collisionCount, 0);
    EXPECT_EQ(art()->sprite(), "Rock");
    EXPECT_EQ(art()->color(), (platform::Color{1, 1, 1, 1}));
    EXPECT_TRUE(solid());
    EXPECT_TRUE(shattering()) << "the break animation's state is not touched";
    EXPECT_TRUE(far->broken());
    // Whole again: it cracks from the start.
    hit("mainBody");
    EXPECT_EQ(rock->collisionCount, 1);
    EXPECT_EQ(art()->sprite(), "RockCracked_1");
}

TEST_F(Rock, TheFinderCallsTheOperationItNames) {
    load(R"(, "breakSprites": ["Rock"])");
    hit("iron");
    const float volume = sound()->volume();
    h->component<ChildFinderForRock>("Rocks")->functionName = "PlayRandomSound";
    h->component<ChildFinderForRock>("Rocks")->CallFunctionToAllChildren();
    sound()->stop();
    h->step();
    EXPECT_TRUE(rock->broken());
    EXPECT_TRUE(sound()->isPlaying());
    EXPECT_EQ(sound()->volume(), volume);  // the multiplier is 1
}

}  // namespace
