#pragma once

#include <cstddef>
#include <string>

namespace platform {

// One loaded sound clip, as every backend sees it. Made and owned by the AudioDevice's cache;
// the address stays valid for the device's lifetime.
struct AudioClip {
    std::string name;          // the file name without ".ogg"
    double lengthSeconds = 0;  // sample-exact: frames / sampleRate
    int sampleRate = 0;        // of the file, in Hz
    int channels = 0;          // of the file
    std::size_t index = 0;     // the order of loading, so a backend can keep its data in a vector
};

}  // namespace platform
