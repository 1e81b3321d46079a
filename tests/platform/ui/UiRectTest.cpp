/*
 * Checks where nested rectangles land in canvas units and in screen pixels. The fixture hangs a
 * panel under a canvas and a button under the panel; tests set the screen size and the placement
 * values, then read the results back at once. No frame is stepped in between, so the geometry has
 * to be current as soon as a setter returns. In the sizes tried the canvas stays 1080 units high,
 * and its width follows the screen's shape.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/PlatformHarness.h"

namespace {

using namespace platform;

class UiLayout : public ::testing::Test {
protected:
    UiLayout() {
        auto scene = std::make_unique<Scene>(harness.engine(), "Test");
        SceneObject& root = scene->createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
        panel = &root.createChild("Panel").addComponent<UiRect>();
        button = &panel->object().createChild("Button").addComponent<UiRect>();
        harness.engine().setScene(std::move(scene));
    }

    support::PlatformHarness harness;
    Canvas* canvas = nullptr;
    UiRect* panel = nullptr;
    UiRect* button = nullptr;
};

// The tolerance is needed because scales such as 2/3 have no exact float value.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The scale is the screen height over 1080, and the width is divided by it: for 1024 × 768 that is
// 768/1080 = 0.711, and 1024/0.711 = 1440 units.
TEST_F(UiLayout, TheCanvasIsMatchedByHeight) {
    struct Case {
        int width, height;
        float scale;
        Vec2 size;
    } cases[] = {
        {1920, 1080, 1.0f, {1920.0f, 1080.0f}},
        {1280, 720, 2.0f / 3.0f, {1920.0f, 1080.0f}},
        {1024, 768, 768.0f / 1080.0f, {1440.0f, 1080.0f}},
        {2340, 1080, 1.0f, {2340.0f, 1080.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        harness.setScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scale(), c.scale);
        EXPECT_NEAR(canvas->size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 1e-3f);
        Vec2 corner = canvas->canvasToScreen(canvas->size());
        EXPECT_NEAR(corner.x, float(c.width), 1e-2f);
        EXPECT_NEAR(corner.y, float(c.height), 1e-2f);
    }
}

// The size is the anchors' span of the parent plus the size offset; the origin, a fraction of the
// rect itself, is put at the anchor point plus the offset. For the top-left case the anchor is (0,
// 1080), moved to (20, 1050). That is the rect's own top-left corner, so 300 × 80 reaches down to
// 970 and across to 320.
TEST_F(UiLayout, AnchorsOriginAndOffsetsPlaceTheRect) {
    harness.setScreenSize(1920, 1080);
    struct Case {
        const char* name;
        Vec2 low, high, origin, offset, sizeOffset;
        Vec2 min, max;
    } cases[] = {
        // clang-format off
        {"centred",
         {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490}, {1060, 590}},
        {"top-left corner, moved in",
         {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}, {20, 970}, {320, 1050}},
        {"bottom-right, origin at its corner",
         {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1810, 10}, {1910, 60}},
        {"stretched across with margins",
         {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1900, 1060}},
        {"stretched along the top",
         {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {0, 950}, {1920, 1070}},
        // clang-format on
    };
    // All four values are set in each case, so nothing carries over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setAnchors(c.low, c.high);
        panel->setOrigin(c.origin);
        panel->setOffset(c.offset);
        panel->setSizeOffset(c.sizeOffset);
        expectRect(panel->canvasRect(), c.min, c.max);
    }
}

TEST_F(UiLayout, AChildIsPlacedInItsParentAndFollowsTheScreen) {
    // A panel pinned to the bottom-left; a button filling its right half.
    panel->setAnchors({0, 0}, {0, 0});
    panel->setOrigin({0, 0});
    panel->setOffset({100, 100});
    panel->setSizeOffset({400, 200});
    // Anchors are fractions of the parent, not the canvas: half of the panel's 400 units, added to
    // its left edge at 100, gives 300.
    button->setAnchors({0.5f, 0}, {1, 1});
    button->setOrigin({0.5f, 0.5f});
    button->setSizeOffset({0, 0});

    harness.setScreenSize(1920, 1080);
    expectRect(button->canvasRect(), {300, 100}, {500, 300});
    expectRect(button->screenRect(), {300, 100}, {500, 300});

    harness.setScreenSize(1280, 720);
    expectRect(button->canvasRect(), {300, 100}, {500, 300});
    // The canvas rect is unchanged from the larger screen; only the scale of 2/3 applies, so 300
    // becomes 200 and 500 becomes 333.3.
    expectRect(button->screenRect(), {200, 200.0f / 3.0f}, {1000.0f / 3.0f, 200});

    // Pinned to the right edge instead: it moves with the canvas's width on a 4:3 screen.
    panel->setAnchors({1, 0}, {1, 0});
    panel->setOrigin({1, 0});
    panel->setOffset({-100, 100});
    harness.setScreenSize(1024, 768);
    // The canvas is 1440 units wide now: 100 in from the right is 1340, and 400 less is 940.
    expectRect(panel->canvasRect(), {940, 100}, {1340, 300});
}

// Local points are in canvas units from the panel's middle, so 200 pixels left of centre at scale
// 2/3 is -300. The corner (200, 100) itself counts as inside, and one unit further does not.
TEST_F(UiLayout, ScreenPointsBecomeLocalPointsAtAnyScreenSize) {
    panel->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->setOrigin({0.5f, 0.5f});
    panel->setOffset({0, 0});
    panel->setSizeOffset({400, 200});
    struct Case {
        int width, height;
        Vec2 screen, local;
        bool inside;
    } cases[] = {
        {1920, 1080, {960, 540}, {0, 0}, true},
        {1920, 1080, {1160, 640}, {200, 100}, true},
        {1920, 1080, {1161, 640}, {201, 100}, false},
        {1280, 720, {640, 360}, {0, 0}, true},
        {1280, 720, {440, 260}, {-300, -150}, false},
        {1280, 720, {520, 300}, {-180, -90}, true},
        {1024, 768, {512, 384}, {0, 0}, true},
        {1024, 768, {512 + 142, 384}, {199.6875f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.screen.x);
        harness.setScreenSize(c.width, c.height);
        Vec2 local;
        ASSERT_TRUE(panel->screenPointToLocalPoint(c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-2f);
        EXPECT_NEAR(local.y, c.local.y, 1e-2f);
        EXPECT_EQ(panel->containsScreenPoint(c.screen), c.inside);
    }

    // Without a canvas above there is nothing to convert against.
    UiRect& loose = harness.scene()->createObject("Loose").addComponent<UiRect>();
    // Values no conversion here would give, to show that a failed call leaves the output alone.
    Vec2 untouched{7, 7};
    EXPECT_FALSE(loose.screenPointToLocalPoint({1, 1}, untouched));
    EXPECT_EQ(untouched, Vec2(7, 7));
}

}  // namespace
