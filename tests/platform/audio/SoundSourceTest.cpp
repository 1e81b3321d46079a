/*
 * Runs sound sources inside an engine whose frames are stepped by hand, so playing time follows
 * the engine's real time and not a wall clock. The fixture builds a scene with one source, hands
 * the scene to the engine and keeps a pointer to the source; the tests then play, stop and change
 * it while counting frames and logged warnings. Two further tests attach a host's device before
 * the scene goes live and check that the source uses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

constexpr float frameTime = 1.0f / 30;

// An engine on the shipped Assets with no device attached: sources use the engine's own silent
// one, as in every plain unit test.
struct SoundSources : ::testing::Test {
    Engine engine{
        {std::filesystem::path(SKYROTOR_SOURCE_ASSETS), std::filesystem::temp_directory_path()}};
    // Owned by the scene, so it is valid only while the engine keeps that scene.
    SoundSource* source = nullptr;

    void SetUp() override {
        engine.log().setEchoToStderr(false);
        engine.log().startCapture();
        // Serves the test that loads a scene from text, where components are named by type.
        // Sources added directly with addComponent do not depend on it.
        registerAudioComponents(engine.registry());
    }

    SoundSource& makeSource(const std::string& clip, bool loop = false) {
        auto scene = std::make_unique<Scene>(engine, "Test");
        // Moving the unique_ptr into the engine later does not move the scene itself, so this
        // pointer stays good. Clip and loop are set first, so they are in place when the scene
        // goes live.
        source = &scene->createObject("Speaker").addComponent<SoundSource>();
        source->setClip(clip);
        source->setLoop(loop);
        engine.setScene(std::move(scene));
        return *source;
    }

    // Frames run until the source falls silent, at most `limit`.
    int framesUntilSilent(int limit = 1000) {
        int frames = 0;
        // The limit keeps a looping source from running forever; a source that is already silent
        // gives 0.
        while (source->isPlaying() && frames < limit) {
            engine.frame(frameTime);
            ++frames;
        }
        return frames;
    }

    int warnings() { return engine.log().warningCount(); }
};

TEST_F(SoundSources, PlaysForTheClipsLengthInEngineFramesAndRestartsWhenPlayedAgain) {
    SoundSource& s = makeSource(audiotest::shortClip);
    const double length = s.clipLength();
    ASSERT_GT(length, 0.0);
    // Frames are whole, so the count rounds up. Taking off 1e-3 first keeps a rounding error from
    // adding a frame: 0.5 s gives ceil(14.999) = 15, and 0.51 s gives ceil(15.299) = 16.
    const int expected = int(std::ceil(length * 30 - 1e-3));
    engine.frame(frameTime);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(), expected);

    s.play();
    // Stops half-way so that the replay meets a voice still sounding. If 15 frames are expected, 7
    // pass here, and a replay that merely carried on would end after 8 more instead of 15.
    for (int i = 0; i < expected / 2; ++i) engine.frame(frameTime);
    s.play();
    EXPECT_EQ(AudioDevice::of(engine).playingCount(engine.time().realTime()), 1)
        << "one voice per source";
    EXPECT_EQ(framesUntilSilent(), expected) << "a replay starts the clip over";
    EXPECT_EQ(warnings(), 0);
}

TEST_F(SoundSources, RealTimeRunsOnWhileTheGameIsPaused) {
    SoundSource& s = makeSource(audiotest::shortClip);
    const int expected = int(std::ceil(s.clipLength() * 30 - 1e-3));
    s.play();
    // Game time stands still at scale 0. A source timed by it would never finish, and
    // framesUntilSilent would return its limit of 1000.
    engine.time().setTimeScale(0.0f);
    EXPECT_EQ(framesUntilSilent(), expected);
}

TEST_F(SoundSources, LoopPlaysOnUntilStoppedSwitchedOffOrGivenAnotherClip) {
    SoundSource& s = makeSource(audiotest::loopClip, true);
    s.play();
    for (int i = 0; i < 300; ++i) engine.frame(frameTime);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "a switched-off source does not play";
    // Switched on again for the next steps, since play does nothing on a disabled source.
    s.setEnabled(true);

    s.play();
    s.setClip(audiotest::loopClip);
    EXPECT_TRUE(s.isPlaying()) << "the same clip leaves the sound alone";
    s.setClip(audiotest::shortClip);
    EXPECT_FALSE(s.isPlaying());

    s.setClip(audiotest::loopClip);
    s.play();
    // Deactivating the object silences the source as well, although the component itself is still
    // enabled.
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SoundSources, VolumeIsClampedAndAPlayingSoundFollowsIt) {
    SoundSource& s = makeSource(audiotest::loopClip, true);
    s.play();
    s.setVolume(2.0f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "a muted sound still plays";
}

TEST_F(SoundSources, AMissingClipWarnsOncePerClipNamingClipAndObjectThenStaysSilent) {
    SoundSource& s = makeSource("NoSuchClip");
    for (int i = 0; i < 3; ++i) {
        s.play();
        engine.frame(frameTime);
        EXPECT_FALSE(s.isPlaying());
    }
    ASSERT_EQ(warnings(), 1);
    EXPECT_TRUE(engine.log().capturedContains("\"NoSuchClip\""));
    EXPECT_TRUE(engine.log().capturedContains("Speaker"));
    EXPECT_EQ(s.clipLength(), 0.0);

    s.setClip("AlsoMissing");
    s.play();
    // Goes back to the first missing clip after another one has warned. A total of 2 shows that
    // warnings are remembered for each clip name, not just for the latest.
    s.setClip("NoSuchClip");
    s.play();
    EXPECT_EQ(warnings(), 2);

    s.setClip("");
    s.play();
    EXPECT_EQ(warnings(), 2) << "a source without a clip is quiet, not faulty";
}

TEST_F(SoundSources, SceneFieldsSetTheSourceAndPlayOnStartStartsIt) {
    std::string error;
    // The volume of 3 lies above the range and must arrive as 1, without a warning.
    auto scene = engine.sceneLoader().loadSceneText(R"json({"objects": [
      {"name": "Music", "components": [
        {"type": "SoundSource", "clip": "PropellerSpin", "volume": 3, "loop": true,
         "playOnStart": true}]},
      {"name": "Button", "components": [{"type": "SoundSource", "clip": "Click", "volume": 0.25}]}
    ]})json",
                                                    "Test", "Assets/Scenes/Test.json", error);
    ASSERT_TRUE(scene) << error;
    engine.setScene(std::move(scene));
    SoundSource& music = *engine.scene()->findPath("Music")->getComponent<SoundSource>();
    SoundSource& button = *engine.scene()->findPath("Button")->getComponent<SoundSource>();
    EXPECT_EQ(music.clip(), "PropellerSpin");
    EXPECT_EQ(music.volume(), 1.0f);
    EXPECT_TRUE(music.loop());
    EXPECT_FLOAT_EQ(button.volume(), 0.25f);
    EXPECT_FALSE(music.isPlaying()) << "start comes with the first frame";
    engine.frame(frameTime);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(button.isPlaying());

    // Play and stop are reached here by operation name, so these strings must keep working for
    // callers that hold only a name.
    EXPECT_TRUE(button.callOperation("Play"));
    EXPECT_TRUE(button.isPlaying());
    EXPECT_TRUE(music.callOperation("Stop"));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(warnings(), 0);
}

TEST_F(SoundSources, UseTheAttachedDeviceElseOneTheEngineOwns) {
    SoundSource& s = makeSource(audiotest::shortClip);
    // The engine's own device is made on demand: none exists after the scene has gone live, and
    // the first play brings it into being.
    EXPECT_EQ(engine.service<AudioDevice>(), nullptr);
    s.play();
    AudioDevice* own = engine.service<AudioDevice>();
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->backendName(), "silent");
    // Asking again returns the same device, not a second one.
    EXPECT_EQ(&AudioDevice::of(engine), own);
    EXPECT_EQ(own->playingCount(engine.time().realTime()), 1);
}

TEST(SoundSourceDevice, PlaysOnTheDeviceTheHostAttached) {
    Log hostLog;
    hostLog.setEchoToStderr(false);
    // Declared before the engine, which gets it as a plain pointer, so it outlives the engine and
    // the sources playing on it.
    auto device = createAudioDevice(AudioBackendKind::Silent, audiotest::shippedAudio(), hostLog);
    Engine engine{
        {std::filesystem::path(SKYROTOR_SOURCE_ASSETS), std::filesystem::temp_directory_path()}};
    engine.attachService<AudioDevice>(device.get());
    auto scene = std::make_unique<Scene>(engine, "Test");
    SoundSource& s = scene->createObject("Speaker").addComponent<SoundSource>();
    s.setClip(audiotest::shortClip);
    engine.setScene(std::move(scene));
    s.play();
    EXPECT_EQ(device->playingCount(engine.time().realTime()), 1);
    // Replacing the scene destroys the old one and leaves s dangling, so from here only the device
    // is asked.
    engine.setScene(std::make_unique<Scene>(engine, "Next"));
    EXPECT_EQ(device->playingCount(engine.time().realTime()), 0)
        << "a destroyed source falls silent";
}

// A scene's clips are read as it goes live on the host's device, so neither its first frame nor
// a first play decodes; a clip that cannot be read is named then.
TEST(SoundSourceDevice, ReadsItsClipWhenTheSceneGoesLive) {
    Log hostLog;
    hostLog.setEchoToStderr(false);
    auto device = createAudioDevice(AudioBackendKind::Silent, audiotest::shippedAudio(), hostLog);
    Engine engine{
        {std::filesystem::path(SKYROTOR_SOURCE_ASSETS), std::filesystem::temp_directory_path()}};
    engine.log().setEchoToStderr(false);
    engine.log().startCapture();
    // Must come before setScene, because the clip is read from the attached device as the scene
    // goes live.
    engine.attachService<AudioDevice>(device.get());
    auto scene = std::make_unique<Scene>(engine, "Test");
    scene->createObject("Speaker").addComponent<SoundSource>().setClip("NoSuchClip");
    engine.setScene(std::move(scene));
    // No frame has run and nothing has been played yet, so the warning comes from setScene alone.
    EXPECT_EQ(engine.log().warningCount(), 1);
    EXPECT_TRUE(engine.log().capturedContains("\"NoSuchClip\" of Speaker cannot be played"));
    engine.frame(1.0f / 30.0f);
    EXPECT_EQ(engine.log().warningCount(), 1) << "named once";
}

}  // namespace
