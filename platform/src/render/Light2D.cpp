/*
 * Draws a light as one additive picture of the glow art, centred on its object and twice the
 * radius on each side. Both draw() and prepare() take that picture from quad(), so with unchanged
 * fields the prepared size and strength are the ones drawn later.
 */
#include "platform/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Painter.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Light2D::describe(ComponentTypeBuilder<Light2D>& t) {
    t.field("intensity", &Light2D::intensity_)
        .field("color", &Light2D::color_)
        .field("radius", &Light2D::radius_);
    describeDrawOrder(t);
}

bool Light2D::mayShow(const CameraView& view) const {
    return view.mayShow(object().position().xy(), radius_);
}

ArtQuad Light2D::quad() const {
    ArtQuad quad;
    quad.art = "LightGlow";
    quad.centre = object().position().xy();
    quad.size = {2.0f * radius_, 2.0f * radius_};
    quad.blend = BlendMode::Additive;
    quad.color = color_;
    // The alpha carries the strength and may pass 1: colour alpha 0.5 at intensity 3 gives 1.5 if
    // maxIntensity allows 3. Intensity has no lower limit here because both callers turn away zero
    // and less.
    quad.color.a = std::clamp(color_.a, 0.0f, 1.0f) * std::min(intensity_, maxIntensity);
    return quad;
}

void Light2D::draw(Painter& painter) {
    if (intensity_ <= 0.0f || radius_ <= 0.0f) return;
    if (painter.view().mayShow(object().position().xy(), radius_)) painter.drawArt(quad());
}

void Light2D::prepare(Painter& painter) {
    // A light that is off now has no strength to bake; one that is on is baked as it shines.
    if (intensity_ > 0.0f && radius_ > 0.0f) painter.drawArt(quad());
}

}  // namespace platform
