/*
 * Generates repeatable pseudo-random numbers: the same seed gives the same sequence. setSeed()
 * fills two state words, next() advances them, and value(), range() and rangeInt() shape its
 * output.
 */
#include "platform/app/Random.h"

#include <utility>

namespace platform {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    // splitMix() advances `seed` by reference, so the two words differ and cannot both be zero, a
    // state next() would never leave.
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
}

// xorshift128+
std::uint64_t Random::next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return float(next() >> 40) / float((1u << 24) - 1u);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    float v = min + (max - min) * value();
    // Rounding can carry the sum just past max.
    return v > max ? max : v;
}

int Random::rangeInt(int min, int max) {
    if (max < min) std::swap(min, max);
    // Both ends count, so 1..6 has a span of 6. The 64-bit subtraction keeps INT_MIN..INT_MAX from
    // overflowing.
    std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min)) + 1u;
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

}  // namespace platform
