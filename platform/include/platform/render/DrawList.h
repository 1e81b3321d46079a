#pragma once

#include <vector>

namespace platform {

class Drawable;
class Scene;

// The drawables one camera draws, in draw order. Kept by the renderer and refilled for every
// render; its storage is reused, so a steady scene collects without allocating.
class DrawList {
public:
    // Every enabled drawable on an active object of the scene whose layer is in the mask,
    // sorted by sorting layer, order in layer and creation.
    void collect(const Scene& scene, int cullingMask);
    const std::vector<Drawable*>& items() const { return items_; }

private:
    std::vector<Drawable*> items_;
};

}  // namespace platform
