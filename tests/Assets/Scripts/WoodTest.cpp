/*
 * Checks which hits break a wooden block, what a broken block looks and sounds like, and how
 * resetSetting restores it. load builds a fresh scene around one block, fling sends a tagged box
 * at it at a chosen speed, and broken sums up the outcome from the parts' art, their animators and
 * the hit box. The tests combine these three, so load has to come before any of the other helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WoodEventCaller.h"
#include "WoodScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

namespace {

// A wooden block from the shipped template at (0, 0) (SpeedLimit 3, SpeedMultiplier 1.5 here), a
// main camera over 20 × 10 m centred on (0, 0), and the stage's sound switch.
struct Wood : ::testing::Test {
    // Replaced by each load, so a test can go through several cases in turn. That also ends the
    // life of the old scene, and block has to be looked up anew.
    std::unique_ptr<support::Harness> h;
    WoodEventCaller* block = nullptr;

    void load(const char* at = "[0, 0]") {
        h = std::make_unique<support::Harness>();
        h->setScreenSize(1000, 500);
        ASSERT_TRUE(h->loadSceneText(std::string(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "main": true, "orthographicSize": 5}]},
          {"name": "Sound", "components": [{"type": "GameManager"}]},
          {"template": "Wood", "position": )") +
                                     at + R"(, "overrides": [
            {"component": "WoodEventCaller", "fields": {"gameManagerScriptHere": "Sound",
             "SpeedLimit": 3, "SpeedMultiplier": 1.5}}]}]})"))
            << h->lastError();
        block = h->component<WoodEventCaller>("Wood");
        ASSERT_TRUE(block);
        h->step();
    }
    // Sends a 1 kg box of the tag at the block's left face from 1 m away, without gravity or
    // damping, so it meets the block at exactly `speed`.
    void fling(const char* tag, float speed) {
        platform::SceneObject& thrown = h->scene()->createObject("Thrown");
        thrown.setTag(tag);
        // The 1.9 m are the 1 m gap, half of the thrown box (0.3) and half of the block's width
        // (0.6).
        thrown.setPosition({block->object().position().x - 1.9f, 0.3f, 0.0f});
        auto& b = thrown.addComponent<platform::Body>();
        b.setGravityScale(0.0f);
        b.setMass(1.0f);
        thrown.addComponent<platform::BoxCollider>().setSize({0.6f, 0.6f});
        b.setVelocity({speed, 0.0f});
        // At 30 frames a second, 1 m takes 30 / speed frames: 600 at 0.05 m/s and 1 at 20 m/s.
        // Three more are added as a margin for the contact, and the loop ends early once the hit
        // box is off.
        for (int frame = 0; frame < int(30.0f / speed) + 3 && hitBoxOn(); ++frame) h->step();
        h->step();
    }
    bool hitBoxOn() const { return h->component<platform::BoxCollider>("Wood")->enabled(); }
    platform::Sprite* image(const char* part) const {
        return h->component<platform::Sprite>(std::string("Wood/") + part + "/Art");
    }
    std::string state(const char* part) const {
        return h->component<platform::Animator>(std::string("Wood/") + part)->currentState(0).name;
    }
    // True only if both parts are invisible and out of their idle state and the hit box is off. A
    // half-broken block therefore gives false, just like a whole one.
    bool broken() const {
        for (const char* part : {"Upper", "Lower"})
            if (image(part)->color().a != 0.0f || state(part) == "Wood_Idle") return false;
        return !hitBoxOn();
    }
};

TEST_F(Wood, BreaksOnAHitAtItsTagsSpeedOrByPropellerAndIronAtAnySpeed) {
    struct Case {
        const char* tag;
        float speed;
        bool breaks;
    };
    // The limits are 3 × 1.5 = 4.5 m/s for the main body and 3 × 1.4 = 4.2 m/s for the wall.
    // Meeting the limit exactly breaks the block; 0.01 below it does not.
    const float body = 3.0f * 1.5f;
    const float wall = 3.0f * 1.4f;
    const Case cases[] = {
        {"mainBody", body, true},     {"mainBody", body - 0.01f, false},
        {"wall", wall, true},         {"wall", wall - 0.01f, false},
        {"wall", body - 0.01f, true},  // the wall needs its own 1.4 × SpeedLimit only
        {"propeller", 0.05f, true},   {"iron", 0.05f, true},
        {"lion", 20.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        load();
        fling(c.tag, c.speed);
        EXPECT_EQ(broken(), c.breaks);
        // Checked besides broken(), whose false alone would not tell an untouched block from one
        // that is broken in part.
        EXPECT_EQ(hitBoxOn(), !c.breaks);
        EXPECT_EQ(h->component<platform::SoundSource>("Wood")->isPlaying(), c.breaks);
    }
}

TEST_F(Wood, BreakingHidesEachPartAndPlaysOneOfItsBreakAnimations) {
    load();
    // A colour other than white shows that breaking changes the alpha only and keeps the tint.
    image("Upper")->setColor({0.8f, 0.6f, 0.4f, 1.0f});
    fling("propeller", 1.0f);
    ASSERT_TRUE(broken());
    EXPECT_EQ(image("Upper")->color(), (platform::Color{0.8f, 0.6f, 0.4f, 0.0f}));
    for (const char* part : {"Upper", "Lower"}) {
        const std::string s = state(part);
        EXPECT_TRUE(s == "Wood_Split" || s == "Wood_Drop" || s == "Wood_Burst") << s;
    }
    h->component<platform::Body>("Thrown")->setVelocity({2.0f, 0.0f});
    // Half a second at 2 m/s is 1 m. A box still held up would stay near x = -0.9, its centre at
    // the moment of contact, and so short of the block's left face at -0.6.
    h->step(15);
    EXPECT_GT(h->find("Thrown")->position().x, -0.6f) << "the broken block lets it through";

    // The box now overlaps the block, and a propeller breaks it at any speed, so it has to be gone
    // before the hit box comes back.
    h->scene()->destroy(*h->find("Thrown"));
    h->step();
    block->resetSetting();
    EXPECT_TRUE(hitBoxOn());
    h->step();
    for (const char* part : {"Upper", "Lower"}) {
        EXPECT_EQ(image(part)->color().a, 1.0f);
        EXPECT_EQ(state(part), "Wood_Idle");
        // A trigger left set could start a break animation on the restored block.
        for (const char* trigger : {"Break_Split", "Break_Drop", "Break_Burst"})
            EXPECT_FALSE(h->component<platform::Animator>(std::string("Wood/") + part)
                             ->isTriggerSet(trigger));
    }
}

TEST_F(Wood, ABlockOutOfViewBreaksSilently) {
    // The camera sees x from -10 to 10, so a block at 30 is well out of view.
    load("[30, 0]");
    auto* sound = h->component<platform::SoundSource>("Wood");
    const float volume = sound->volume();
    fling("iron", 2.0f);
    EXPECT_TRUE(broken());
    EXPECT_FALSE(sound->isPlaying());
    // The silence comes from not playing the sound; its volume must be left as it was for later
    // hits.
    EXPECT_EQ(sound->volume(), volume);
}

}  // namespace
