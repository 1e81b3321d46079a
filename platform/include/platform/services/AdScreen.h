#pragma once

#include <string>
#include <vector>

namespace platform {

// A rectangle on the screen in pixels, origin at the bottom-left corner (as touches).
struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// What the ads put on the screen this moment, for the UI to draw on top of the scene. The local
// ads are the game's own house ads, labelled as such; nothing here is drawn by the service.
struct AdScreen {
    struct Banner {
        ScreenBox box;  // full width, anchored to the bottom edge
        std::string label;
    };
    struct Card {
        ScreenBox box;       // the whole screen
        ScreenBox closeBox;  // the close button, top right
        std::string label;
        float secondsUntilClose = 0;  // counts down (real time); 0 once it can be closed
        bool closeEnabled = false;
    };
    struct Inspector {
        ScreenBox box;
        std::vector<std::string> lines;  // one fact per line: SDK state, test devices, ads
    };

    std::vector<Banner> banners;  // visible banners, in creation order
    bool cardShown = false;       // a full-screen interstitial covers the screen
    Card card;
    bool inspectorShown = false;  // the ad inspector's debug overlay, above everything
    Inspector inspector;
};

}  // namespace platform
