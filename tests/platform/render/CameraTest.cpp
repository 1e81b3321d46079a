/*
 * Checks the camera's conversions between world, viewport and screen, its visibility test, and the
 * choice of the main camera. The fixture puts one camera into a live scene on a screen of known
 * size; the tests move the camera or change its size or output and compare with borders worked out
 * by hand. Half the view's height is the orthographic size, and half its width is that times the
 * output's width over height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "support/PlatformHarness.h"

namespace {

using namespace platform;

// A 2000 × 1000 screen and size 5: the view spans x −10..10 and y −5..5 around the camera, so
// every border below is exact in floats.
class CameraView_ : public ::testing::Test {
protected:
    CameraView_() {
        harness.setScreenSize(2000, 1000);
        auto scene = std::make_unique<Scene>(harness.engine(), "Test");
        SceneObject& o = scene->createObject("Camera");
        // Off the origin, so a conversion that forgot the camera's position would fail. The view
        // here covers x from -6 to 14 and y from -3 to 7.
        o.setPosition({4.0f, 2.0f, -10.0f});
        camera = &o.addComponent<Camera>();
        harness.engine().setScene(std::move(scene));
    }

    support::PlatformHarness harness;
    Camera* camera = nullptr;
};

TEST_F(CameraView_, ConvertsWorldToViewportAndBack) {
    struct Case {
        // For (9, 4.5) the viewport point is (9 + 6) / 20 = 0.75 across and (4.5 + 3) / 10 = 0.75
        // up. The last case lies outside the view and shows that results are not clamped to 0..1.
        Vec2 world;
        Vec2 viewport;
    } cases[] = {
        {{4.0f, 2.0f}, {0.5f, 0.5f}},    {{-6.0f, -3.0f}, {0.0f, 0.0f}},
        {{14.0f, 7.0f}, {1.0f, 1.0f}},   {{9.0f, 4.5f}, {0.75f, 0.75f}},
        {{24.0f, -8.0f}, {1.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        Vec3 v = camera->worldToViewportPoint({c.world, 3.0f});
        EXPECT_FLOAT_EQ(v.x, c.viewport.x) << c.world.x;
        EXPECT_FLOAT_EQ(v.y, c.viewport.y) << c.world.y;
        // The world z comes through unchanged; it is not the distance from the camera, which
        // stands at z = -10.
        EXPECT_FLOAT_EQ(v.z, 3.0f);
        Vec3 back = camera->viewportToWorldPoint({c.viewport, 0.0f});
        EXPECT_NEAR(back.x, c.world.x, 1e-5f);
        EXPECT_NEAR(back.y, c.world.y, 1e-5f);
    }
    // Screen pixels from the bottom-left, like touches.
    Vec2 screen = camera->worldToScreenPoint({9.0f, 4.5f, 0.0f});
    // 0.75 of 2000 and 0.75 of 1000 pixels.
    EXPECT_FLOAT_EQ(screen.x, 1500.0f);
    EXPECT_FLOAT_EQ(screen.y, 750.0f);
    Vec3 world = camera->screenToWorldPoint({1500.0f, 750.0f});
    EXPECT_FLOAT_EQ(world.x, 9.0f);
    EXPECT_FLOAT_EQ(world.y, 4.5f);
}

TEST_F(CameraView_, VisibleOnTheBordersAndNotJustOutside) {
    // Small against the view but far larger than float rounding at these values, so the points
    // just outside are truly outside.
    const float e = 0.001f;
    struct Case {
        Vec2 world;
        bool visible;
    } cases[] = {
        {{-6.0f, 2.0f}, true},      {{14.0f, 2.0f}, true},          {{4.0f, -3.0f}, true},
        {{4.0f, 7.0f}, true},       {{-6.0f, -3.0f}, true},         {{14.0f, 7.0f}, true},
        {{-6.0f - e, 2.0f}, false}, {{14.0f + e, 2.0f}, false},     {{4.0f, -3.0f - e}, false},
        {{4.0f, 7.0f + e}, false},  {{14.0f + e, 7.0f + e}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera->isVisible({c.world, 0.0f}), c.visible) << c.world.x << ", " << c.world.y;
}

TEST_F(CameraView_, TheViewFollowsSizeObjectAndOutput) {
    // Half the height is now 2.5 and, at 2:1, half the width is 5.
    camera->setOrthographicSize(2.5f);
    camera->object().setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(camera->isVisible({5.0f, 2.5f, 0.0f}));
    EXPECT_FALSE(camera->isVisible({5.1f, 0.0f, 0.0f}));

    // A 4:3 screen is narrower for the same height.
    harness.setScreenSize(1200, 900);
    // 2.5 × 1200 / 900 is about 3.33, between the two points tested.
    EXPECT_FALSE(camera->isVisible({3.4f, 0.0f, 0.0f}));
    EXPECT_TRUE(camera->isVisible({3.3f, 0.0f, 0.0f}));

    // An attached renderer's size wins over the input's.
    Log log;
    log.setEchoToStderr(false);
    auto renderer = createRenderer(RendererKind::Headless, 500, 100, log);
    // The engine gets a plain pointer and the test keeps the renderer, so it is detached again at
    // the end, before the renderer is destroyed.
    harness.engine().attachService<Renderer>(renderer.get());
    // 2.5 × 500 / 100 = 12.5, exactly on the border.
    EXPECT_TRUE(camera->isVisible({12.5f, 0.0f, 0.0f}));
    EXPECT_EQ(camera->outputWidth(), 500);

    // So does a render target's.
    auto target = renderer->createRenderTarget(100, 100);
    // The target is square, so half the width shrinks to 2.5 even though the wide renderer is
    // still attached.
    camera->setTarget(target.get());
    EXPECT_FALSE(camera->isVisible({12.5f, 0.0f, 0.0f}));
    EXPECT_TRUE(camera->isVisible({2.5f, 2.5f, 0.0f}));
    target.reset();
    // The camera must notice that its target has been destroyed and not keep a pointer to it.
    EXPECT_EQ(camera->target(), nullptr);
    harness.engine().attachService<Renderer>(nullptr);
}

TEST(MainCamera, IsTheEnabledFlaggedOneElseTheTaggedOne) {
    support::PlatformHarness harness;
    auto scene = std::make_unique<Scene>(harness.engine(), "Test");
    // Neither flagged nor tagged, and created first, so a search that took any enabled camera
    // would return it by mistake.
    Camera& plain = scene->createObject("Plain").addComponent<Camera>();
    SceneObject& taggedObject = scene->createObject("Tagged");
    taggedObject.setTag("MainCamera");
    Camera& tagged = taggedObject.addComponent<Camera>();
    Camera& flagged = scene->createObject("Flagged").addComponent<Camera>();
    flagged.setMain(true);
    harness.engine().setScene(std::move(scene));
    Scene& live = *harness.scene();

    EXPECT_EQ(Camera::findMain(live), &flagged);
    flagged.setEnabled(false);
    EXPECT_EQ(Camera::findMain(live), &tagged);
    flagged.setEnabled(true);
    // The component is enabled again here, so this shows that an inactive object rules its camera
    // out too.
    flagged.object().setActive(false);
    EXPECT_EQ(Camera::findMain(live), &tagged);
    taggedObject.setTag("Untagged");
    // The flagged camera's object is still inactive and no tag is left, so the plain camera must
    // not step in.
    EXPECT_EQ(Camera::findMain(live), nullptr);
    (void)plain;
}

}  // namespace
