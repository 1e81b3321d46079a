#pragma once

#include <filesystem>
#include <string>

namespace platform {

struct AudioClip;

// Reads the length, rate and channel count of an Ogg Vorbis file without decoding it, so clip
// lengths are known with no sound device. Fills lengthSeconds, sampleRate and channels; false
// with a reason when the file is not a readable Vorbis stream or holds no samples.
bool readOggClip(const std::filesystem::path& file, AudioClip& clip, std::string& error);

}  // namespace platform
