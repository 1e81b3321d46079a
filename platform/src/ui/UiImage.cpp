/*
 * Hands a sprite and its colour to the painter for the screen rectangle of the UiRect on the same
 * object, and draws nothing when there is none.
 */
#include "platform/ui/UiImage.h"

#include "platform/render/Painter.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiImage::describe(ComponentTypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite_)
        .field("color", &UiImage::color_)
        .field("blocksTouches", &UiImage::blocksTouches_);
}

void UiImage::drawUi(Painter& painter, const Canvas& canvas) {
    if (color_.a > 0.0f) prepareUi(painter, canvas);
}

// Does not test the alpha as drawUi does, so a direct call submits a transparent image too.
void UiImage::prepareUi(Painter& painter, const Canvas&) {
    const UiRect* rect = object().getComponent<UiRect>();
    if (!rect) return;
    Rect r = rect->screenRect();
    Vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    painter.drawArtRect(sprite_, {r.min.x, r.min.y, size.x, size.y}, color_);
}

}  // namespace platform
