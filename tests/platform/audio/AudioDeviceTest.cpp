/*
 * Drives an audio device on the silent backend with times the test passes in, so neither sound
 * hardware nor a real clock is involved. The fixture loads one shipped clip for each test; play
 * returns a voice, and isPlaying and playingCount are then asked about it at chosen times. A
 * noting output swapped in through replaceOutput shows what the device passes on to its output.
 * Separate tests cover volume clamping, a broken clip file and the backend names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioFixture.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

struct SilentDevice : ::testing::Test {
    Log log;
    // Members are destroyed in reverse order, so the device goes before the log it was created
    // with.
    std::unique_ptr<AudioDevice> device;
    // Not owned here. Loading the same name again must return this same address.
    const AudioClip* clip = nullptr;

    void SetUp() override {
        log.setEchoToStderr(false);
        log.startCapture();
        device = createAudioDevice(AudioBackendKind::Silent, audiotest::shippedAudio(), log);
        clip = device->loadClip(audiotest::shortClip);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // clip without checking it.
        ASSERT_TRUE(clip);
    }
};

TEST_F(SilentDevice, PlaysForTheClipsLengthOnTheCallersClock) {
    ASSERT_STREQ(device->backendName(), "silent");
    const double start = 100.0;
    const double length = clip->lengthSeconds;
    // Keeps the probes one microsecond inside the two ends well apart. The last probe, at start +
    // 60, also needs a clip of no more than a minute.
    ASSERT_GT(length, 0.1);
    const auto voice = device->play(*clip, 1.0f, false, start);
    struct Case {
        double at;
        bool playing;
    };
    // The playing time includes its start but not its end: a 2 s clip started at 100 plays at 100
    // and at 101.999999, and is over at exactly 102.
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
    // The time asked about goes back from fifty clip lengths to 0.01 s. The one-shot must still
    // count, so the earlier question may not have retired it.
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
    // Starts at half a length and so ends at one and a half. The first voice would still be
    // sounding at half had it not been stopped.
    const auto second = device->play(*clip, 1.0f, false, half);
    EXPECT_NE(first, second);
    EXPECT_FALSE(device->isPlaying(first, half));
    EXPECT_TRUE(device->isPlaying(second, half + clip->lengthSeconds - 1e-6));
    EXPECT_FALSE(device->isPlaying(second, half + clip->lengthSeconds));
}

TEST(AudioVolume, ClampsToZeroToOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Every ordered comparison with NaN is false, so a plain min and max pair gives different
    // results depending on argument order; the last row fixes the answer at 0.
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
    // The reason names the file with its extension, although the caller gave only the clip name.
    EXPECT_NE(error.find("NoSuchClip.ogg"), std::string::npos) << error;
    // The second name leads back into the clip folder itself and is still refused, so path parts
    // are not accepted even when they resolve. Clearing error each time keeps one case's text from
    // satisfying the next.
    for (const char* bad : {"", "../Audio/Click", "Sub/Click", ".."}) {
        error.clear();
        EXPECT_EQ(device->loadClip(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Notes what it is asked, in order; refuses to prepare the clip named `refused`.
struct NotingOutput : AudioOutput {
    // A reference, so the list must live as long as the device can still call this output.
    std::vector<std::string>& notes;
    std::string refused;
    NotingOutput(std::vector<std::string>& n, std::string r) : notes(n), refused(std::move(r)) {}
    const char* name() const override { return "noting"; }
    bool prepare(const AudioClip& clip, const std::filesystem::path& file,
                 std::string& error) override {
        // Noted before the refusal is decided, so a refused clip appears in the list too.
        notes.push_back("prepare " + clip.name + " " + file.filename().string());
        if (clip.name != refused) return true;
        error = "cannot take " + clip.name;
        return false;
    }
    void start(VoiceId voice, const AudioClip& clip, float volume, bool loop) override {
        // to_string writes a float with six decimals, which is why the expected notes read
        // 0.500000 and not 0.5.
        notes.push_back("start " + std::to_string(voice) + " " + clip.name + " " +
                        std::to_string(volume) + (loop ? " loop" : ""));
    }
    void stop(VoiceId voice) override { notes.push_back("stop " + std::to_string(voice)); }
    void setVolume(VoiceId voice, float) override {
        notes.push_back("volume " + std::to_string(voice));
    }
};

// A device that starts silent and is given its real output later: the new output gets every
// clip read so far and every voice still playing, at the volume it has now; ended and stopped
// voices stay ended, and their timing does not change.
TEST_F(SilentDevice, ALaterOutputGetsEveryClipAndEveryVoiceStillPlaying) {
    const AudioClip* loop = device->loadClip(audiotest::loopClip);
    ASSERT_TRUE(loop);
    EXPECT_FALSE(device->loadClip("NoSuchClip"));
    const double length = clip->lengthSeconds;
    const auto ended = device->play(*clip, 1.0f, false, 0.0);
    // Loops, so only the stop call below can end it before `now`.
    const auto stopped = device->play(*clip, 1.0f, true, 0.0);
    const auto looping = device->play(*loop, 0.5f, true, 0.0);
    // Starts at 0.75 lengths and ends at 1.75, so it is still playing at `now`, just past one
    // length, when the voice started at 0 is over.
    const auto late = device->play(*clip, 1.0f, false, length * 0.75);
    device->setVolume(late, 0.25f);
    device->stop(stopped);
    const double now = length + 0.01;

    // Each output notes into its own list, which outlives it.
    std::vector<std::string> lists[2];
    // The first pass accepts every clip and the second refuses the looping one. Both expect the
    // same notes: after a refusal replaceOutput returns false with a reason, yet the new output
    // stays in use and is still told to start the refused clip's voice.
    for (int i = 0; i < 2; ++i) {
        const char* refused = i == 0 ? "" : audiotest::loopClip.c_str();
        SCOPED_TRACE(refused);
        std::vector<std::string>& notes = lists[i];
        std::string error;
        const bool whole = device->replaceOutput(std::make_unique<NotingOutput>(notes, refused),
                                                 nullptr, now, error);
        EXPECT_EQ(whole, *refused == '\0');
        EXPECT_EQ(error.find(audiotest::loopClip) != std::string::npos, !whole) << error;
        EXPECT_STREQ(device->backendName(), "noting");
        // The looping clip is expected first although it was loaded second, which matches name
        // order; the voices follow in the order they were played. The clip that failed to load is
        // not prepared.
        const std::vector<std::string> expected = {
            "prepare " + audiotest::loopClip + " " + audiotest::loopClip + ".ogg",
            "prepare " + audiotest::shortClip + " " + audiotest::shortClip + ".ogg",
            "start " + std::to_string(looping) + " " + audiotest::loopClip + " 0.500000 loop",
            "start " + std::to_string(late) + " " + audiotest::shortClip + " 0.250000",
        };
        EXPECT_EQ(notes, expected);
        EXPECT_FALSE(device->isPlaying(ended, now));
        EXPECT_FALSE(device->isPlaying(stopped, now));
        EXPECT_TRUE(device->isPlaying(late, length * 1.75 - 1e-6));
        EXPECT_FALSE(device->isPlaying(late, length * 1.75));

        // From now on the voices are the new output's.
        notes.clear();
        device->setVolume(looping, 1.0f);
        // Stopped again at once, or the next pass would find it still playing at `now` and start
        // it too.
        const auto next = device->play(*clip, 1.0f, false, now);
        device->stop(next);
        EXPECT_EQ(notes, (std::vector<std::string>{"volume " + std::to_string(looping),
                                                   "start " + std::to_string(next) + " " +
                                                       audiotest::shortClip + " 1.000000",
                                                   "stop " + std::to_string(next)}));
        // Puts back the volume that the next pass expects in its start note.
        device->setVolume(looping, 0.5f);
        notes.clear();
    }
    device.reset();  // its output notes into the lists
}

TEST(AudioClipFile, ANonVorbisFileIsRefused) {
    const auto dir = std::filesystem::temp_directory_path() / "skyrotor-audio-bad";
    std::filesystem::create_directories(dir);
    // The text opens with the four bytes that begin an Ogg page, so a check of those alone would
    // let it through. The unnamed stream closes at the end of the statement, before the device
    // reads the file.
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
    // An unknown name gives a result that tests false, not a default backend.
    EXPECT_FALSE(audioBackendFromName("speaker"));
}

}  // namespace
