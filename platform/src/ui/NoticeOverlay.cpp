/*
 * Holds one notice at a time and draws it as a band across the screen until its time runs out.
 */
#include "platform/ui/NoticeOverlay.h"

#include <algorithm>
#include <cmath>

namespace platform {

void NoticeOverlay::show(std::string text) {
    text_ = std::move(text);
    // A new notice replaces the current one and starts the full time again.
    until_ = time_.realTime() + shownSeconds;
}

std::string NoticeOverlay::current() const {
    return time_.realTime() < until_ ? text_ : std::string();
}

void NoticeOverlay::draw(Painter& painter, int width, int height) const {
    const std::string text = current();
    if (text.empty()) return;
    // A band of a twelfth of the screen's height, small enough to leave the scene usable.
    const float band = std::max(24.0f, static_cast<float>(height) / 12.0f);
    const PixelRect box{0.0f, static_cast<float>(height) - band, static_cast<float>(width), band};
    painter.drawArtRect("", box, bandColor);
    painter.drawText({text,
                      "",
                      std::max(8, static_cast<int>(std::lround(band * 0.45f))),
                      {1.0f, 1.0f, 1.0f, 1.0f},
                      TextAlign::Center,
                      box});
}

}  // namespace platform
