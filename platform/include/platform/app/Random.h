#pragma once

#include <cstdint>

namespace platform {

// Seedable uniform random numbers, the same sequence for a seed on every machine (the generator
// and the mapping to ranges are our own, not the standard library's unspecified distributions).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    // Uniform in [min, max], both bounds included; the bounds may come in either order.
    float range(float min, float max);
    // Uniform integer in [min, max], both bounds included.
    int rangeInt(int min, int max);
    // Uniform in [0, 1].
    float value();

private:
    std::uint64_t next();
    std::uint64_t state_[2];
};

}  // namespace platform
