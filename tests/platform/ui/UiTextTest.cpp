/*
 * Draws text and images through a canvas and judges the result by counting lit pixels in parts of
 * the screen or reading single ones, with no stored pictures to compare. The fixture's label
 * covers x from 0 to 99, so light at x = 100 or beyond has left its box. Its tests change that one
 * label, draw, then measure. The last test builds its own engine and renderer because it needs a
 * larger screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/RenderFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace rendertest {
namespace {

// On the 200 × 100 test screen one canvas unit is 100/1080 pixel; the text box fills the
// left half of the screen.
class UiTextDraw : public RenderFixture {
protected:
    UiTextDraw() {
        SceneObject& root = scene().createObject("Canvas");
        root.addComponent<Canvas>();
        SceneObject& label = root.createChild("Label");
        UiRect& rect = label.addComponent<UiRect>();
        rect.setAnchors({0, 0}, {0.5f, 1});
        rect.setSizeOffset({0, 0});
        text = &label.addComponent<UiText>();
        // 250 canvas units are 250 × 100 / 1080, about 23 pixels, so a short word fits the
        // 100-pixel box and a long name does not.
        text->setFontSize(250);
    }

    UiText* text = nullptr;
};

TEST_F(UiTextDraw, DrawsGlyphsInEveryLanguageOfTheGame) {
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {
        {"English", "Stage"},
        {"Korean", "스테이지"},
        {"Simplified Chinese", "关卡"},
        {"Traditional Chinese", "關卡"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        text->setText(c.text);
        draw();
        EXPECT_GT(litPixels(0, 0, 100, 100), 80);
        EXPECT_EQ(litPixels(100, 0, 200, 100), 0) << "outside the text's box";
    }
    // A character the font lacks logs a warning, so an empty log shows that the font covers all
    // four languages. Lit pixels alone could not tell that.
    EXPECT_EQ(engine_->log().warningCount() + engine_->log().errorCount(), 0);
}

// A text the player decides (a name) that is fitted to its box draws inside it: smaller, down to
// half its size, then cut at a character with an ellipsis behind.
TEST_F(UiTextDraw, TextFittedToItsBoxStaysInside) {
    struct Case {
        const char* what;
        const char* text;
        bool overflows;  // drawn unfitted it reaches past the box
        // False with `overflows` true means the whole text must survive, only drawn smaller.
        bool cut;
    } cases[] = {
        {"short", "Go", false, false},
        {"a little long: smaller", "Skyrotor pilot", true, false},
        {"far too long: cut", "Maximilian_Featherstone7", true, true},
        {"Korean, cut between its characters", "플레이어이름이아주길어요정말로", true, true},
    };
    text->setAlignment(TextAlign::Left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->setText(c.text);
        // Fitting is still on from the case before, so it is switched off first to measure the
        // plain drawing.
        text->setFitToBox(false);
        draw();
        const int unfittedInside = litPixels(0, 0, 100, 100);
        // Checks the case's own premise: a text meant to overflow must really do so, or the fitted
        // check below would prove nothing.
        EXPECT_EQ(litPixels(100, 0, 200, 100) > 0, c.overflows);
        text->setFitToBox(true);
        draw();
        EXPECT_EQ(litPixels(100, 0, 200, 100), 0) << "drawn as \"" << text->drawnText() << "\"";
        EXPECT_GT(litPixels(0, 0, 100, 100), 40);
        if (!c.overflows) {
            // A text that already fits must not be shrunk, so the same number of pixels stays lit.
            EXPECT_EQ(litPixels(0, 0, 100, 100), unfittedInside);
        }
        const std::string original = c.text;
        const std::string& drawn = text->drawnText();
        const std::string ellipsis = "\u2026";
        if (!c.cut) {
            EXPECT_EQ(drawn, original);
            continue;
        }
        ASSERT_TRUE(drawn.ends_with(ellipsis)) << drawn;
        // size() counts bytes, and the ellipsis takes three in UTF-8, so exactly those three come
        // off the end.
        const std::string kept = drawn.substr(0, drawn.size() - ellipsis.size());
        EXPECT_GT(kept.size(), 0u);
        EXPECT_TRUE(original.starts_with(kept)) << drawn;
        // This is the first byte left out, and it must begin a character. UTF-8 continuation bytes
        // have the form 10xxxxxx, which the mask turns into 0x80. Each Korean syllable here takes
        // three bytes: a cut after 3 meets 0xEB and passes, a cut after 4 meets 0xA0 and fails.
        EXPECT_NE(static_cast<unsigned char>(original[kept.size()]) & 0xC0, 0x80)
            << "cut inside a character: " << drawn;
    }
    EXPECT_EQ(engine_->log().warningCount() + engine_->log().errorCount(), 0);
}

TEST_F(UiTextDraw, EmptyTextDrawsNothing) {
    text->setText("");
    draw();
    EXPECT_EQ(litPixels(0, 0, 200, 100), 0);
}

TEST_F(UiTextDraw, ColourAndAlignmentApply) {
    text->setText("I");
    text->setColor({0.0f, 1.0f, 0.0f, 1.0f});
    text->setAlignment(TextAlign::Left);
    draw();
    // Left puts the letter in the first quarter of the box. TopRight below must move it to the
    // last quarter and the upper half, with y counted from the top.
    EXPECT_GT(litPixels(0, 0, 25, 100), 0);
    EXPECT_EQ(litPixels(50, 0, 100, 100), 0);
    text->setAlignment(TextAlign::TopRight);
    draw();
    EXPECT_EQ(litPixels(0, 0, 50, 100), 0);
    EXPECT_GT(litPixels(75, 0, 100, 50), 0);
    EXPECT_EQ(litPixels(50, 60, 100, 100), 0);
    // One pure green pixel is enough, since pixels at a glyph's edge may be blended with the
    // background.
    bool green = false;
    std::vector<std::uint8_t> p = screenPixels();
    for (std::size_t i = 0; i < p.size(); i += 3)
        green = green || (p[i] == 0 && p[i + 1] == 255 && p[i + 2] == 0);
    EXPECT_TRUE(green);
}

TEST_F(UiTextDraw, CharactersTheFontLacksAreReportedOnce) {
    text->setText("\xF0\x9F\x9B\xB8");  // U+1F6F8, a flying saucer
    draw();
    // The second frame draws the same text again, and would add a second warning if the report
    // were made per frame.
    draw();
    EXPECT_EQ(engine_->log().warningCount(), 1);
}

TEST_F(UiTextDraw, ImagesFillTheirRectWithColourOrArt) {
    UiImage& image = text->object().addComponent<UiImage>();
    image.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    // The image shares the label's object and box, so the text is emptied to leave the image alone
    // at the centre pixel.
    text->setText("");
    draw();
    EXPECT_EQ(pixel(50, 50), (Rgb{255, 0, 0}));
    image.setSprite("Blue");
    // Back to white, so that the red set earlier has no part in the colour checked next.
    image.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    draw();
    EXPECT_EQ(pixel(50, 50), (Rgb{0, 0, 255}));
    image.setEnabled(false);
    draw();
    EXPECT_EQ(pixel(50, 50), (Rgb{0, 0, 0}));
}

// A see-through colour over a screen larger than the squares the software renderer fills with:
// every part of it, across the squares' edges, dims what is under it alike.
TEST(UiFill, SeeThroughColourBlendsEverywhereOverABigScreen) {
    Engine engine({std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()});
    engine.log().setEchoToStderr(false);
    auto renderer = createRenderer(RendererKind::Headless, 600, 300, engine.log());
    engine.attachService<Renderer>(renderer.get());
    ScenePresenter presenter(*renderer);
    auto scene = std::make_unique<Scene>(engine, "Fill");
    Camera& camera = scene->createObject("Camera").addComponent<Camera>();
    camera.setMain(true);
    camera.setBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
    SceneObject& root = scene->createObject("Canvas");
    root.addComponent<Canvas>();
    SceneObject& veil = root.createChild("Veil");
    UiRect& rect = veil.addComponent<UiRect>();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeOffset({0, 0});
    veil.addComponent<UiImage>().setColor({1.0f, 0.0f, 0.0f, 0.5f});
    // Taken before the move, which leaves `scene` null; the engine then owns the scene that
    // present() draws.
    Scene& live = *scene;
    engine.setScene(std::move(scene));
    presenter.present(live);
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, 600, 300, PixelFormat::Rgb24, pixels));
    // The points lie on both sides of x = 256 and of y = 256, and in two opposite corners.
    for (auto [x, y] :
         {std::pair{0, 0}, {255, 10}, {256, 10}, {300, 255}, {300, 256}, {599, 299}}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        // Rows follow one another at three bytes a pixel: (300, 255) starts at (255 × 600 + 300) ×
        // 3 = 459900.
        const std::uint8_t* p = &pixels[(std::size_t(y) * 600 + std::size_t(x)) * 3];
        // Half red over full green gives about 127.5 of each. A pixel blended twice would have
        // about 191 red, and one left out would have none.
        EXPECT_NEAR(p[0], 128, 2);
        EXPECT_NEAR(p[1], 127, 2);
        EXPECT_EQ(p[2], 0);
    }
}

}  // namespace
}  // namespace rendertest
