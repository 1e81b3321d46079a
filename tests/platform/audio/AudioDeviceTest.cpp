#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioFixture.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

struct SilentDevice : ::testing::Test {
    Log log;
    std::unique_ptr<AudioDevice> device;
    const AudioClip* clip = nullptr;

    void SetUp() override {
        log.setEchoToStderr(false);
        log.startCapture();
        device = createAudioDevice(AudioBackendKind::Silent, audiotest::shippedAudio(), log);
        clip = device->loadClip(audiotest::shortClip);
        ASSERT_TRUE(clip);
    }
};

TEST_F(SilentDevice, PlaysForTheClipsLengthOnTheCallersClock) {
    ASSERT_STREQ(device->backendName(), "silent");
    const double start = 100.0;
    const double length = clip->lengthSeconds;
    ASSERT_GT(length, 0.1);
    const auto voice = device->play(*clip, 1.0f, false, start);
    struct Case {
        double at;
        bool playing;
    };
    const Case cases[] = {
        {start, true},           {start + 1e-6, true},           {start + length - 1e-6, true},
        {start + length, false}, {start + length + 1e-6, false}, {start + 60.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device->isPlaying(voice, c.at), c.playing) << "at start + " << c.at - start;
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(SilentDevice, LoopPlaysUntilStoppedAndStopEndsAOneShot) {
    const auto looping = device->play(*clip, 1.0f, true, 0.0);
    const auto once = device->play(*clip, 1.0f, false, 0.0);
    EXPECT_TRUE(device->isPlaying(looping, clip->lengthSeconds * 50));
    EXPECT_EQ(device->playingCount(0.01), 2);
    device->stop(once);
    EXPECT_FALSE(device->isPlaying(once, 0.01));
    device->stop(looping);
    EXPECT_FALSE(device->isPlaying(looping, 0.01));
    EXPECT_EQ(device->playingCount(0.01), 0);
    // Stopping again, or a voice that never was, is harmless.
    device->stop(looping);
    device->stop(0);
    device->stop(12345);
}

TEST_F(SilentDevice, AStoppedVoiceStaysStoppedWhileANewOneRunsItsFullLength) {
    const auto first = device->play(*clip, 1.0f, false, 0.0);
    const double half = clip->lengthSeconds / 2;
    device->stop(first);
    const auto second = device->play(*clip, 1.0f, false, half);
    EXPECT_NE(first, second);
    EXPECT_FALSE(device->isPlaying(first, half));
    EXPECT_TRUE(device->isPlaying(second, half + clip->lengthSeconds - 1e-6));
    EXPECT_FALSE(device->isPlaying(second, half + clip->lengthSeconds));
}

TEST(AudioVolume, ClampsToZeroToOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f},
        {-0.2f, 0.0f}, {inf, 1.0f},  {-inf, 0.0f}, {nan, 0.0f},
    };
    for (auto [in, out] : cases) EXPECT_EQ(AudioDevice::clampVolume(in), out) << in;
}

TEST_F(SilentDevice, CachesClipsAndFailuresWithAReason) {
    EXPECT_EQ(device->loadClip(audiotest::shortClip), clip);
    std::string error;
    EXPECT_EQ(device->loadClip("NoSuchClip", &error), nullptr);
    EXPECT_NE(error.find("NoSuchClip.ogg"), std::string::npos) << error;
    for (const char* bad : {"", "../Audio/Click", "Sub/Click", ".."}) {
        error.clear();
        EXPECT_EQ(device->loadClip(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(AudioClipFile, ANonVorbisFileIsRefused) {
    const auto dir = std::filesystem::temp_directory_path() / "skyrotor-audio-bad";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Broken.ogg", std::ios::binary) << "OggS but not really";
    Log log;
    log.setEchoToStderr(false);
    auto device = createAudioDevice(AudioBackendKind::Silent, dir, log);
    std::string error;
    EXPECT_EQ(device->loadClip("Broken", &error), nullptr);
    EXPECT_NE(error.find("Broken.ogg"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(AudioBackendNames, RoundTrip) {
    for (AudioBackendKind kind : {AudioBackendKind::Mixer, AudioBackendKind::Silent})
        EXPECT_EQ(audioBackendFromName(audioBackendName(kind)), kind);
    EXPECT_FALSE(audioBackendFromName("speaker"));
}

}  // namespace
