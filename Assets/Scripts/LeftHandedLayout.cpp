/*
 * Applies the left-handed preference once, at scene start; a later change shows only when the
 * scene starts again.
 */
#include "LeftHandedLayout.h"

#include "DataManager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

void LeftHandedLayout::describe(platform::ComponentTypeBuilder<LeftHandedLayout>& t) {
    t.field("mirrored", &LeftHandedLayout::mirrored)
        .field("hints", &LeftHandedLayout::hints)
        .field("leftHandedHints", &LeftHandedLayout::leftHandedHints);
}

void LeftHandedLayout::Mirror(platform::UiRect& rect) {
    const platform::Vec2 low = rect.anchorLow(), high = rect.anchorHigh();
    // The ends swap as they flip, keeping low below high: 0.7 to 0.9 becomes 0.1 to 0.3.
    rect.setAnchors({1.0f - high.x, low.y}, {1.0f - low.x, high.y});
    rect.setOrigin({1.0f - rect.origin().x, rect.origin().y});
    rect.setOffset({-rect.offset().x, rect.offset().y});
}

void LeftHandedLayout::onStart() {
    if (!DataManager::Preferences().leftHanded) return;
    for (const auto& rect : mirrored)
        if (rect) Mirror(*rect);
    // Stops at the shorter list, so a hint without a counterpart keeps its text.
    for (std::size_t i = 0; i < hints.size() && i < leftHandedHints.size(); ++i)
        if (hints[i]) hints[i]->setText(leftHandedHints[i]);
}
