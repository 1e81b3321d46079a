#pragma once

#include <string>

#include "platform/core/Time.h"
#include "platform/render/Painter.h"

namespace platform {

// A one-line message over everything else for a few seconds of real time (a scene that did not
// load): a dark band across the top of the screen with the text in it. The host makes one per
// window, hands it to ScenePresenter::setNotice and shows the messages; it draws nothing while
// no message is up.
class NoticeOverlay {
public:
    static constexpr double shownSeconds = 4.0;
    static constexpr Color bandColor{0.35f, 0.05f, 0.05f, 0.9f};

    // `time` (the engine's) must outlive the overlay.
    explicit NoticeOverlay(const Time& time) : time_(time) {}

    // Shows `text` from now for shownSeconds, in place of any message still up.
    void show(std::string text);
    // The message up now; empty when none.
    std::string current() const;
    // Draws the message up now on a screen of `width` × `height` pixels.
    void draw(Painter& painter, int width, int height) const;

private:
    const Time& time_;
    std::string text_;
    double until_ = 0.0;
};

}  // namespace platform
