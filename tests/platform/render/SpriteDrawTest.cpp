#include <gtest/gtest.h>

#include <string>

#include "platform/render/RenderComponents.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace rendertest {
namespace {

class SpriteDraw : public RenderFixture {
protected:
    Sprite& addSprite(const std::string& art, Vec2 position, Vec2 size) {
        SceneObject& o = scene().createObject(art);
        o.setPosition({position.x, position.y, 0.0f});
        Sprite& s = o.addComponent<Sprite>();
        s.setSprite(art);
        s.setSize(size);
        return s;
    }
};

constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb black{0, 0, 0};

TEST_F(SpriteDraw, SitsWhereTheCameraPutsItAndNowhereElse) {
    // 2 × 2 m at (3, 1): pixels 120..140 across, rows 30..50 from the top.
    addSprite("Red", {3.0f, 1.0f}, {2.0f, 2.0f});
    draw();
    EXPECT_EQ(pixel(121, 31), red);
    EXPECT_EQ(pixel(138, 48), red);
    EXPECT_EQ(pixel(118, 40), black);
    EXPECT_EQ(pixel(141, 40), black);
    EXPECT_EQ(pixel(130, 28), black);
    EXPECT_EQ(pixel(130, 51), black);
}

TEST_F(SpriteDraw, FlippingSwapsTheLeftAndRightHalves) {
    Sprite& plain = addSprite("Halves", {-5.0f, 0.0f}, {4.0f, 2.0f});
    Sprite& flipped = addSprite("Halves", {5.0f, 0.0f}, {4.0f, 2.0f});
    flipped.setFlipX(true);
    SceneObject& mirrored = scene().createObject("Mirrored");
    mirrored.setLocalScale({-1.0f, 1.0f, 1.0f});
    mirrored.setPosition({0.0f, -3.0f, 0.0f});
    Sprite& byScale = mirrored.addComponent<Sprite>();
    byScale.setSprite("Halves");
    byScale.setSize({4.0f, 2.0f});
    draw();
    // Plain: x 30..70 (left red, right blue); flipped: x 130..170; mirrored by scale: 80..120.
    EXPECT_EQ(pixel(35, 50), red);
    EXPECT_EQ(pixel(65, 50), blue);
    EXPECT_EQ(pixel(135, 50), blue);
    EXPECT_EQ(pixel(165, 50), red);
    EXPECT_EQ(pixel(85, 80), blue);
    EXPECT_EQ(pixel(115, 80), red);
    (void)plain;
}

// Art with a solid part, a gap and a see-through part, grown by half (a zoom): the first frame
// at the new size stretches the old texture part by part, and each part lands where the art
// settled at that size puts it, solid, empty and blended alike.
TEST_F(SpriteDraw, AStretchedStandInKeepsItsSolidEmptyAndSeeThroughParts) {
    writeArt("Parts",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 10\">"
             "<rect x=\"0\" y=\"0\" width=\"16\" height=\"10\" fill=\"#ff0000\"/>"
             "<rect x=\"24\" y=\"0\" width=\"16\" height=\"10\" fill=\"#0000ff\" "
             "fill-opacity=\"0.5\"/></svg>");
    addSprite("Green", {0.0f, 0.0f}, {20.0f, 10.0f}).setSortingLayer(-1);
    Sprite& parts = addSprite("Parts", {0.0f, 0.0f}, {4.0f, 1.0f});
    draw();
    parts.setSize({6.0f, 1.5f});  // 60 × 15 px: x 70..130, rows 43..57
    for (const char* frame : {"stretched", "settled"}) {
        SCOPED_TRACE(frame);
        draw();
        EXPECT_EQ(pixel(71, 50), red);
        EXPECT_EQ(pixel(93, 44), red);
        EXPECT_EQ(pixel(69, 50), green);
        EXPECT_EQ(pixel(80, 41), green);
        EXPECT_EQ(pixel(100, 50), green);
        const Rgb blended = pixel(120, 50);
        EXPECT_EQ(blended.r, 0);
        EXPECT_NEAR(blended.g, 127, 2);
        EXPECT_NEAR(blended.b, 128, 2);
        EXPECT_EQ(pixel(131, 50), green);
    }
}

TEST_F(SpriteDraw, DrawOrderIsLayerThenOrderThenCreation) {
    struct Case {
        const char* name;
        int layerA, orderA, layerB, orderB;
        Rgb top;  // A is red and made first, B is blue
    } cases[] = {
        {"same layer and order: the later one on top", 0, 0, 0, 0, blue},
        {"higher order on top", 0, 5, 0, 1, red},
        {"higher layer beats order", 1, -10, 0, 10, red},
        {"lower layer under", -1, 0, 0, -5, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<Scene>(*engine_, "Order");
        SceneObject& cam = scene_->createObject("Camera");
        cam.addComponent<Camera>().setMain(true);
        Sprite& a = addSprite("Red", {0.0f, 0.0f}, {4.0f, 4.0f});
        Sprite& b = addSprite("Blue", {0.0f, 0.0f}, {4.0f, 4.0f});
        a.setSortingLayer(c.layerA);
        a.setOrderInLayer(c.orderA);
        b.setSortingLayer(c.layerB);
        b.setOrderInLayer(c.orderB);
        draw();
        EXPECT_EQ(pixel(100, 50), c.top);
    }
}

TEST_F(SpriteDraw, FieldsWrittenThroughTheRegistryShowAtTheNextDraw) {
    registerRenderComponents(engine_->registry());
    Sprite& s = addSprite("Red", {0.0f, 0.0f}, {2.0f, 2.0f});
    draw();
    EXPECT_EQ(pixel(100, 50), red);

    const ComponentType* type = engine_->registry().find("Sprite");
    ASSERT_NE(type, nullptr);
    *static_cast<std::string*>(type->findField("sprite")->address(s)) = "Green";
    draw();
    EXPECT_EQ(pixel(100, 50), green);

    *static_cast<Vec2*>(type->findField("size")->address(s)) = {6.0f, 2.0f};
    *static_cast<Color*>(type->findField("color")->address(s)) = {0.0f, 0.0f, 0.0f, 0.0f};
    draw();
    EXPECT_EQ(pixel(100, 50), black);
    *static_cast<Color*>(type->findField("color")->address(s)) = {1.0f, 1.0f, 1.0f, 1.0f};
    draw();
    EXPECT_EQ(pixel(75, 50), green);
}

TEST_F(SpriteDraw, HiddenWhenSwitchedOffInactiveOrOutOfTheCamerasLayers) {
    Sprite& off = addSprite("Red", {-6.0f, 0.0f}, {2.0f, 2.0f});
    Sprite& inactive = addSprite("Red", {0.0f, 0.0f}, {2.0f, 2.0f});
    Sprite& otherLayer = addSprite("Red", {6.0f, 0.0f}, {2.0f, 2.0f});
    off.setEnabled(false);
    inactive.object().setActive(false);
    otherLayer.object().setLayer(3);
    camera_->setCullingMask(~(1 << 3));
    draw();
    EXPECT_EQ(pixel(40, 50), black);
    EXPECT_EQ(pixel(100, 50), black);
    EXPECT_EQ(pixel(160, 50), black);
}

TEST_F(SpriteDraw, RotatedArtTurnsCounterClockwise) {
    // The 4 × 2 m halves turned a quarter: the red left half goes down, the blue one up.
    Sprite& s = addSprite("Halves", {0.0f, 0.0f}, {4.0f, 2.0f});
    s.object().setRotation(90.0f);
    draw();
    EXPECT_EQ(pixel(100, 35), blue);
    EXPECT_EQ(pixel(100, 65), red);
    EXPECT_EQ(pixel(85, 50), black);
    s.object().setRotation(-90.0f);
    draw();
    EXPECT_EQ(pixel(100, 35), red);
    EXPECT_EQ(pixel(100, 65), blue);
}

TEST_F(SpriteDraw, MissingArtIsLoggedOnceAndDrawsNothing) {
    addSprite("Nowhere", {0.0f, 0.0f}, {2.0f, 2.0f});
    draw();
    draw();
    EXPECT_EQ(pixel(100, 50), black);
    int errors = 0;
    for (const LogLine& line : engine_->log().captured())
        if (line.level == LogLevel::Error && line.text.find("Nowhere") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1) << "the missing art should be reported exactly once";
}

// Untinted art is copied part by part on the software renderer: solid parts straight, partly
// see-through parts blended, empty parts not at all. The picture must come out as one blended
// copy would draw it.
TEST_F(SpriteDraw, SolidSeeThroughAndEmptyPartsOfArtBlendAsOneCopy) {
    writeArt("Veil",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 60 60\">"
             "<rect x=\"0\" y=\"0\" width=\"60\" height=\"20\" fill=\"#0000ff\"/>"
             "<rect x=\"0\" y=\"20\" width=\"60\" height=\"20\" fill=\"#00ff00\" "
             "fill-opacity=\"0.5\"/></svg>");
    addSprite("Red", {0.0f, 0.0f}, {8.0f, 8.0f});
    Sprite& veil = addSprite("Veil", {0.0f, 0.0f}, {6.0f, 6.0f});
    veil.setOrderInLayer(1);
    draw();
    // The veil spans x 70..130 and rows 20..80: blue on top, half green, then empty (red shows).
    EXPECT_EQ(pixel(100, 25), blue);
    Rgb half = pixel(100, 50);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
    EXPECT_EQ(half.b, 0);
    EXPECT_EQ(pixel(100, 75), red);
    EXPECT_EQ(pixel(72, 22), blue);
    EXPECT_EQ(pixel(128, 78), red);
    // Tinted, the same art takes the single-copy path: the colour must still multiply in.
    veil.setColor({1.0f, 1.0f, 1.0f, 0.5f});
    draw();
    Rgb faded = pixel(100, 25);
    EXPECT_NEAR(faded.r, 128, 2);
    EXPECT_NEAR(faded.b, 128, 2);
}

// One 4 m picture laid across a 9 m sprite (x 55..145 on screen), the last copy cut; mirrored,
// the copies start from the right edge and each is mirrored.
TEST_F(SpriteDraw, RepeatedArtIsLaidSideBySideAndCutAtTheEdge) {
    Sprite& strip = addSprite("Halves", {0.0f, 2.0f}, {9.0f, 2.0f});
    strip.setRepeatWidth(4.0f);
    Sprite& mirrored = addSprite("Halves", {0.0f, -2.0f}, {9.0f, 2.0f});
    mirrored.setRepeatWidth(4.0f);
    mirrored.setFlipX(true);
    for (int frame = 0; frame < 2; ++frame) {
        draw();
        SCOPED_TRACE(frame);
        const struct {
            int x;
            Rgb top, bottom;
        } columns[] = {{53, black, black}, {57, red, red},  {67, red, blue},  {77, blue, blue},
                       {87, blue, red},    {97, red, red},  {107, red, blue}, {117, blue, blue},
                       {127, blue, red},   {137, red, red}, {143, red, red},  {147, black, black}};
        for (const auto& column : columns) {
            SCOPED_TRACE(column.x);
            EXPECT_EQ(pixel(column.x, 30), column.top);
            EXPECT_EQ(pixel(column.x, 70), column.bottom);
        }
    }
}

TEST(ShippedArt, EveryPieceDrawsSomething) {
    Engine shipped({SKYROTOR_SOURCE_ASSETS, std::filesystem::temp_directory_path()});
    shipped.log().setEchoToStderr(false);
    shipped.log().startCapture();
    auto renderer = createRenderer(RendererKind::Headless, 200, 200, shipped.log());
    shipped.attachService<Renderer>(renderer.get());
    for (const char* art : {"Character", "Wall", "Star", "Button", "LightGlow", "ParticleDot"}) {
        SCOPED_TRACE(art);
        auto scene = std::make_unique<Scene>(shipped, "Art");
        Camera& camera = scene->createObject("Camera").addComponent<Camera>();
        camera.setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        Sprite& s = scene->createObject("Art").addComponent<Sprite>();
        s.setSprite(art);
        s.setSize({8.0f, 8.0f});
        shipped.setScene(std::move(scene));
        renderer->renderCamera(camera);
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(renderer->readPixels(0, 0, 200, 200, PixelFormat::Rgb24, pixels));
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 3)
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
        EXPECT_GT(lit, 200 * 200 / 10);
    }
    EXPECT_EQ(shipped.log().errorCount(), 0);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class HugeSprite : public SpriteDraw {};

// 1000 m at 10 px/m is 10,000 px: more than one texture may hold, so it is drawn in tiles of the
// part on screen, at full sharpness and mirrored as a whole.
TEST_F(HugeSprite, IsDrawnInTilesOfWhatIsOnScreen) {
    Sprite& plain = addSprite("Halves", {0.0f, 2.0f}, {1000.0f, 2.0f});
    Sprite& flipped = addSprite("Halves", {0.0f, -2.0f}, {1000.0f, 2.0f});
    flipped.setFlipX(true);
    draw();
    draw();  // a regular frame draws a new size stretched once, then settles into tiles
    EXPECT_EQ(pixel(90, 30), red);
    EXPECT_EQ(pixel(110, 30), blue);
    EXPECT_EQ(pixel(90, 70), blue);
    EXPECT_EQ(pixel(110, 70), red);
    // Moved so that only the art's left part is on screen.
    plain.object().setPosition({300.0f, 2.0f, 0.0f});
    draw();
    draw();
    EXPECT_EQ(pixel(10, 30), red);
    EXPECT_EQ(pixel(190, 30), red);
}

}  // namespace
}  // namespace rendertest
