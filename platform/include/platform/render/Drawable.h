#pragma once

#include <cstdint>

#include "platform/scene/ComponentType.h"

namespace platform {

class Painter;
struct CameraView;

// Base of every component a camera draws. Cameras draw them by "sortingLayer", then
// "orderInLayer" (both ints, lower first, so higher ones appear on top), then creation order.
// Only drawables that are enabled on active objects, on a layer the camera shows, are drawn.
class Drawable : public Component {
public:
    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer) { sortingLayer_ = layer; }
    int orderInLayer() const { return orderInLayer_; }
    void setOrderInLayer(int order) { orderInLayer_ = order; }
    // Rises with every drawable made in the process: the last tie-breaker of the draw order.
    std::uint64_t creationIndex() const { return creationIndex_; }

    // Draws in world space through the painter's view. Called once per camera per render.
    virtual void draw(Painter& painter) = 0;
    // Asks the painter for every picture this drawable can show at the painter's view, in view
    // or not, seen-through or not (a sprite faded out now may fade in): called while a scene is
    // prepared (Renderer::prepare), whether or not the drawable is switched on.
    virtual void prepare(Painter& painter) = 0;
    // False only when drawing through this view cannot put anything on it; cameras leave such
    // drawables out before sorting. Generous: a drawable that cannot tell says true.
    virtual bool mayShow(const CameraView&) const { return true; }

protected:
    Drawable();

    // Registers "sortingLayer" and "orderInLayer" for a derived class.
    template <class C>
    static void describeDrawOrder(ComponentTypeBuilder<C>& t) {
        t.field("sortingLayer", static_cast<int C::*>(&Drawable::sortingLayer_))
            .field("orderInLayer", static_cast<int C::*>(&Drawable::orderInLayer_));
    }

private:
    int sortingLayer_ = 0;
    int orderInLayer_ = 0;
    std::uint64_t creationIndex_;
};

}  // namespace platform
