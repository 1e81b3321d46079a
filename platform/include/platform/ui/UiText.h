#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/render/Painter.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

// A line (or lines, split at '\n') of UTF-8 text in its object's UiRect. The UI font is
// WenQuanYi Micro Hei, found at run time (Debian's fonts-wqy-microhei); it covers Latin, Hangul
// and both Chinese scripts. A missing font is logged as an error once and text is not drawn;
// characters the font lacks are logged as a warning once per text. Empty text draws nothing.
//
// Scene fields: "text" (string), "font" (string: "" for the UI font, else the name of a font
// file under Assets/Fonts/), "fontSize" (canvas units: the height of a line on the reference
// screen; default 36), "color" (Color), "alignment" (string: "topLeft", "top", "topRight",
// "left", "center", "right", "bottomLeft", "bottom", "bottomRight"; anything else is "center"),
// "fitToBox" (bool, default false: text larger than the rectangle overflows it). A text that
// fits its box draws as it is; one that does not is drawn smaller, down to half its font size,
// and what still does not fit at half size is cut at a character (never inside a UTF-8
// sequence) and ends in "…". For texts whose length the player decides (a name, a count).
class UiText : public UiGraphic {
public:
    static void describe(ComponentTypeBuilder<UiText>& t);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    TextAlign alignment() const;
    void setAlignment(TextAlign align);

    bool fitToBox() const { return fitToBox_; }
    void setFitToBox(bool fit) { fitToBox_ = fit; }
    // What the last drawing drew: text(), or with fitToBox the text as it was cut to fit.
    const std::string& drawnText() const {
        return fitToBox_ && !fittedKey_.empty() ? fittedText_ : text_;
    }

    static TextAlign parseAlignment(std::string_view name);
    static const char* alignmentName(TextAlign align);

    void drawUi(Painter& painter, const Canvas& canvas) override;
    void prepareUi(Painter& painter, const Canvas& canvas) override;

private:
    // The text and pixel size that fit `block`'s box, measured once per text, size and box.
    void fit(Painter& painter, TextBlock& block);

    std::string text_;
    std::string font_;
    float fontSize_ = 36.0f;
    Color color_;
    std::string alignment_ = "center";
    bool fitToBox_ = false;
    std::string fittedKey_;
    std::string fittedText_;
    int fittedPixels_ = 0;
};

}  // namespace platform
