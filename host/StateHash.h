#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Scene;
}

namespace host {

// 64-bit FNV-1a over exact bit patterns, so two runs agree only when every float agrees.
class StateHash {
public:
    void addBytes(const void* data, std::size_t size);
    void addFloat(float value);
    void addInt(std::int64_t value);
    std::uint64_t value() const { return hash_; }
    // 16 lower-case hex digits.
    std::string hex() const;

    // The scene's physical state: every Body's position, rotation, velocity and angular velocity,
    // in hierarchy order, bodies on inactive objects included.
    static StateHash ofScene(const platform::Scene& scene);

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace host
