#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/render/Light2D.h"
#include "speedUp.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// The shipped pad at (4, 0) with the flags and values of `padFields`, the character's body
// floating at the origin and a lion far away, all without gravity, under a main camera.
std::string scene(const std::string& padFields) {
    return R"({"objects": [
      {"name": "Camera", "position": [4, 0], "components": [
         {"type": "Camera", "main": true, "orthographicSize": 6}]},
      {"name": "Sound", "components": [{"type": "GameManager"}]},
      {"name": "MainBody", "tag": "mainBody", "components": [
         {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.4}]},
      {"name": "Lion", "tag": "lion", "position": [-40, 0], "components": [
         {"type": "Body", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.4}]},
      {"template": "SpeedPad", "name": "Pad", "position": [4, 0], "overrides": [
        {"component": "speedUp", "fields": {"gameManagerScriptHere": "Sound", )" +
           padFields + R"(}}]}]})";
}

struct SpeedPad : ::testing::Test {
    std::unique_ptr<support::Harness> h;
    speedUp* pad = nullptr;
    platform::Body* body = nullptr;

    void load(const std::string& padFields) {
        h = std::make_unique<support::Harness>();
        ASSERT_TRUE(h->loadSceneText(scene(padFields))) << h->lastError();
        pad = h->component<speedUp>("Pad");
        body = h->component<platform::Body>("MainBody");
        ASSERT_TRUE(pad && body);
        h->step();
    }
    float light() const { return h->component<platform::Light2D>("Pad/Glow")->intensity(); }
    bool sounding() const { return h->component<platform::SoundSource>("Pad")->isPlaying(); }
    // Flies the body in at `speed` along +x and steps until the pad's boost has begun. The first
    // impulse lands in the overlap's callback, the second in the same frame's routine pass.
    void enter(float speed) {
        body->setVelocity({speed, 0});
        for (int frame = 0; frame < 60 && body->velocity() == Vec2(speed, 0); ++frame) h->step();
        ASSERT_NE(body->velocity(), Vec2(speed, 0)) << "the pad never boosted";
    }
};

// The character keeps its speed but takes the pad's direction (the sum of its flags), and the
// impulses push along it, unnormalised; with no direction it is pushed along its own travel.
TEST_F(SpeedPad, TheFirstImpulseFollowsTheFlags) {
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* flags;
        Vec2 turned;  // velocity once redirected at speed 5
        Vec2 push;    // per unit of boostForce / mass
    } cases[] = {
        {R"("boostRight": true)", {5, 0}, {1, 0}},
        {R"("boostRight": false, "boostLeft": true)", {-5, 0}, {-1, 0}},
        {R"("boostRight": true, "boostUp": true)", {5 * r, 5 * r}, {1, 1}},
        {R"("boostRight": false)", {5, 0}, {1, 0}},
        {R"("boostRight": false, "boostUp": true, "boostDown": true)", {5, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        load(std::string(c.flags) + R"(, "boostForce": 5, "maxBoostSpeed": 1000)");
        enter(5);
        const Vec2 expected = c.turned + c.push * (2 * pad->boostForce / body->mass());
        EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f);
        EXPECT_TRUE(sounding());
    }
}

// The boost phase counts frame time, its first 0.02 s being the physics step of the overlap: at
// 30 frames a second that is four impulses in three frames, and then the easing starts at the
// speed they left.
TEST_F(SpeedPad, TheBoostPhaseGivesFourImpulsesAtThirtyFramesASecond) {
    load(R"("boostRight": true, "boostForce": 5, "maxBoostSpeed": 1000, "returnDuration": 10)");
    enter(5);
    const float k = pad->boostForce / body->mass();
    std::vector<float> speeds = {body->speed()};
    for (int frame = 0; frame < 3; ++frame) {
        h->step();
        speeds.push_back(body->speed());
    }
    EXPECT_NEAR(speeds[0], 5 + 2 * k, 1e-2f);
    EXPECT_NEAR(speeds[1], 5 + 3 * k, 1e-2f);
    EXPECT_NEAR(speeds[2], 5 + 4 * k, 1e-2f);
    EXPECT_NEAR(speeds[3], 5 + 4 * k, 1e-2f) << "the easing's first step leaves the speed";
}

// Impulses capped at maxBoostSpeed, then the speed eases linearly toward 15 and stops short of
// it; the body keeps its direction throughout.
TEST_F(SpeedPad, TheBoostIsCappedAndThenEasesTowardCruisingSpeed) {
    load(R"("boostRight": false, "boostUp": true, "returnDuration": 0.31)");
    enter(5);
    float speed = body->speed();
    EXPECT_FLOAT_EQ(speed, pad->maxBoostSpeed);
    std::vector<float> speeds;
    for (int frame = 0; frame < 20; ++frame) {
        h->step();
        EXPECT_LE(body->speed(), pad->maxBoostSpeed + 1e-3f);
        EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f) << "straight up";
        speeds.push_back(body->speed());
    }
    // Easing steps are one frame (1/30 s) apart: 10 of them fit in 0.31 s, the last at t 0.3/0.31.
    const float step = (pad->maxBoostSpeed - 15.0f) / (30.0f * 0.31f);
    int easing = 0;
    for (std::size_t i = 1; i < speeds.size(); ++i)
        if (speeds[i] < speeds[i - 1] - 1e-3f) {
            EXPECT_NEAR(speeds[i - 1] - speeds[i], step, 1e-3f);
            ++easing;
        }
    EXPECT_EQ(easing, 9);
    EXPECT_NEAR(speeds.back(), 30.0f - 15.0f * (0.3f / 0.31f), 1e-3f);
}

// A pad with no direction and a character at rest: the impulses are zero and the easing has no
// direction to scale, so the character stays put.
TEST_F(SpeedPad, AtRestWithoutADirectionNothingMoves) {
    load(R"("boostRight": false)");
    h->find("MainBody")->setPosition({4, 0, 0});
    h->stepSeconds(0.6);
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    EXPECT_GT(light(), 0.0f) << "the pad still lights up";
}

// The light fades in over 0.15 s to 22 and out over 0.8 s to 0; a new entry during the fade
// starts the fade-in again from the beginning.
TEST_F(SpeedPad, TheLightFadesInAndOutAndRestartsOnANewEntry) {
    load(R"("boostRight": true)");
    EXPECT_EQ(light(), 0.0f);
    enter(5);
    // Frame by frame: the light rises to its peak of 22 in 0.15 s, then only falls.
    auto peakFrame = [&](int frames) {
        int peak = -1;
        float last = light();
        for (int frame = 0; frame < frames; ++frame) {
            h->step();
            if (light() == 22.0f) peak = frame;
            if (peak < 0) {
                EXPECT_GT(light(), last);
            } else if (peak != frame) {
                EXPECT_LT(light(), last);
            }
            last = light();
        }
        return peak;
    };
    EXPECT_LT(light(), 22.0f * 0.4f);
    // 0.02 s in the callback, then 1/30 s a frame from the entering frame on: 0.153 s.
    EXPECT_EQ(peakFrame(12), 2);
    const float fading = light();
    EXPECT_GT(fading, 0.0f);

    h->find("Lion")->setPosition({4, 0, 0});
    h->step();
    EXPECT_LT(light(), 22.0f * 0.4f) << "back at the start of the fade-in";
    h->find("Lion")->setPosition({-40, 0, 0});
    EXPECT_EQ(peakFrame(12), 2);
    h->stepSeconds(1.0);
    EXPECT_EQ(light(), 0.0f);
    EXPECT_FALSE(pad->lightEffectHandle);
}

// A lion, a balloon or an iron block in the pad lights it and sounds it when the pad is seen, is
// pushed gently along the pad's direction each physics step and never gets the character's
// impulse boost; anything else passes through unnoticed.
TEST_F(SpeedPad, LionsBalloonsAndIronArePushedGentlyWhileTheyOverlap) {
    struct Case {
        const char* tag;
        bool seen;
        bool pushed;
    } cases[] = {{"lion", true, true},
                 {"lion", false, true},
                 {"ballon", true, true},
                 {"iron", true, true},
                 {"rock", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.seen ? " seen" : " out of view"));
        load(R"("boostRight": false, "boostUp": true)");
        if (!c.seen) h->find("Camera")->setPosition({40, 0, 0});
        h->find("Lion")->setTag(c.tag);
        h->find("Lion")->setPosition({4, 0, 0});
        auto* thing = h->component<platform::Body>("Lion");
        h->step();
        EXPECT_EQ(light() > 0.0f, c.pushed);
        EXPECT_EQ(sounding(), c.pushed && c.seen);
        h->stepSeconds(1.0);
        EXPECT_EQ(thing->velocity().x, 0.0f);
        // Each continuing overlap adds D × boostForce2 × 0.02 s of force for the next 0.02 s
        // step: 50 of them have acted in these 31 frames.
        const float perStep = pad->boostForce2 * 0.02f * 0.02f / thing->mass();
        EXPECT_NEAR(thing->velocity().y, c.pushed ? 50 * perStep : 0.0f, 1e-3f * perStep);
    }
}

// Stopping the pad mid-boost ends the push at once and leaves the light where it was.
TEST_F(SpeedPad, StopBoostEndsEveryRoutineAtOnce) {
    load(R"("boostRight": true)");
    enter(5);
    pad->StopBoost();
    const Vec2 after = body->velocity();
    const float glow = light();
    h->stepSeconds(0.5);
    EXPECT_EQ(body->velocity(), after);
    EXPECT_EQ(light(), glow);
    h->find("MainBody")->setPosition({-3, 0, 0});
    h->step();
    enter(5);
    EXPECT_GT(body->speed(), 5.0f) << "the next entry boosts again";
}

}  // namespace
