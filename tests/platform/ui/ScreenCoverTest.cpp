#include <functional>

#include "platform/render/RenderFixture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace rendertest {
namespace {

// Red art in the world; over it a canvas with green art, then a plain colour over the whole
// screen, then a small blue square on top.
class ScreenCover : public RenderFixture {
protected:
    ScreenCover() {
        Sprite& world = scene().createObject("World").addComponent<Sprite>();
        world.setSprite("Red");
        world.setSize({20.0f, 20.0f});
        SceneObject& root = scene().createObject("Canvas");
        root.addComponent<Canvas>();
        widget(root, "Below", "Green", {0.0f, 0.0f}, {0.5f, 0.5f});
        cover_ = &widget(root, "Cover", "", {0.0f, 0.0f}, {1.0f, 1.0f});
        cover_->setColor({0.0f, 0.0f, 0.5f, 1.0f});
        widget(root, "Above", "Blue", {0.9f, 0.8f}, {1.0f, 1.0f});
    }
    UiImage& widget(SceneObject& root, const char* name, const char* art, Vec2 low, Vec2 high) {
        SceneObject& o = root.createChild(name);
        UiRect& rect = o.addComponent<UiRect>();
        rect.setAnchors(low, high);
        rect.setSizeOffset({0, 0});
        UiImage& image = o.addComponent<UiImage>();
        image.setSprite(art);
        return image;
    }
    UiImage* cover_ = nullptr;
};

// Behind an opaque cover of the whole screen nothing is drawn or made; a cover that lets
// anything through leaves everything drawn.
TEST_F(ScreenCover, WhatAnOpaqueCoverOfTheWholeScreenHidesIsNotDrawn) {
    draw();

    EXPECT_EQ(pixel(100, 50), (Rgb{0, 0, 128}));  // the cover
    EXPECT_EQ(pixel(195, 5), (Rgb{0, 0, 255}));   // the square on top of it
    // Only the square on top was made: the red and green art behind the cover were not.
    EXPECT_EQ(renderer_->lastFrameWork().pieces, 1);
    EXPECT_EQ(renderer_->lastFrameWork().largest.name, "Blue");

    // A cover that lets anything through: the world shows at the right edge, red.
    struct Case {
        const char* what;
        std::function<void(UiImage&)> change;
        Rgb edge;
    };
    const Case cases[] = {
        {"see-through",
         [](UiImage& c) {
             c.setColor({0.0f, 0.0f, 0.5f, 0.98f});
         },
         {5, 0, 125}},
        {"short of the edge",
         [](UiImage& c) {
             c.object().getComponent<UiRect>()->setAnchors({0, 0}, {0.98f, 1});
         },
         {255, 0, 0}},
        {"switched off", [](UiImage& c) { c.setEnabled(false); }, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*cover_);
        draw();
        const Rgb edge = pixel(199, 30);
        EXPECT_NEAR(edge.r, c.edge.r, 2);
        EXPECT_NEAR(edge.b, c.edge.b, 2);
        EXPECT_EQ(pixel(195, 5), (Rgb{0, 0, 255}));
        cover_->setColor({0.0f, 0.0f, 0.5f, 1.0f});
        cover_->object().getComponent<UiRect>()->setAnchors({0, 0}, {1, 1});
        cover_->setEnabled(true);
    }
}

}  // namespace
}  // namespace rendertest
