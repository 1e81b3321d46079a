#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;

// A widget's rectangle, placed against its parent's rectangle (the nearest UiRect above it,
// else its canvas) in canvas units.
//
// The anchors pick a region of the parent by fractions: "anchorLow" (lower-left) and
// "anchorHigh" (upper-right), both Vec2 0..1. Equal anchors pin the rectangle to one point of
// the parent; different ones stretch it with the parent. The rectangle is the anchored region
// grown by "sizeOffset" (Vec2, canvas units; with equal anchors it is simply the size). Its
// "origin" (Vec2, 0..1 of its own size; 0.5, 0.5 is the centre) sits at the point of the
// anchored region at the same fractions, moved by "offset" (Vec2, canvas units).
//
//     region = parent.pointAt(anchorLow) .. parent.pointAt(anchorHigh)
//     size   = region.size + sizeOffset
//     originPoint = region.pointAt(origin) + offset
//     rect   = originPoint − size × origin .. originPoint + size × (1 − origin)
//
// A UiRect on the canvas's own object covers the whole canvas. Values are read at every call,
// so a field written through the registry shows at once.
class UiRect : public Component {
public:
    static void describe(ComponentTypeBuilder<UiRect>& t);

    Vec2 anchorLow() const { return anchorLow_; }
    Vec2 anchorHigh() const { return anchorHigh_; }
    void setAnchors(Vec2 low, Vec2 high) {
        anchorLow_ = low;
        anchorHigh_ = high;
    }
    Vec2 origin() const { return origin_; }
    void setOrigin(Vec2 origin) { origin_ = origin; }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    Vec2 sizeOffset() const { return sizeOffset_; }
    void setSizeOffset(Vec2 size) { sizeOffset_ = size; }

    Canvas* canvas() const;
    // The rectangle in canvas units (origin bottom-left of the canvas); empty without a canvas.
    Rect canvasRect() const;
    // The same in screen pixels (origin bottom-left of the screen).
    Rect screenRect() const;
    Vec2 size() const { return canvasRect().size(); }
    // The rectangle relative to its origin point, canvas units.
    Rect localRect() const;

    // A screen point (pixels, origin bottom-left) as a point relative to this rectangle's origin
    // point, in canvas units. False (and `local` untouched) without a canvas.
    bool screenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    // Edges included.
    bool containsScreenPoint(Vec2 screen) const;

private:
    Rect parentRect(const Canvas& canvas) const;
    Rect rectIn(const Rect& parent) const;

    Vec2 anchorLow_{0.5f, 0.5f};
    Vec2 anchorHigh_{0.5f, 0.5f};
    Vec2 origin_{0.5f, 0.5f};
    Vec2 offset_;
    Vec2 sizeOffset_{100.0f, 100.0f};
};

}  // namespace platform
