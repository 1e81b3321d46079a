#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Light2D.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"

namespace rendertest {
namespace {

// A glow that is solid in its middle ring and half see-through outside it, over a grey floor
// on the left half of the screen and black on the right.
class LightDraw : public RenderFixture {
protected:
    LightDraw() {
        writeArt("LightGlow",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\">"
                 "<rect width=\"40\" height=\"40\" fill=\"#ffffff\" fill-opacity=\"0.5\"/>"
                 "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#ffffff\"/></svg>");
        writeArt("Grey", square("#646464"));
        SceneObject& floor = scene().createObject("Floor");
        floor.setPosition({-5.0f, 0.0f, 0.0f});
        Sprite& grey = floor.addComponent<Sprite>();
        grey.setSprite("Grey");
        grey.setSize({10.0f, 10.0f});
        SceneObject& lamp = scene().createObject("Lamp");
        light = &lamp.addComponent<Light2D>();
        light->setRadius(4.0f);  // 80 px across, centred on the screen
        light->setOrderInLayer(1);
    }
    Light2D* light = nullptr;
};

void expectNear(Rgb got, Rgb want) {
    EXPECT_NEAR(got.r, want.r, 3) << got << " for " << want;
    EXPECT_NEAR(got.g, want.g, 3) << got << " for " << want;
    EXPECT_NEAR(got.b, want.b, 3) << got << " for " << want;
}

// The first frame draws a light tinted; once it keeps its colour it is drawn from a baked
// picture. Both must add the same light, over grey and over black, strength above 1 included.
TEST_F(LightDraw, AddsColourTimesIntensityTheSameWayTintedAndBaked) {
    struct Case {
        Color color;
        float intensity;
    };
    for (Case c : {Case{{1.0f, 0.5f, 0.0f, 1.0f}, 1.0f}, Case{{0.2f, 0.4f, 1.0f, 0.5f}, 2.5f}}) {
        light->setColor(c.color);
        light->setIntensity(c.intensity);
        const float strength = c.color.a * c.intensity;
        auto added = [&](float channel, float alpha, int under) {
            return std::min(255, under + int(std::lround(255.0f * channel * alpha * strength)));
        };
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(::testing::Message() << "intensity " << c.intensity << " frame " << frame);
            draw();
            // Solid middle over grey (left of centre) and over black (right of centre).
            expectNear(pixel(95, 50), {added(c.color.r, 1, 100), added(c.color.g, 1, 100),
                                       added(c.color.b, 1, 100)});
            expectNear(pixel(105, 50),
                       {added(c.color.r, 1, 0), added(c.color.g, 1, 0), added(c.color.b, 1, 0)});
            // The half see-through rim.
            expectNear(pixel(65, 50), {added(c.color.r, 0.5f, 100), added(c.color.g, 0.5f, 100),
                                       added(c.color.b, 0.5f, 100)});
            expectNear(pixel(135, 50), {added(c.color.r, 0.5f, 0), added(c.color.g, 0.5f, 0),
                                        added(c.color.b, 0.5f, 0)});
            // Outside the light nothing changes.
            EXPECT_EQ(pixel(55, 50), (Rgb{100, 100, 100}));
            EXPECT_EQ(pixel(145, 50), (Rgb{0, 0, 0}));
        }
    }
}

}  // namespace
}  // namespace rendertest
