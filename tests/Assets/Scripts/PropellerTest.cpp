#include <gtest/gtest.h>

#include <string>

#include "GameManager.h"
#include "Propeller.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "support/Harness.h"

namespace {

using platform::Vec2;

// The propeller floats without gravity at the origin; the obstacles are plain tagged objects
// whose contacts the tests hand to it directly, so the points are exactly where a case wants.
const char* const sceneText = R"({"objects": [
  {"name": "Rules", "components": [{"type": "GameManager"}]},
  {"name": "Propeller", "tag": "propeller", "rotation": 0,
   "components": [
     {"type": "Body", "gravityScale": 0},
     {"type": "CircleCollider", "radius": 0.5},
     {"type": "SoundSource"},
     {"type": "Propeller", "force": 100, "Crash_Sound": ["Crash_1", "Crash_2", "Crash_3"],
      "Propeller_Audio_Source": "Propeller", "gameManagerScriptHere": "Rules"}]},
  {"name": "Wood", "tag": "wood"},
  {"name": "Wall", "tag": "wall"},
  {"name": "Lion", "tag": "lion"},
  {"name": "Wall2", "tag": "wall2"},
  {"name": "Boost", "tag": "boost"}
]})";

class PropellerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadSceneText(sceneText)) << h.lastError();
        h.step(1);
    }

    platform::Component& hooks() { return *h.component<Propeller>("Propeller"); }
    platform::Body& body() { return *h.component<platform::Body>("Propeller"); }
    platform::SoundSource& crash() { return *h.component<platform::SoundSource>("Propeller"); }
    platform::Contact contactWith(const char* name, Vec2 point) {
        platform::Contact c;
        c.other = h.find(name);
        c.points.push_back({point, {0.0f, 1.0f}, 0.0f});
        c.contactCount = 1;
        return c;
    }
    // The push of one answer over the next physics step, in m/s per unit of force × k.
    float unit() { return 100.0f / body().mass() * 0.02f; }
    // A force acts through one physics step only, however many steps the frame runs.
    Vec2 gainOverAFrame() {
        Vec2 before = body().velocity();
        h.step(1);
        return body().velocity() - before;
    }

    support::Harness h;
};

TEST_F(PropellerTest, WoodPushesAwayFromThePointAlongThePropellersOwnAxes) {
    struct Case {
        float rotation;
        Vec2 point;
        Vec2 push;  // in units of force × 0.02
    };
    for (Case c :
         {Case{0.0f, {0.3f, 0.2f}, {-1.0f, -1.0f}}, Case{0.0f, {-0.3f, -0.2f}, {1.0f, 1.0f}},
          Case{0.0f, {0.0f, 0.0f}, {-1.0f, -1.0f}},  // level counts as right and above
          Case{90.0f, {0.3f, 0.2f}, {1.0f, -1.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.point.x << "," << c.point.y);
        h.find("Propeller")->setPosition({0.0f, 0.0f, 0.0f});
        h.find("Propeller")->setRotation(c.rotation);
        body().setVelocity({0.0f, 0.0f});
        hooks().onContactBegin(contactWith("Wood", c.point));
        Vec2 gain = gainOverAFrame();
        EXPECT_NEAR(gain.x, c.push.x * 0.02f * unit(), 1e-5f);
        EXPECT_NEAR(gain.y, c.push.y * 0.02f * unit(), 1e-5f);
    }
}

TEST_F(PropellerTest, OnlyWoodAndSpikesAnswerWhenAContactBegins) {
    hooks().onContactBegin(contactWith("Wall", {0.3f, 0.2f}));
    EXPECT_EQ(gainOverAFrame(), Vec2(0.0f, 0.0f));
    EXPECT_FALSE(crash().isPlaying());
    hooks().onContactBegin(contactWith("Wood", {0.3f, 0.2f}));
    EXPECT_TRUE(crash().isPlaying());
    const std::string& clip = crash().clip();
    EXPECT_TRUE(clip == "Crash_1" || clip == "Crash_2" || clip == "Crash_3") << clip;
}

TEST_F(PropellerTest, ALastingContactIsAnsweredEverySixHundredthsUntilAContactEnds) {
    hooks().onContactContinue(contactWith("Lion", {0.3f, 0.2f}));
    // A second lasting contact while the first is answered changes nothing.
    hooks().onContactContinue(contactWith("Wall", {-0.3f, -0.2f}));
    float before = body().velocity().x;
    int answers = 0;
    for (int frame = 0; frame < 18; ++frame) {
        float v = body().velocity().x;
        h.step(1);
        if (body().velocity().x != v) ++answers;
    }
    // The first answer comes at once, then one every other frame: a 0.06 s wait begun in one
    // frame is over two frames of 1/30 s later. Each pushes 0.4 × force left for one step.
    EXPECT_EQ(answers, 9);
    EXPECT_NEAR(body().velocity().x - before, -0.4f * unit() * 9.0f, 1e-4f);

    hooks().onContactEnd(contactWith("Lion", {}));
    h.step(1);  // the answer given in the last frame still acts
    float afterEnd = body().velocity().x;
    h.step(10);
    EXPECT_EQ(body().velocity().x, afterEnd);

    hooks().onContactContinue(contactWith("Wall2", {0.3f, 0.2f}));
    EXPECT_NEAR(gainOverAFrame().x, -0.6f * unit(), 1e-5f);
}

TEST_F(PropellerTest, AContactRenewedWithinTheWaitAnswersTwiceAsOften) {
    hooks().onContactContinue(contactWith("Wall", {0.3f, 0.2f}));
    h.step(1);
    hooks().onContactEnd(contactWith("Wall", {}));
    hooks().onContactContinue(contactWith("Wall", {0.3f, 0.2f}));
    // The first routine wakes to a lasting contact again and goes on beside the new one: over
    // 12 frames each gives 6 answers that have acted, where one alone would give 6 in all.
    float before = body().velocity().x;
    h.step(12);
    EXPECT_NEAR(body().velocity().x - before, -1.0f * unit() * 12.0f, 1e-4f);
}

TEST_F(PropellerTest, CrashSoundsFollowTheSoundSwitch) {
    struct Case {
        std::vector<std::string> clips;
        int soundOnOff;
        bool plays;
        float volume;
    };
    for (const Case& c :
         {Case{{"Crash_1", "Crash_2", "Crash_3"}, 1, true, 1.0f},
          Case{{"Crash_1", "Crash_2", "Crash_3"}, 0, true, 0.0f}, Case{{}, 1, false, 1.0f}}) {
        support::Harness fresh;
        ASSERT_TRUE(fresh.loadSceneText(sceneText));
        fresh.step(1);
        auto& propeller = *fresh.component<Propeller>("Propeller");
        propeller.Crash_Sound = c.clips;
        fresh.findComponent<GameManager>()->Sound_On_Off = c.soundOnOff;
        platform::Contact wood;
        wood.other = fresh.find("Wood");
        wood.points.push_back({{0.1f, 0.1f}, {0.0f, 1.0f}, 0.0f});
        static_cast<platform::Component&>(propeller).onContactBegin(wood);
        auto& source = *fresh.component<platform::SoundSource>("Propeller");
        EXPECT_EQ(source.isPlaying(), c.plays);
        EXPECT_EQ(source.volume(), c.volume);
    }
}

}  // namespace
