/*
 * Lays out a text in its object's rectangle and hands it to the painter, if asked shrinking or
 * cutting it to fit. Drawing and preparing share prepareUi(), which turns canvas units into pixels
 * and calls fit() when fitToBox_ is set. fit() keeps its last result, because measuring takes many
 * painter calls. Lengths are counted in UTF-8 characters, so a cut never splits one.
 */
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

struct AlignName {
    TextAlign align;
    const char* name;
};

// Searched in both directions by parseAlignment() and alignmentName(); a value missing here turns
// into center.
constexpr AlignName alignNames[] = {
    {TextAlign::TopLeft, "topLeft"},         {TextAlign::Top, "top"},
    {TextAlign::TopRight, "topRight"},       {TextAlign::Left, "left"},
    {TextAlign::Center, "center"},           {TextAlign::Right, "right"},
    {TextAlign::BottomLeft, "bottomLeft"},   {TextAlign::Bottom, "bottom"},
    {TextAlign::BottomRight, "bottomRight"},
};

constexpr std::string_view ellipsis = "\u2026";

// Continuation bytes have the top bits 10. In "é", C3 A9, the byte A9 masked with C0 gives 80, so
// only C3 counts as a character.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the first `count` characters of UTF-8 text.
std::size_t prefixOfCharacters(std::string_view text, std::size_t count) {
    // Stops at the first byte of the character after the prefix: for "aéb" and a count of 2 it
    // returns 3. A count beyond the end gives the whole length.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i)
        if (!isContinuationByte(text[i]) && seen++ == count) break;
    return i;
}

std::size_t characterCount(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

}  // namespace

void UiText::describe(ComponentTypeBuilder<UiText>& t) {
    t.field("text", &UiText::text_)
        .field("font", &UiText::font_)
        .field("fontSize", &UiText::fontSize_)
        .field("color", &UiText::color_)
        .field("alignment", &UiText::alignment_)
        .field("fitToBox", &UiText::fitToBox_);
}

TextAlign UiText::parseAlignment(std::string_view name) {
    for (const AlignName& a : alignNames)
        if (name == a.name) return a.align;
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

// Only drawing skips fully transparent text; Canvas::prepare() calls prepareUi() directly, so its
// fit can be ready before it fades in.
void UiText::drawUi(Painter& painter, const Canvas& canvas) {
    if (color_.a > 0.0f) prepareUi(painter, canvas);
}

void UiText::prepareUi(Painter& painter, const Canvas& canvas) {
    if (text_.empty()) return;
    const UiRect* rect = object().getComponent<UiRect>();
    if (!rect) return;
    // A font size of 20 at scale 1.5 gives 30 pixels; anything that rounds below 1 is not drawn.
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
    if (fitToBox_) fit(painter, block);
    painter.drawText(block);
}

void UiText::fit(Painter& painter, TextBlock& block) {
    std::string key = font_;
    // Holds what the fit is computed from; the separators keep neighbouring numbers from running
    // together. Colour and alignment are left out, so changing them keeps the fitted result.
    key += '\x1f' + std::to_string(block.pixelSize) + '\x1f' + std::to_string(block.box.w) +
           '\x1f' + std::to_string(block.box.h) + '\x1f' + text_;
    if (key != fittedKey_) {
        fittedKey_ = std::move(key);
        fittedText_ = text_;
        fittedPixels_ = block.pixelSize;
        auto fits = [&](std::string_view text, int pixels) {
            TextBlock probe = block;
            probe.text = text;
            probe.pixelSize = pixels;
            int w = 0, h = 0;
            // What cannot be measured cannot be drawn either: leave it as it is.
            if (!painter.measureText(probe, w, h)) return true;
            return float(w) <= block.box.w && float(h) <= block.box.h;
        };
        // Shrinking stops at half the size, 30 going down to 15 at the least; after that,
        // characters are cut.
        const int smallest = std::max(1, block.pixelSize / 2);
        while (fittedPixels_ > smallest && !fits(text_, fittedPixels_)) --fittedPixels_;
        if (!fits(text_, fittedPixels_)) {
            // The most characters that fit with the ellipsis behind them, found by halving.
            std::size_t low = 0, high = characterCount(text_);
            while (low < high) {
                // Rounds up so that `low = mid` always advances: with low 3 and high 4, rounding
                // down would try 3 forever. If 6 of 10 characters fit, it tries 5, 8, 6 and 7 and
                // ends at 6.
                const std::size_t mid = (low + high + 1) / 2;
                std::string cut = text_.substr(0, prefixOfCharacters(text_, mid));
                cut += ellipsis;
                if (fits(cut, fittedPixels_))
                    low = mid;
                else
                    high = mid - 1;
            }
            // When not even one character fits, low is 0 and the ellipsis stands alone, whether or
            // not it fits.
            fittedText_ = text_.substr(0, prefixOfCharacters(text_, low));
            fittedText_ += ellipsis;
        }
    }
    block.text = fittedText_;
    block.pixelSize = fittedPixels_;
}

}  // namespace platform
