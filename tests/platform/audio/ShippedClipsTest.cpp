#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/vorbis/OggClipReader.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFixture.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

std::vector<std::string> shippedClipNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(audiotest::shippedAudio()))
        if (entry.path().extension() == ".ogg") names.push_back(entry.path().stem().string());
    // A directory is listed in no particular order; sorting makes the order of loads and failures
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Every clip the game can name is in the folder, readable, mono, short and of positive length.
TEST(ShippedClips, EveryClipLoadsWithAPositiveLength) {
    Log log;
    log.setEchoToStderr(false);
    auto device = createAudioDevice(AudioBackendKind::Silent, audiotest::shippedAudio(), log);
    const auto names = shippedClipNames();
    // With an empty folder the loop below would pass without checking anything.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        std::string error;
        const AudioClip* clip = device->loadClip(name, &error);
        ASSERT_TRUE(clip) << name << ": " << error;
        EXPECT_GT(clip->lengthSeconds, 0.0) << name;
        EXPECT_LE(clip->lengthSeconds, 30.0) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_EQ(clip->sampleRate, 22050) << name;
    }
}

// The lengths come from the pages alone; the decoder's own count of frames is the one to match,
// to the bit, since the is-playing timing decides what the game does.
TEST(ShippedClips, PageLengthsAreTheDecodersFrameCounts) {
    for (const std::string& name : shippedClipNames()) {
        const auto file = audiotest::shippedAudio() / (name + ".ogg");
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(file.c_str(), &vf), 0) << name;
        const vorbis_info* info = ov_info(&vf, -1);
        const double decoded = double(ov_pcm_total(&vf, -1)) / double(info->rate);
        const int rate = int(info->rate), channels = info->channels;
        ov_clear(&vf);
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(readOggClip(file, clip, error)) << name << ": " << error;
        EXPECT_EQ(clip.lengthSeconds, decoded) << name;
        EXPECT_EQ(clip.sampleRate, rate) << name;
        EXPECT_EQ(clip.channels, channels) << name;
    }
}

// A damaged first page is no Vorbis file; a file cut after its headers has no samples; one cut in
// its last page ends with the last whole page.
TEST(ShippedClips, DamagedClipFilesSayWhatIsWrong) {
    const auto source = audiotest::shippedAudio() / "StageMusic.ogg";  // many pages
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 4096u);
    const auto dir = std::filesystem::temp_directory_path() / "skyrotor-ogg-pages";
    std::filesystem::create_directories(dir);
    AudioClip whole;
    std::string error;
    ASSERT_TRUE(readOggClip(source, whole, error)) << error;
    std::string flipped = bytes;
    flipped[40] = char(flipped[40] ^ 0x20);
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // null: it reads
    };
    const Case cases[] = {
        {"first page damaged", flipped, "not an Ogg Vorbis file"},
        {"first page alone", bytes.substr(0, 58), "no samples in"},
        {"last page cut", bytes.substr(0, bytes.size() - 3), nullptr},
    };
    for (const Case& c : cases) {
        const auto file = dir / "Clip.ogg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        AudioClip clip;
        error.clear();
        const bool read = readOggClip(file, clip, error);
        if (c.error) {
            EXPECT_FALSE(read) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
            EXPECT_NE(error.find("Clip.ogg"), std::string::npos) << c.what << ": " << error;
        } else {
            ASSERT_TRUE(read) << c.what << ": " << error;
            EXPECT_GT(clip.lengthSeconds, 0.0) << c.what;
            EXPECT_LT(clip.lengthSeconds, whole.lengthSeconds) << c.what;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
