/*
 * Works out a rectangle from anchors inside a parent rectangle, climbing the object tree until it
 * reaches the canvas. Nothing is cached, so each query walks the ancestors again and sees the
 * current fields. Results are in canvas units until screenRect converts the two corners.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

void UiRect::describe(ComponentTypeBuilder<UiRect>& t) {
    t.field("anchorLow", &UiRect::anchorLow_)
        .field("anchorHigh", &UiRect::anchorHigh_)
        .field("origin", &UiRect::origin_)
        .field("offset", &UiRect::offset_)
        .field("sizeOffset", &UiRect::sizeOffset_);
}

Canvas* UiRect::canvas() const {
    return Canvas::of(object());
}

// On one axis, with a parent from 0 to 100, anchors 0 and 1, sizeOffset -20, origin 0.5 and offset
// 0, the size is 80, the origin point 50 and the result 10 to 90.
Rect UiRect::rectIn(const Rect& parent) const {
    Rect region{parent.pointAt(anchorLow_), parent.pointAt(anchorHigh_)};
    Vec2 size = region.size() + sizeOffset_;
    Vec2 originPoint = region.pointAt(origin_) + offset_;
    Vec2 below{size.x * origin_.x, size.y * origin_.y};
    return {originPoint - below, originPoint - below + size};
}

Rect UiRect::parentRect(const Canvas& canvas) const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (&canvas.object() == o) return canvas.rect();
        // Ancestors without a UiRect are passed over; the nearest one that has it serves as the
        // parent.
        if (const UiRect* r = o->getComponent<UiRect>()) return r->canvasRect();
    }
    return canvas.rect();
}

Rect UiRect::canvasRect() const {
    const Canvas* c = canvas();
    if (!c) return {};
    // On the canvas's own object the anchors and offsets have no effect.
    if (&c->object() == &object()) return c->rect();
    return rectIn(parentRect(*c));
}

Rect UiRect::screenRect() const {
    const Canvas* c = canvas();
    if (!c) return {};
    Rect r = canvasRect();
    return {c->canvasToScreen(r.min), c->canvasToScreen(r.max)};
}

Rect UiRect::localRect() const {
    Vec2 size = canvasRect().size();
    Vec2 below{size.x * origin_.x, size.y * origin_.y};
    return {-below, size - below};
}

bool UiRect::screenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    const Canvas* c = canvas();
    if (!c) return false;
    Rect r = canvasRect();
    Vec2 originPoint = r.pointAt(origin_);
    local = c->screenToCanvas(screen) - originPoint;
    return true;
}

bool UiRect::containsScreenPoint(Vec2 screen) const {
    const Canvas* c = canvas();
    return c && canvasRect().contains(c->screenToCanvas(screen));
}

}  // namespace platform
