#pragma once

#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class Painter;

// Base of the widgets that draw something in their object's UiRect (UiImage, UiText). Drawn by
// their canvas; a widget without a UiRect on its object or without a canvas above draws nothing.
class UiGraphic : public Component {
public:
    // Draws in screen pixels; called once per frame by the canvas.
    virtual void drawUi(Painter& painter, const Canvas& canvas) = 0;
    // Asks the painter for everything the widget can show, seen-through or not (a menu faded
    // out now fades in later): called while a scene is prepared, switched on or not.
    virtual void prepareUi(Painter& painter, const Canvas& canvas) = 0;
};

}  // namespace platform
