#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Clear.h"
#include "StartLine.h"
#include "host/GameSession.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

using Rgb = std::array<int, 3>;

double luminance(const Rgb& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}

double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// What the timer shows: the colour most of its middle is (what lies behind the digits) and the
// colour farthest from it (the digits' own).
struct TimerLook {
    Rgb behind{};
    Rgb digits{};
};

// Shipped Stage_1 drawn at 1280 x 720 with its world replaced by a plain colour, the lightest
// and the darkest a backdrop can be, and the run timer taken through its four colour bands.
class TimerLegibility : public testing::Test {
protected:
    TimerLook lookOver(const platform::Color& backdrop, float remaining) {
        host::RunOptions options;
        options.headless = true;
        options.scene = "Stage_1";
        options.dataDir = harness.dataDir() / "session";
        host::GameSession session(options, support::Harness::assetsDir());
        host::GameSession::Backends backends;
        backends.width = 1280;
        backends.height = 720;
        EXPECT_EQ(session.prepare(), 0);
        EXPECT_EQ(session.start(backends), 0);
        platform::Engine& engine = session.engine();
        engine.log().setEchoToStderr(false);
        session.drawEveryFrame();
        for (platform::Camera* camera : engine.scene()->findComponents<platform::Camera>()) {
            camera->setCullingMask(0);
            camera->setBackgroundColor(backdrop);
        }
        auto* start = engine.scene()->findComponent<StartLine>();
        EXPECT_NE(start, nullptr);
        if (!start) return {};
        start->GameStart = true;
        start->Timer = remaining;
        for (int i = 0; i < 3; ++i) engine.frame(1.0f / 30.0f);

        const platform::Rect box = start->timerPosition->screenRect();
        const int x0 = int(box.min.x + 0.2f * (box.max.x - box.min.x));
        const int x1 = int(box.max.x - 0.2f * (box.max.x - box.min.x));
        const int top = 720 - int(box.max.y - 0.15f * (box.max.y - box.min.y));
        const int bottom = 720 - int(box.min.y + 0.15f * (box.max.y - box.min.y));
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(session.renderer().readPixels(x0, top, x1 - x0, bottom - top,
                                                  platform::PixelFormat::Rgb24, rgb));
        std::map<Rgb, int> counts;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            ++counts[{rgb[i], rgb[i + 1], rgb[i + 2]}];
        TimerLook look;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) most = n, look.behind = colour;
        for (const auto& entry : counts)
            if (distance(entry.first, look.behind) > distance(look.digits, look.behind))
                look.digits = entry.first;
        EXPECT_EQ(engine.log().errorCount(), 0);
        return look;
    }

    support::Harness harness;
};

// The digits read against what is behind them in every band, over a white sky or a black one,
// and what is behind them is the same over both: the timer carries its own opaque backing.
TEST_F(TimerLegibility, EveryBandReadsOverTheLightestAndTheDarkestBackdrop) {
    auto* clear = harness.loadScene("Stage_1") ? harness.findComponent<Clear>() : nullptr;
    ASSERT_NE(clear, nullptr);
    auto* line = harness.findComponent<StartLine>();
    ASSERT_NE(line, nullptr);
    struct Band {
        const char* name;
        float remaining;
    };
    const Band bands[] = {
        {"gold", clear->Gold + 2.0f},
        {"silver", (clear->Gold + clear->Silver) / 2.0f},
        {"normal", (clear->Silver + line->StartTimer * 0.15f) / 2.0f},
        {"red", line->StartTimer * 0.1f},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        const TimerLook overWhite = lookOver({1, 1, 1, 1}, band.remaining);
        const TimerLook overBlack = lookOver({0, 0, 0, 1}, band.remaining);
        EXPECT_EQ(overWhite.behind, overBlack.behind) << "the backing lets the backdrop through";
        EXPECT_GE(contrast(overWhite.digits, overWhite.behind), 3.0);
        EXPECT_GE(contrast(overBlack.digits, overBlack.behind), 3.0);
    }
}

}  // namespace
