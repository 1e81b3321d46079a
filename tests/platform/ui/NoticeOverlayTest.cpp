#include "platform/render/RenderFixture.h"
#include "platform/ui/NoticeOverlay.h"

namespace {

using namespace rendertest;

class NoticeOverlayTest : public RenderFixture {
protected:
    NoticeOverlayTest() : notice_(engine_->time()) { presenter_->setNotice(&notice_); }
    ~NoticeOverlayTest() override { presenter_->setNotice(nullptr); }

    NoticeOverlay notice_;
};

// A band across the top twelfth of the screen (at least 24 pixels) for four seconds of real time,
// whatever the time scale; the scene below it stays in view.
TEST_F(NoticeOverlayTest, ShowsABandAtTheTopForFourSecondsOfRealTime) {
    engine_->time().setTimeScale(0.0f);
    draw();
    EXPECT_EQ(litPixels(0, 0, screenWidth, screenHeight), 0);

    notice_.show("Scene \"Menu\" did not load");
    draw();
    EXPECT_EQ(notice_.current(), "Scene \"Menu\" did not load");
    const Rgb band{80, 11, 11};  // bandColor at its alpha over the black background
    for (auto [x, y] : {std::pair{1, 1}, std::pair{screenWidth - 2, 22}}) {
        const Rgb seen = pixel(x, y);
        EXPECT_NEAR(seen.r, band.r, 2) << x << "," << y;
        EXPECT_NEAR(seen.g, band.g, 2) << x << "," << y;
    }
    EXPECT_GT(litPixels(0, 0, screenWidth, 24), 0);
    EXPECT_EQ(litPixels(0, 25, screenWidth, screenHeight), 0);

    // 0.8 s short of the end, then past it (frames of 1/30 s).
    for (int frame = 0; frame < 95; ++frame) draw();
    EXPECT_FALSE(notice_.current().empty());
    for (int frame = 0; frame < 30; ++frame) draw();
    EXPECT_EQ(notice_.current(), "");
    EXPECT_EQ(litPixels(0, 0, screenWidth, screenHeight), 0);
}

}  // namespace
