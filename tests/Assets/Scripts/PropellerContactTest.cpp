#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraMoving.h"
#include "DataManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

namespace {

using platform::Vec3;

// A propeller without gravity at the origin and, when a tag is given, an obstacle of that tag
// overlapping its right edge a little, so the physics reports a real contact from the first step
// on; the camera rig never follows (its zoom is that long), so only shakes move it.
std::string sceneWith(const std::string& tag) {
    std::string obstacle =
        tag.empty() ? "" : R"(, {"name": "Obstacle", "tag": ")" + tag + R"(", "position": [0.9, 0],
                          "components": [{"type": "BoxCollider", "size": [0.9, 2]}]})";
    return R"({"objects": [
      {"name": "Rig", "position": [20, 3]},
      {"name": "Goal", "position": [20, 3]},
      {"name": "Director", "components": [{"type": "CameraMoving", "zoomOutDuration": 100,
         "cameraPosition": "Rig", "GoalPosition": "Goal"}]},
      {"name": "Propeller", "tag": "propeller", "components": [
         {"type": "Body", "gravityScale": 0},
         {"type": "CircleCollider", "radius": 0.5},
         {"type": "SoundSource", "volume": 0.8},
         {"type": "Propeller", "Crash_Sound": ["Crash_1", "Crash_2", "Crash_3"],
          "Propeller_Audio_Source": "Propeller", "SpinSouce": "Propeller/Spin",
          "cameraMoveScriptHere": "Director"}],
       "children": [{"name": "Spin", "components": [
         {"type": "SoundSource", "clip": "PropellerSpin", "volume": 0.6}]}]})" +
           obstacle + "]}";
}

// The frames of the rig's first uninterrupted movement within the first second.
int firstShakeFrames(support::Harness& h) {
    int frames = 0;
    bool started = false;
    Vec3 last = h.find("Rig")->position();
    for (int frame = 0; frame < 30; ++frame) {
        h.step(1);
        Vec3 now = h.find("Rig")->position();
        if (now != last) {
            started = true;
            ++frames;
        } else if (started) {
            break;
        }
        last = now;
    }
    return frames;
}

// Asks for a shake once, from a physics step as a contact's answer does (a shake counts the
// time of the step it starts in).
struct ShakeAsker : platform::Component {
    void (CameraMoving::*ask)() = nullptr;
    void onPhysicsStep() override {
        if (!ask) return;
        (scene().findComponent<CameraMoving>()->*ask)();
        ask = nullptr;
    }
    static void describe(platform::ComponentTypeBuilder<ShakeAsker>&) {}
};

// The same count for a shake asked for directly: the signature of each kind.
int framesOf(void (CameraMoving::*ask)()) {
    support::Harness h;
    EXPECT_TRUE(h.loadSceneText(sceneWith(""))) << h.lastError();
    h.engine().registry().add<ShakeAsker>("ShakeAsker");
    h.scene()->createObject("Asker").addComponent<ShakeAsker>().ask = ask;
    return firstShakeFrames(h);
}

// What the propeller hits chooses the camera's answer: wood and spikes the very weak shake once,
// the walls and the heavy things the full shake, the lively ones and wall2 the weak one.
TEST(PropellerContact, TheTagHitChoosesTheShake) {
    const int shake = framesOf(&CameraMoving::Shake);
    const int weak = framesOf(&CameraMoving::ShakeWeak);
    const int veryWeak = framesOf(&CameraMoving::ShakeVeryWeak);
    ASSERT_TRUE(shake != weak && weak != veryWeak && shake != veryWeak)
        << shake << " " << weak << " " << veryWeak;
    struct Case {
        const char* tag;
        int frames;  // 0: no answer at all
    };
    const Case cases[] = {{"wood", veryWeak}, {"spike", veryWeak}, {"wall", shake},
                          {"shield", shake},  {"train", shake},    {"iron", shake},
                          {"lion", weak},     {"rock", weak},      {"dragon", weak},
                          {"wall2", weak},    {"boost", 0},        {"mainBody", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        support::Harness h;
        ASSERT_TRUE(h.loadSceneText(sceneWith(c.tag))) << h.lastError();
        EXPECT_EQ(firstShakeFrames(h), c.frames);
        EXPECT_EQ(h.component<platform::SoundSource>("Propeller")->isPlaying(), c.frames != 0);
    }
}

// The crash and spin sounds take the player's volume once, when the propeller starts.
TEST(PropellerContact, SoundsTakeTheVolumeSettingAtStart) {
    for (int volume : {10, 5, 0}) {
        SCOPED_TRACE(volume);
        support::Harness h;
        ASSERT_TRUE(h.loadSceneText(sceneWith(""))) << h.lastError();
        DataManager::Instance()->dataSetting.Volume = volume;
        h.step(3);
        EXPECT_FLOAT_EQ(h.component<platform::SoundSource>("Propeller")->volume(),
                        0.08f * float(volume));
        EXPECT_FLOAT_EQ(h.component<platform::SoundSource>("Propeller/Spin")->volume(),
                        0.06f * float(volume));
    }
}

}  // namespace
