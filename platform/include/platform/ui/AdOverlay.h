#pragma once

#include "platform/render/Painter.h"
#include "platform/services/Advertising.h"

namespace platform {

// Draws what the ads put on the screen (Advertising::screen) over everything else: the banners
// along the bottom edge, a shown interstitial's card with its label, countdown and close button,
// and the ad inspector's lines. The host hands one to ScenePresenter::setOverlay; it draws
// nothing while no ad is on the screen.
class AdOverlay {
public:
    static constexpr Color bannerColor{0.13f, 0.17f, 0.24f, 1.0f};
    static constexpr Color cardColor{0.08f, 0.10f, 0.15f, 1.0f};

    // The service must outlive the overlay.
    explicit AdOverlay(const Advertising& ads) : ads_(ads) {}
    void draw(Painter& painter) const;

private:
    const Advertising& ads_;
};

}  // namespace platform
