#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The project-wide vocabulary every scene shares: tag names, the 32 layer names and which layer
// pairs collide. Loaded once from Assets/ProjectSettings.json; a physics world copies the matrix
// when its scene loads and may then switch pairs at run time.
struct ProjectSettings {
    static constexpr int layerCount = 32;
    // Bit b of masks[a]: layers a and b collide. Symmetric.
    using CollisionMasks = std::array<std::uint32_t, layerCount>;

    // The one read and write of such a matrix, for these settings and for a physics world's
    // copy. Layers 0..31; the caller checks the range.
    static bool pairCollides(const CollisionMasks& masks, int a, int b) {
        return (masks[a] >> b) & 1u;
    }
    static void setPairCollides(CollisionMasks& masks, int a, int b, bool collide) {
        if (collide) {
            masks[a] |= 1u << b;
            masks[b] |= 1u << a;
        } else {
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }

    std::vector<std::string> tags;
    std::array<std::string, layerCount> layers{};
    // All set by default.
    CollisionMasks collisionMasks;

    ProjectSettings() {
        collisionMasks.fill(0xFFFFFFFFu);
        layers[0] = "Default";
    }

    // -1 when no layer has this name.
    int layerIndex(std::string_view name) const {
        for (int i = 0; i < layerCount; ++i)
            if (!layers[i].empty() && layers[i] == name) return i;
        return -1;
    }
    bool hasTag(std::string_view tag) const {
        if (tag == "Untagged") return true;
        for (const std::string& t : tags)
            if (t == tag) return true;
        return false;
    }
    bool layersCollide(int a, int b) const { return pairCollides(collisionMasks, a, b); }
    void setLayersCollide(int a, int b, bool collide) {
        setPairCollides(collisionMasks, a, b, collide);
    }
};

}  // namespace platform
