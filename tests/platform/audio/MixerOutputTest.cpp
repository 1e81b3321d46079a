/*
 * Asks for the mixer backend under two SDL driver settings. With the dummy driver the SDL2_mixer
 * output loads and plays clips by the same timing rules as the silent one, or the test is skipped
 * if it does not open. With an unknown driver the device must fall back to silent with one
 * warning.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioFixture.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // Copies the text, because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set at all, which is different from set to an empty string;
    // the destructor then removes it.
    std::optional<std::string> old_;
};

struct Mixer : ::testing::Test {
    Log log;
    void SetUp() override {
        log.setEchoToStderr(false);
        log.startCapture();
    }
};

// SDL's "dummy" driver consumes sound without hardware, so the real backend runs headless.
TEST_F(Mixer, OpensOnTheDummyDriverDecodesEveryClipAndKeepsTheSameTiming) {
    // Declared before the device, so the device is destroyed while this driver setting is still in
    // place.
    AudioDriver driver("dummy");
    auto device = createAudioDevice(AudioBackendKind::Mixer, audiotest::shippedAudio(), log);
    if (std::string(device->backendName()) != "sdl-mixer")
        GTEST_SKIP() << "SDL2_mixer did not open on the dummy driver: "
                     << (log.captured().empty() ? "" : log.captured().front().text);
    for (const auto& entry : std::filesystem::directory_iterator(audiotest::shippedAudio())) {
        if (entry.path().extension() != ".ogg") continue;
        std::string error;
        EXPECT_TRUE(device->loadClip(entry.path().stem().string(), &error)) << error;
    }
    const AudioClip* clip = device->loadClip(audiotest::shortClip);
    ASSERT_TRUE(clip);
    const auto once = device->play(*clip, 0.5f, false, 10.0);
    const auto looping = device->play(*clip, 2.0f, true, 10.0);
    device->setVolume(once, 0.1f);
    EXPECT_TRUE(device->isPlaying(once, 10.0 + clip->lengthSeconds - 1e-6));
    EXPECT_FALSE(device->isPlaying(once, 10.0 + clip->lengthSeconds));
    EXPECT_TRUE(device->isPlaying(looping, 1000.0));
    device->stop(looping);
    EXPECT_FALSE(device->isPlaying(looping, 10.0));
    // More voices than mixer channels: the extra ones are dropped with one warning.
    for (int i = 0; i < 40; ++i) device->play(*clip, 1.0f, true, 11.0);
    // The count covers the whole test, so loading the clips and playing at volume 2.0 must not
    // have warned either.
    EXPECT_EQ(log.warningCount(), 1);
}

TEST_F(Mixer, FallsBackToSilentWithAWarningWhenNoDeviceOpens) {
    AudioDriver driver("no-such-driver");
    auto device = createAudioDevice(AudioBackendKind::Mixer, audiotest::shippedAudio(), log);
    EXPECT_STREQ(device->backendName(), "silent");
    ASSERT_EQ(log.warningCount(), 1);
    EXPECT_TRUE(log.capturedContains("playing silently"));
    const AudioClip* clip = device->loadClip(audiotest::shortClip);
    ASSERT_TRUE(clip);
    const auto voice = device->play(*clip, 1.0f, false, 0.0);
    EXPECT_TRUE(device->isPlaying(voice, clip->lengthSeconds / 2));
}

}  // namespace
