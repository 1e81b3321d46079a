#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Light2D.h"
#include "platform/render/RasterWork.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "render/sdl/SdlRenderer.h"

namespace {

using namespace rendertest;

// A stage in small: the camera starts zoomed out at size 10 and zooms to its playing size 5
// over four frames, then pans along a wall too long for one texture. A backdrop laid side by
// side, a light, a sprite that fades in later, one on an object switched on later, and a result
// menu (a panel and its label) that appears after more frames than an unused texture is kept.
class ScenePreparation : public RenderFixture {
protected:
    static constexpr int menuFrame = 250;

    ScenePreparation() {
        writeArt("LightGlow",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                 "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ffffff\" fill-opacity=\"0.5\"/></svg>");
        camera_->setOrthographicSize(10.0f);
        camera_->planSize(5.0f);
        sprite("Red", {0.0f, -4.0f}, {420.0f, 1.0f});  // 4200 px at the playing size
        sprite("Green", {0.0f, 2.0f}, {60.0f, 3.0f}).setRepeatWidth(12.0f);
        sprite("Blue", {3.0f, 0.0f}, {2.0f, 2.0f});
        sprite("Halves", {40.0f, 0.0f}, {4.0f, 2.0f});  // beyond the view until the pan
        fading_ = &sprite("Blue", {-3.0f, 0.0f}, {1.5f, 1.5f});
        fading_->setColor({1.0f, 1.0f, 1.0f, 0.0f});
        hidden_ = &sprite("Green", {-5.0f, 1.0f}, {2.5f, 1.0f}).object();
        hidden_->setActive(false);
        SceneObject& glow = scene().createObject("Glow");
        glow.setPosition({6.0f, 0.0f, 0.0f});
        Light2D& light = glow.addComponent<Light2D>();
        light.setRadius(1.5f);
        light.setColor({0.4f, 0.8f, 1.0f, 1.0f});

        SceneObject& ui = scene().createObject("Canvas");
        ui.addComponent<Canvas>();
        menu_ = &ui.createChild("ResultMenu");
        UiRect& panel = menu_->addComponent<UiRect>();
        panel.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel.setOrigin({0.5f, 0.5f});
        panel.setSizeOffset({1200.0f, 700.0f});
        menu_->addComponent<UiImage>().setSprite("Halves");
        UiRect& label = menu_->createChild("Label").addComponent<UiRect>();
        label.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        label.object().addComponent<UiText>().setText("CLEAR");
        menu_->setActive(false);
    }

    Sprite& sprite(const char* art, Vec2 at, Vec2 size) {
        SceneObject& o = scene().createObject(art);
        o.setPosition({at.x, at.y, 0.0f});
        Sprite& s = o.addComponent<Sprite>();
        s.setSprite(art);
        s.setSize(size);
        return s;
    }

    // Runs the scene from its first frame to the menu and one frame past it; the work of each.
    std::vector<RasterWork> fly() {
        std::vector<RasterWork> frames;
        for (int frame = 0; frame <= menuFrame; ++frame) {
            camera_->setOrthographicSize(std::max(5.0f, 10.0f - 1.25f * float(frame)));
            camera_->object().setPosition(
                {std::clamp(float(frame - 10), 0.0f, 150.0f), 0.0f, 0.0f});
            if (frame == 30) hidden_->setActive(true);
            if (frame == 240) fading_->setColor({1.0f, 1.0f, 1.0f, 1.0f});
            if (frame == menuFrame) menu_->setActive(true);
            engine_->frame(1.0f / 30.0f);
            frames.push_back(renderer_->lastFrameWork());
        }
        return frames;
    }

    Sprite* fading_ = nullptr;
    SceneObject* hidden_ = nullptr;
    SceneObject* menu_ = nullptr;
};

TEST_F(ScenePreparation, NoFrameOfAPreparedSceneRasterises) {
    engine_->setScene(std::move(scene_));
    const RasterWork prepared = presenter_->prepare(*engine_->scene());
    EXPECT_GT(prepared.pieces, 10);
    // The long wall at the playing size, 4200 px wide, is made in tiles 2048 px wide.
    EXPECT_EQ(prepared.largest.kind, RasterWork::Kind::Tile);
    EXPECT_EQ(prepared.largest.name, "Red");
    EXPECT_EQ(prepared.largest.width, 2048);
    const std::vector<RasterWork> frames = fly();
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].pieces, 0)
            << "frame " << i << " made " << frames[i].largest.name << " " << frames[i].largest.width
            << "x" << frames[i].largest.height;
    EXPECT_EQ(engine_->log().warningCount() + engine_->log().errorCount(), 0);
}

TEST_F(ScenePreparation, WithoutPreparingTheSameFlightRasterisesAsItGoes) {
    engine_->setScene(std::move(scene_));
    const std::vector<RasterWork> frames = fly();
    EXPECT_GT(frames.front().pieces, 0) << "the first frame makes what it shows";
    const RasterWork& menu = frames[menuFrame];
    ASSERT_GT(menu.pieces, 0);
    EXPECT_EQ(menu.largest.kind, RasterWork::Kind::Art);
    EXPECT_EQ(menu.largest.name, "Halves");
    EXPECT_EQ(menu.largest.width, 112);  // 1200 × 700 units of a 1080-unit canvas on 100 px
    EXPECT_EQ(menu.largest.height, 64);
}

TEST_F(ScenePreparation, WhatWasPreparedIsDroppedOnceAnotherSceneIsPrepared) {
    auto* sdl = dynamic_cast<SdlRenderer*>(renderer_.get());
    ASSERT_NE(sdl, nullptr);
    engine_->setScene(std::move(scene_));
    presenter_->prepare(*engine_->scene());
    for (int i = 0; i < 400; ++i) engine_->frame(1.0f / 30.0f);
    const std::size_t kept = sdl->cachedArtTextures();

    auto next = std::make_unique<Scene>(*engine_, "Next");
    next->createObject("Camera").addComponent<Camera>().setMain(true);
    engine_->setScene(std::move(next));
    presenter_->prepare(*engine_->scene());
    for (int i = 0; i < 400; ++i) engine_->frame(1.0f / 30.0f);
    EXPECT_LT(sdl->cachedArtTextures(), kept / 4) << "the first scene's pictures went unused";
}

// Art wider or taller than one texture, on screen from the scene's first frame at a size it has
// never been drawn at: a zoom's rule would draw it from one stretched texture until the size
// settles, but once the scene is prepared its tiles are ready and the frame draws them as is.
class PreparedTiles : public RenderFixture {};

TEST_F(PreparedTiles, AreDrawnFromTheFirstFrameWithoutMakingAnything) {
    struct Case {
        const char* what;
        Vec2 size;  // metres, a metre being 10 pixels; each its own, so no size is settled yet
        bool flipX;
    };
    const Case cases[] = {
        {"wide", {500.0f, 2.0f}, false},
        {"wide, mirrored", {480.0f, 2.0f}, true},
        {"tall", {4.0f, 450.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto next = std::make_unique<Scene>(*engine_, "Tiles");
        SceneObject& cam = next->createObject("Camera");
        Camera& camera = cam.addComponent<Camera>();
        camera.setMain(true);
        camera.setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        Sprite& wall = next->createObject("Wall").addComponent<Sprite>();
        wall.setSprite("Halves");
        wall.setSize(c.size);
        wall.setFlipX(c.flipX);
        engine_->setScene(std::move(next));
        presenter_->prepare(*engine_->scene());

        engine_->frame(1.0f / 30.0f);
        const RasterWork first = renderer_->lastFrameWork();
        EXPECT_EQ(first.pieces, 0) << "made " << first.largest.name << " " << first.largest.width
                                   << "x" << first.largest.height;
        const std::vector<std::uint8_t> shown = screenPixels();
        engine_->frame(1.0f / 30.0f);
        EXPECT_EQ(renderer_->lastFrameWork().pieces, 0);
        EXPECT_TRUE(screenPixels() == shown) << "the first frame differs from the settled one";
    }
    EXPECT_EQ(engine_->log().warningCount() + engine_->log().errorCount(), 0);
}

}  // namespace
