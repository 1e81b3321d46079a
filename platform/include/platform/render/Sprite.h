#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/render/Drawable.h"
#include "platform/render/Painter.h"

namespace platform {

// A piece of art drawn at its object's position, rotation and scale.
//
// Scene fields: "sprite" (string: the art's name, drawn from Assets/Art/<name>.svg; empty draws
// nothing), "color" (Color, multiplies the art), "flipX" (bool: mirrored left to right),
// "size" (Vec2: metres before the object's scale; default 1 × 1), "repeatWidth" (metres before
// the scale; 0, the default, stretches the art over the whole size; above 0 the art is one
// picture that wide, repeated side by side across the size: a long backdrop from one short
// picture, made once), "sortingLayer", "orderInLayer" (ints, see Drawable). Every field is read
// again at each draw, so writing one through the registry (an animation) shows in the next frame. A
// negative scale mirrors too.
class Sprite : public Drawable {
public:
    static void describe(ComponentTypeBuilder<Sprite>& t);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string art) { sprite_ = std::move(art); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 metres) { size_ = metres; }
    float repeatWidth() const { return repeatWidth_; }
    void setRepeatWidth(float metres) { repeatWidth_ = metres; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;
    bool mayShow(const CameraView& view) const override;

private:
    ArtQuad quad() const;

    std::string sprite_;
    Color color_;
    bool flipX_ = false;
    Vec2 size_{1.0f, 1.0f};
    float repeatWidth_ = 0.0f;
};

}  // namespace platform
