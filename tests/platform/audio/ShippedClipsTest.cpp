/*
 * Loads every .ogg file of the shipped audio folder through a silent device and checks its length
 * and format. The names come from the folder listing, so a new clip is covered without changing
 * the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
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

}  // namespace
