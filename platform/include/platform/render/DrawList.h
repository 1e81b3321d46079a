#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Drawable;
class Scene;
struct CameraView;

// The drawables one camera draws, in draw order. Kept by the renderer and refilled for every
// render; its storage is reused, so a steady scene collects without allocating. The scene's
// drawables are looked up again only when its set of components changed.
class DrawList {
public:
    // Every enabled drawable on an active object of the scene whose layer is in the mask and
    // that may show in the view, sorted by sorting layer, order in layer and creation.
    void collect(const Scene& scene, int cullingMask, const CameraView& view);
    const std::vector<Drawable*>& items() const { return items_; }

private:
    std::vector<Drawable*> items_;
    std::vector<Drawable*> all_;  // the scene's drawables, in no particular order
    std::uint64_t allVersion_ = 0;
};

}  // namespace platform
