/*
 * Draws the advertising service's current screen state: banners, then the full-screen card, then
 * the inspector. Later parts paint over earlier ones, so the order of the blocks is the stacking
 * order. Text sizes and rows are derived from box heights, so they scale with the layout.
 */
#include "platform/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color dim{0.55f, 0.58f, 0.62f, 1.0f};

PixelRect rectOf(const ScreenBox& box) {
    return {box.x, box.y, box.width, box.height};
}

int textSize(float fromHeight) {
    // Rounds to whole units and never goes below 8, so text in a tiny box keeps a minimum size.
    return std::max(8, static_cast<int>(std::lround(fromHeight)));
}

}  // namespace

void AdOverlay::draw(Painter& painter) const {
    // One copy of the state serves the whole draw, so the parts agree with each other.
    const AdScreen screen = ads_.screen();
    for (const AdScreen::Banner& banner : screen.banners) {
        painter.drawArtRect("", rectOf(banner.box), bannerColor);
        painter.drawText({banner.label, "", textSize(banner.box.height * 0.4f), white,
                          TextAlign::Center, rectOf(banner.box)});
    }
    if (screen.cardShown) {
        const AdScreen::Card& card = screen.card;
        painter.drawArtRect("", rectOf(card.box), cardColor);
        painter.drawText({card.label, "", textSize(card.box.height * 0.05f), white,
                          TextAlign::Center, rectOf(card.box)});
        // Rounding the countdown up shows 4.2 seconds as 5, so it does not reach 0 while time
        // remains.
        painter.drawArtRect("", rectOf(card.closeBox), card.closeEnabled ? white : dim);
        // The countdown in whole seconds until the button works, then the button's mark.
        const std::string mark =
            card.closeEnabled ? "X"
                              : std::to_string(static_cast<int>(std::ceil(card.secondsUntilClose)));
        painter.drawText({mark, "", textSize(card.closeBox.height * 0.6f), cardColor,
                          TextAlign::Center, rectOf(card.closeBox)});
    }
    if (screen.inspectorShown) {
        const ScreenBox& box = screen.inspector.box;
        painter.drawArtRect("", rectOf(box), {0.0f, 0.0f, 0.0f, 0.88f});
        const auto& lines = screen.inspector.lines;
        // At least 12 rows are assumed, so a short list does not get huge text. In a box 600 high,
        // 5 lines give rows of 50, while 15 lines give 600 / 16 = 37.5. The extra row pays for the
        // half-row margins.
        const float row =
            box.height / static_cast<float>(std::max<std::size_t>(lines.size() + 1, 12));
        const float margin = row * 0.5f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines run down from the box's high-y edge. With height 600 and rows of 50, the first
            // starts at box.y + 525 and the second at box.y + 475.
            const float top = box.y + box.height - margin - row * static_cast<float>(i + 1);
            painter.drawText({lines[i],
                              "",
                              textSize(row * 0.7f),
                              white,
                              TextAlign::Left,
                              {box.x + margin, top, box.width - 2 * margin, row}});
        }
    }
}

}  // namespace platform
