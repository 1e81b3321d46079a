/*
 * Draws one picture of art with its object's position, rotation and scale. quad() turns the fields
 * and the object's scale into an ArtQuad for draw() and prepare(), while mayShow() works out just
 * the size for the culling test.
 */
#include "platform/render/Sprite.h"

#include <cmath>

#include "platform/render/Painter.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Sprite::describe(ComponentTypeBuilder<Sprite>& t) {
    t.field("sprite", &Sprite::sprite_)
        .field("color", &Sprite::color_)
        .field("flipX", &Sprite::flipX_)
        .field("size", &Sprite::size_)
        .field("repeatWidth", &Sprite::repeatWidth_);
    describeDrawOrder(t);
}

bool Sprite::mayShow(const CameraView& view) const {
    const Vec3 scale = object().lossyScale();
    const Vec2 size{std::abs(size_.x * scale.x), std::abs(size_.y * scale.y)};
    // Half the diagonal is the radius that holds the picture at any rotation: 6 by 8 gives 5.
    return view.mayShow(object().position().xy(), 0.5f * std::hypot(size.x, size.y));
}

ArtQuad Sprite::quad() const {
    const SceneObject& o = object();
    Vec3 scale = o.lossyScale();
    ArtQuad quad;
    quad.art = sprite_;
    quad.centre = o.position().xy();
    quad.size = {std::abs(size_.x * scale.x), std::abs(size_.y * scale.y)};
    quad.rotation = o.rotation();
    // The size above is absolute, so a negative scale has to show up as mirroring. A sprite with
    // flipX set under a negative x scale is mirrored twice and comes out unmirrored.
    quad.flipX = flipX_ != (scale.x < 0.0f);
    quad.flipY = scale.y < 0.0f;
    quad.color = color_;
    if (repeatWidth_ > 0.0f) quad.repeatWidth = std::abs(repeatWidth_ * scale.x);
    return quad;
}

void Sprite::draw(Painter& painter) {
    if (sprite_.empty() || color_.a <= 0.0f) return;
    const ArtQuad art = quad();
    const float radius = 0.5f * std::hypot(art.size.x, art.size.y);
    if (painter.view().mayShow(art.centre, radius)) painter.drawArt(art);
}

void Sprite::prepare(Painter& painter) {
    // Neither visibility nor alpha is tested, so a sprite that is off screen or faded out now is
    // prepared too.
    if (!sprite_.empty()) painter.drawArt(quad());
}

}  // namespace platform
