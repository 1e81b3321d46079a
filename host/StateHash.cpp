/*
 * Folds bytes into one running 64-bit hash; floats and integers are first broken into bytes,
 * lowest first, and ofScene feeds in the bodies' floats. Order counts, and no lengths or
 * separators are mixed in, so two calls hash like one call on the joined bytes.
 */
#include "host/StateHash.h"

#include <bit>
#include <cstdio>

#include "platform/physics/Body.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace host {

void StateHash::addBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
}

void StateHash::addFloat(float value) {
    // Little-endian bytes whatever the machine, so hashes compare across hosts.
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // 1.0f has the bits 0x3f800000 and goes in as 00 00 80 3f. Since bits are hashed, 0.0 and -0.0
    // differ.
    unsigned char bytes[4] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    addBytes(bytes, sizeof bytes);
}

void StateHash::addInt(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    addBytes(bytes, sizeof bytes);
}

std::string StateHash::hex() const {
    // Sixteen digits and the terminating zero; the padding keeps leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

StateHash StateHash::ofScene(const platform::Scene& scene) {
    StateHash hash;
    for (const auto& root : scene.roots())
        root->visit(true, [&](const platform::SceneObject& object) {
            for (const platform::Body* body : object.getComponents<platform::Body>()) {
                const platform::Vec2 p = body->position();
                const platform::Vec2 v = body->velocity();
                // Each body adds 24 bytes in this order, so reordering the list would make hashes
                // taken earlier incomparable.
                for (float value : {p.x, p.y, body->rotation(), v.x, v.y, body->angularVelocity()})
                    hash.addFloat(value);
            }
            return true;
        });
    return hash;
}

}  // namespace host
