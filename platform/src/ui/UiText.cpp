/*
 * Draws a string inside the screen rectangle of the UiRect on the same object. The alignment is
 * stored as a name and parsed again whenever it is read, with one table serving both directions.
 * Drawing gathers text, font, pixel size, colour, alignment and box into one TextBlock for the
 * painter.
 */
#include "platform/ui/UiText.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

struct AlignName {
    TextAlign align;
    const char* name;
};

constexpr AlignName alignNames[] = {
    {TextAlign::TopLeft, "topLeft"},         {TextAlign::Top, "top"},
    {TextAlign::TopRight, "topRight"},       {TextAlign::Left, "left"},
    {TextAlign::Center, "center"},           {TextAlign::Right, "right"},
    {TextAlign::BottomLeft, "bottomLeft"},   {TextAlign::Bottom, "bottom"},
    {TextAlign::BottomRight, "bottomRight"},
};

}  // namespace

void UiText::describe(ComponentTypeBuilder<UiText>& t) {
    t.field("text", &UiText::text_)
        .field("font", &UiText::font_)
        .field("fontSize", &UiText::fontSize_)
        .field("color", &UiText::color_)
        .field("alignment", &UiText::alignment_);
}

TextAlign UiText::parseAlignment(std::string_view name) {
    for (const AlignName& a : alignNames)
        if (name == a.name) return a.align;
    // Names must match exactly, case included: "Top" is not in the table and gives Center, with no
    // warning.
    return TextAlign::Center;
}

const char* UiText::alignmentName(TextAlign align) {
    for (const AlignName& a : alignNames)
        if (a.align == align) return a.name;
    return "center";
}

TextAlign UiText::alignment() const {
    return parseAlignment(alignment_);
}

void UiText::setAlignment(TextAlign align) {
    alignment_ = alignmentName(align);
}

void UiText::drawUi(Painter& painter, const Canvas& canvas) {
    if (color_.a > 0.0f) prepareUi(painter, canvas);
}

void UiText::prepareUi(Painter& painter, const Canvas& canvas) {
    if (text_.empty()) return;
    const UiRect* rect = object().getComponent<UiRect>();
    if (!rect) return;
    // The font size follows the canvas scale and is rounded to whole pixels: 24 at scale 1.5 gives
    // 36, while 0.4 at scale 1 gives 0 and the text is skipped.
    int pixels = int(std::lround(fontSize_ * canvas.scale()));
    if (pixels < 1) return;
    Rect r = rect->screenRect();
    TextBlock block;
    block.text = text_;
    block.font = font_;
    block.pixelSize = pixels;
    block.color = color_;
    block.align = alignment();
    block.box = {r.min.x, r.min.y, r.size().x, r.size().y};
    painter.drawText(block);
}

}  // namespace platform
