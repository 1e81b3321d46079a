#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Rect.h"

namespace platform {

class UiGraphic;

class Painter;
class Scene;

// The root of a user interface: the widgets on its object and below it are laid out in canvas
// units and drawn over the world, every frame, after all cameras.
//
// Canvas units are the pixels of a reference screen (default 1920 × 1080) matched by height:
// the canvas is always `referenceHeight` units tall, one unit is screenHeight / referenceHeight
// pixels, and the canvas is as wide as the screen's aspect makes it (1920 at 16:9, 1440 at 4:3,
// 2340 at 19.5:9). Origin bottom-left, y up, like touches. The screen size is the renderer's,
// else the input's (see screenSize in Renderer.h).
//
// Scene fields: "referenceWidth", "referenceHeight" (ints; only the height sets the scale, the
// width is kept for the scene's author), "sortOrder" (int: canvases draw in rising order).
class Canvas : public Component {
public:
    static void describe(ComponentTypeBuilder<Canvas>& t);

    int referenceWidth() const { return referenceWidth_; }
    int referenceHeight() const { return referenceHeight_; }
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per canvas unit.
    float scale() const;
    // The canvas's extent in canvas units, from (0, 0): the whole screen.
    Vec2 size() const;
    // Where its widgets are laid out: the screen inside the input's safe area (all of it on a
    // screen with no notch), in canvas units.
    Rect rect() const;
    // The one conversion between screen pixels (origin bottom-left) and canvas units.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    // The nearest canvas on the object or above it; null when there is none.
    static Canvas* of(const SceneObject& object);
    // The nearest canvas strictly above this one's object.
    Canvas* parentCanvas() const;

    // Draws the enabled widgets of this canvas's subtree in hierarchy order: a parent before its
    // children, so children appear on top; an object's widgets in component order. With `from`
    // (one of them), the widgets before it are left out.
    void draw(Painter& painter, const UiGraphic* from = nullptr);
    // The last widget in drawing order that hides everything drawn before it on a screen of
    // `width` × `height` pixels: an enabled plain-colour UiImage, fully opaque, whose rect holds
    // the whole screen (the start-up cover). Null when there is none.
    const UiGraphic* lastScreenCover(int width, int height) const;
    // Has the painter make ahead what every widget of the subtree can show, whether or not it is
    // switched on or its object active (see UiGraphic::prepareUi).
    void prepare(Painter& painter);

    // Whether canvas `a` is drawn before `b` (top canvases: rising sortOrder; equal orders keep
    // their hierarchy order).
    static bool drawsBefore(const Canvas* a, const Canvas* b) {
        return a->sortOrder() < b->sortOrder();
    }
    // The object a touch at `screen` (pixels, origin bottom-left) lands on: the topmost object,
    // over every canvas in draw order, whose UiRect holds the point and which takes touches: one
    // with an enabled UiButton whose image (if it has one) is switched on, or one without a button
    // whose enabled UiImage blocks touches. Null: the touch reaches no widget.
    static const SceneObject* touchTargetAt(const Scene& scene, Vec2 screen);

private:
    int referenceWidth_ = 1920;
    int referenceHeight_ = 1080;
    int sortOrder_ = 0;
};

}  // namespace platform
