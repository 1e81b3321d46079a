#pragma once

#include "platform/core/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Painter.h"

namespace platform {

// A soft round glow added onto what is drawn below it (the "LightGlow" art, additive).
//
// Scene fields: "intensity" (0 is dark; 1 adds the full colour at the centre; up to 4 counts,
// more is taken as 4), "color" (Color), "radius" (metres; default 2), "sortingLayer",
// "orderInLayer" (see Drawable; a light brightens only what is drawn before it).
class Light2D : public Drawable {
public:
    static constexpr float maxIntensity = 4.0f;

    static void describe(ComponentTypeBuilder<Light2D>& t);

    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float radius() const { return radius_; }
    void setRadius(float metres) { radius_ = metres; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;
    bool mayShow(const CameraView& view) const override;

private:
    ArtQuad quad() const;

    float intensity_ = 1.0f;
    Color color_;
    float radius_ = 2.0f;
};

}  // namespace platform
