/*
 * Marks the first frame's begin and drawing, and copies the screen on request before the inner
 * renderer ends the frame.
 */
#include "host/CapturingRenderer.h"

namespace host {

void CapturingRenderer::beginFrame() {
    if (!begun_ && onFirstFrame_) onFirstFrame_("first frame begun");
    begun_ = true;
    inner_.beginFrame();
}

void CapturingRenderer::endFrame() {
    if (!shown_ && onFirstFrame_) onFirstFrame_("first frame drawn");
    shown_ = true;
    if (captureNext_) {
        captureNext_ = false;
        platform::RenderTarget* previous = inner_.activeTarget();
        // With no target set, size and pixels are the screen's; a target left active would be
        // captured instead.
        inner_.setActiveTarget(nullptr);
        capturedWidth_ = inner_.width();
        capturedHeight_ = inner_.height();
        if (!inner_.readPixels(0, 0, capturedWidth_, capturedHeight_, platform::PixelFormat::Rgb24,
                               pixels_))
            capturedWidth_ = capturedHeight_ = 0;
        inner_.setActiveTarget(previous);
    }
    inner_.endFrame();
    if (onShown_) onShown_();
}

}  // namespace host
