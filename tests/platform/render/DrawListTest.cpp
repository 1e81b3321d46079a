#include <gtest/gtest.h>

#include <string>

#include "platform/render/RenderFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"

namespace rendertest {
namespace {

// The view spans x −10..10 and y −5..5 at 10 pixels a metre; pixel (x, y) from the top-left.
class DrawListCulling : public RenderFixture {
protected:
    Sprite& addSprite(SceneObject& o, const std::string& art, Vec2 size) {
        Sprite& s = o.addComponent<Sprite>();
        s.setSprite(art);
        s.setSize(size);
        return s;
    }
    Sprite& addSprite(const std::string& art, Vec2 position, Vec2 size) {
        SceneObject& o = scene().createObject(art);
        o.setPosition({position.x, position.y, 0.0f});
        return addSprite(o, art, size);
    }
};

constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb black{0, 0, 0};

// Each centre is outside the view and only a part of the sprite is in it; what makes it reach in
// (its size, its parent's scale, its turn) must count before it is left out.
TEST_F(DrawListCulling, SpritePartlyInViewIsStillDrawn) {
    addSprite("Red", {11.5f, 0.0f}, {4.0f, 2.0f});  // x 9.5..13.5
    SceneObject& scaled = scene().createObject("Scaled");
    scaled.setLocalScale({3.0f, 3.0f, 1.0f});
    scaled.setPosition({-5.0f, 5.9f, 0.0f});
    addSprite(scaled.createChild("Square"), "Green", {1.0f, 1.0f});  // y 4.4..7.4 once scaled
    addSprite("Blue", {5.0f, -7.5f}, {6.0f, 0.5f}).object().setRotation(90.0f);  // y −10.5..−4.5
    addSprite("Halves", {-24.0f, -2.0f}, {30.0f, 2.0f});  // x −39..−9, its blue half in view
    addSprite("Red", {0.0f, 8.0f}, {2.0f, 2.0f});         // wholly above the view
    draw();
    struct Seen {
        const char* what;
        int x, y;
        Rgb colour;
    };
    for (const Seen& s :
         {Seen{"by its size", 197, 50, red}, Seen{"by its parent's scale", 50, 2, green},
          Seen{"by its turn", 150, 98, blue}, Seen{"by its far end", 5, 70, blue},
          Seen{"wholly out", 100, 1, black}})
        EXPECT_EQ(pixel(s.x, s.y), s.colour) << s.what;
}

// The drawables are looked up again when the scene's components change, and each draw culls
// them at their present pose.
TEST_F(DrawListCulling, DrawablesAddedMovedOrDestroyedAfterTheFirstDrawShowAsTheyAre) {
    Sprite& far = addSprite("Blue", {30.0f, 0.0f}, {2.0f, 2.0f});
    draw();
    EXPECT_EQ(pixel(100, 50), black);

    Sprite& added = addSprite("Green", {0.0f, 0.0f}, {2.0f, 2.0f});
    far.object().setPosition({-6.0f, 0.0f, 0.0f});
    draw();
    EXPECT_EQ(pixel(100, 50), green);
    EXPECT_EQ(pixel(40, 50), blue);

    SceneObject& holder = scene().createObject("Holder");
    holder.setPosition({6.0f, 0.0f, 0.0f});
    draw();
    addSprite(holder, "Red", {2.0f, 2.0f});  // onto an object already drawn as empty
    scene().destroy(added.object());
    draw();
    draw();
    EXPECT_EQ(pixel(160, 50), red);
    EXPECT_EQ(pixel(100, 50), black);
    EXPECT_EQ(pixel(40, 50), blue);
}

}  // namespace
}  // namespace rendertest
