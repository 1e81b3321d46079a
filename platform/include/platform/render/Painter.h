#pragma once

#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/render/CameraView.h"

namespace platform {

enum class BlendMode {
    Alpha,     // ordinary transparency
    Additive,  // adds the colour (times its alpha) to what is below: glows
};

// Where text sits inside its box.
enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A rectangle in output pixels, origin bottom-left (the convention of touches).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// One piece of art placed in the world.
struct ArtQuad {
    std::string_view art;   // name under Assets/Art/, without ".svg"
    Vec2 centre;            // metres
    Vec2 size;              // metres, before rotation
    float rotation = 0.0f;  // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    Color color;  // multiplies the art; with additive blending an alpha above 1 adds more light
    BlendMode blend = BlendMode::Alpha;
    // Metres; above 0 the art is one picture this wide, laid side by side across `size` from its
    // left edge (its right edge when mirrored), the last one cut at the edge. Turned art is drawn
    // once over the whole size.
    float repeatWidth = 0.0f;
};

struct TextBlock {
    std::string_view text;  // UTF-8; '\n' starts a new line
    std::string_view font;  // "" for the UI font
    int pixelSize = 16;
    Color color;
    TextAlign align = TextAlign::Center;
    PixelRect box;
};

// What drawables and widgets draw with; the renderer's backend implements it. World calls go
// through the view of the camera being rendered; the screen calls take output pixels. A painter
// is only handed out during drawing and must not be kept. Art is rasterised from its SVG at the
// pixel size it is drawn at and cached, so drawing the same thing again costs no rasterising.
class Painter {
public:
    virtual ~Painter() = default;

    virtual const CameraView& view() const = 0;
    virtual void drawArt(const ArtQuad& quad) = 0;
    // A straight band of `width` metres from `from` to `to`.
    virtual void drawLine(Vec2 from, Vec2 to, float width, Color color) = 0;

    // Art stretched over a screen rectangle; an empty art name fills the rectangle.
    virtual void drawArtRect(std::string_view art, const PixelRect& rect, Color color) = 0;
    // Text in its box (it may overflow the box; alignment says where it grows).
    virtual void drawText(const TextBlock& text) = 0;
    // The size in pixels drawText would give the text's lines (box and alignment aside), without
    // making anything to draw; false, sizes untouched, when it cannot be drawn (no font).
    virtual bool measureText(const TextBlock& text, int& width, int& height) = 0;
};

}  // namespace platform
