/*
 * Maps canvas units to screen pixels and walks the objects under a canvas to prepare, draw and
 * hit-test its graphics. The scale comes from the screen's height alone, so a canvas has a fixed
 * height and a width that follows the screen's shape. Drawing and touch both depend on the order
 * in which visit() reaches objects: what comes later lies on top. Objects waiting to be destroyed
 * take no part in these walks.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Canvas::describe(ComponentTypeBuilder<Canvas>& t) {
    t.field("referenceWidth", &Canvas::referenceWidth_)
        .field("referenceHeight", &Canvas::referenceHeight_)
        .field("sortOrder", &Canvas::sortOrder_);
}

// Screen pixels per canvas unit: a screen 1080 high with a reference height of 540 gives 2. Both
// heights are raised to at least 1, so neither a zero scale nor a division by zero can come out.
float Canvas::scale() const {
    int w = 0, h = 0;
    screenSize(engine(), w, h);
    return float(std::max(h, 1)) / float(std::max(referenceHeight_, 1));
}

// A 1920x1080 screen with a reference height of 540 has scale 2 and so gives 960x540.
Vec2 Canvas::size() const {
    int w = 0, h = 0;
    screenSize(engine(), w, h);
    float s = float(std::max(h, 1)) / float(std::max(referenceHeight_, 1));
    return {float(std::max(w, 1)) / s, float(std::max(referenceHeight_, 1))};
}

// The part of the canvas inside the safe area. Insets come in screen pixels and are divided by the
// scale; y grows upwards, so the bottom inset raises the low edge.
Rect Canvas::rect() const {
    const Vec2 whole = size();
    const ScreenInsets safe = engine().input().safeArea();
    const float s = scale();
    Vec2 low{safe.left / s, safe.bottom / s};
    Vec2 high{whole.x - safe.right / s, whole.y - safe.top / s};
    // Insets wider than the screen leave a line at the middle, not a rectangle turned inside out.
    if (high.x < low.x) low.x = high.x = (low.x + high.x) * 0.5f;
    // With a height of 100, a bottom inset of 80 and a top one of 40, low.y is 80 and high.y 60;
    // both become 70.
    if (high.y < low.y) low.y = high.y = (low.y + high.y) * 0.5f;
    return {low, high};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    return screen / scale();
}

Vec2 Canvas::canvasToScreen(Vec2 canvas) const {
    return canvas * scale();
}

Canvas* Canvas::of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

// Starts at the parent, since of() looks at the object itself first and would find this canvas.
Canvas* Canvas::parentCanvas() const {
    const SceneObject* parent = object().parent();
    return parent ? of(*parent) : nullptr;
}

// Skips graphics until `from` is reached, then draws it and all after it; clearing the pointer is
// the switch. Null draws everything, and a `from` that the walk never meets enabled draws nothing.
void Canvas::draw(Painter& painter, const UiGraphic* from) {
    object().visit(false, [&](const SceneObject& o) {
        if (o.isDestroyPending()) return true;
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->enabled()) {
                if (g == from) from = nullptr;
                if (!from) g->drawUi(painter, *this);
            }
        return true;
    });
}

// Finds the last enabled, opaque image without a sprite that spans the whole screen. Whatever is
// drawn before it is hidden, so draw() can start there; null means there is no such image.
const UiGraphic* Canvas::lastScreenCover(int width, int height) const {
    const UiGraphic* cover = nullptr;
    object().visit(false, [&](const SceneObject& o) {
        if (o.isDestroyPending()) return true;
        for (const auto& c : o.components()) {
            const auto* image = dynamic_cast<const UiImage*>(c.get());
            if (!image || !image->enabled() || !image->sprite().empty() || image->color().a < 1.0f)
                continue;
            const UiRect* rect = o.getComponent<UiRect>();
            if (!rect) continue;
            const Rect r = rect->screenRect();
            if (r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= float(width) &&
                r.max.y >= float(height))
                cover = image;
        }
        return true;
    });
    return cover;
}

// Unlike draw(), does not ask enabled(), so graphics that are switched off are prepared too.
void Canvas::prepare(Painter& painter) {
    object().visit(true, [&](const SceneObject& o) {
        if (o.isDestroyPending()) return true;
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<UiGraphic*>(c.get())) g->prepareUi(painter, *this);
        return true;
    });
}

const SceneObject* Canvas::touchTargetAt(const Scene& scene, Vec2 screen) {
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.roots())
        root->visit(false, [&](const SceneObject& o) {
            if (o.isDestroyPending()) return true;
            // Nested canvases are left out because the walk over their outermost canvas reaches
            // their objects anyway.
            if (Canvas* c = o.getComponent<Canvas>(); c && c->enabled() && !c->parentCanvas())
                canvases.push_back(c);
            return true;
        });
    // Stable, so canvases that drawsBefore ranks as equal keep their hierarchy order.
    std::stable_sort(canvases.begin(), canvases.end(), drawsBefore);

    // The last hit in drawing order is the one on top.
    const SceneObject* target = nullptr;
    for (const Canvas* canvas : canvases)
        canvas->object().visit(false, [&](const SceneObject& o) {
            if (o.isDestroyPending()) return true;
            const UiImage* image = o.getComponent<UiImage>();
            // A disabled button falls back to its image's rule, so the image may still stop the
            // touch.
            const UiButton* button = o.getComponent<UiButton>();
            // A button takes touches itself unless its image is switched off; an image without
            // a button takes them unless it lets them through.
            const bool takes = button && button->enabled()
                                   ? !image || image->enabled()
                                   : image && image->enabled() && image->blocksTouches();
            if (takes)
                if (const UiRect* rect = o.getComponent<UiRect>();
                    rect && rect->containsScreenPoint(screen))
                    target = &o;
            return true;
        });
    return target;
}

}  // namespace platform
