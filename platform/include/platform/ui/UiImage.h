#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

// Art stretched over its object's UiRect, or a plain rectangle of its colour when it has no art
// (panels, covers that fade). Switching the component off hides it. An image takes the touches
// that land on it, so whatever is drawn below it (a button under a menu's cover) gets none; a
// button is pressed through its images (see UiButton).
//
// Scene fields: "sprite" (art name under Assets/Art/; empty: a filled rectangle), "color"
// (Color, multiplies the art), "blocksTouches" (bool, default true; false lets touches through,
// for decoration over buttons; a button's own image never keeps the button from its touches).
class UiImage : public UiGraphic {
public:
    static void describe(ComponentTypeBuilder<UiImage>& t);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string art) { sprite_ = std::move(art); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool blocksTouches() const { return blocksTouches_; }
    void setBlocksTouches(bool blocks) { blocksTouches_ = blocks; }

    void drawUi(Painter& painter, const Canvas& canvas) override;
    void prepareUi(Painter& painter, const Canvas& canvas) override;

private:
    std::string sprite_;
    Color color_;
    bool blocksTouches_ = true;
};

}  // namespace platform
