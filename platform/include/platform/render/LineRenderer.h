#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/render/Drawable.h"

namespace platform {

// A straight band between two points.
//
// Scene fields: "start", "end" (Vec2, metres), "width" (metres; default 0.1), "color" (Color),
// "worldSpace" (bool, default true: the points are world positions; false: they are in the
// object's own space and follow its position, rotation and scale), "sortingLayer",
// "orderInLayer" (see Drawable).
class LineRenderer : public Drawable {
public:
    static void describe(ComponentTypeBuilder<LineRenderer>& t);

    // Point 0 is the start, point 1 the end; other indices are ignored. z is not used.
    void setPoint(int index, Vec3 position);
    Vec2 point(int index) const { return index == 0 ? start_ : end_; }
    float width() const { return width_; }
    void setWidth(float metres) { width_ = metres; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool worldSpace() const { return worldSpace_; }
    void setWorldSpace(bool world) { worldSpace_ = world; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;

private:
    Vec2 start_;
    Vec2 end_{1.0f, 0.0f};
    float width_ = 0.1f;
    Color color_;
    bool worldSpace_ = true;
};

}  // namespace platform
