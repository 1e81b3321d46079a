#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CameraMoving.h"
#include "platform/app/Random.h"
#include "support/Harness.h"

namespace {

using platform::Vec3;

// The rig shows the goal at (20, 3) and, with a zoom this long, never starts following, so only
// a shake moves it; nothing else in the scene draws random numbers.
std::string rigScene(float cameraspeed, float zoomOutDuration) {
    return R"({"objects": [
      {"name": "Rig", "position": [20, 3], "children": [{"name": "Cam", "components": [
         {"type": "Camera", "main": true, "orthographicSize": 10}]}]},
      {"name": "Goal", "position": [20, 3]},
      {"name": "Player", "position": [0, 1]},
      {"name": "Director", "components": [
         {"type": "CameraMoving", "cameraspeed": )" +
           std::to_string(cameraspeed) + R"(, "zoomOutDuration": )" +
           std::to_string(zoomOutDuration) + R"(, "targetOrthographicSize": 5,
          "player": "Player", "cameraPosition": "Rig", "cam": "Rig/Cam", "GoalPosition": "Goal"}]}
    ]})";
}

struct ShakeKind {
    const char* name;
    void (CameraMoving::*ask)();
    float duration;
    float range;
    int idleFrames;  // the wait after the shake (0.3, 0.16, 0.12, 0.08 s) in whole frames of 1/60 s
};

const ShakeKind kinds[] = {{"Shakebig", &CameraMoving::Shakebig, 0.6f, 0.75f, 18},
                           {"Shake", &CameraMoving::Shake, 0.45f, 0.45f, 10},
                           {"ShakeWeak", &CameraMoving::ShakeWeak, 0.3f, 0.25f, 8},
                           {"ShakeVeryWeak", &CameraMoving::ShakeVeryWeak, 0.25f, 0.15f, 5}};

// Each shake offsets the rig every frame by a draw in ±range (x, then y) times (1 − t) t, t being
// the share of the duration gone; then the rig stays still for the wait, and only after it is a
// new request taken.
TEST(CameraShake, EachKindHasItsDurationRangeAndWait) {
    for (const ShakeKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // At 60 frames a second each wait lasts a different number of whole frames.
        support::Harness h({.frameSeconds = 1.0f / 60.0f});
        ASSERT_TRUE(h.loadSceneText(rigScene(0.5f, 100.0f))) << h.lastError();
        h.step(2);
        CameraMoving& camera = *h.component<CameraMoving>("Director");
        platform::Random draws = h.engine().random();
        const float dt = h.frameSeconds();

        std::vector<Vec3> expected;
        float elapsed = 0.0f;
        do {
            const float dx = draws.range(-kind.range, kind.range);
            const float dy = draws.range(-kind.range, kind.range);
            const float t = std::min(elapsed / kind.duration, 1.0f);
            expected.push_back({dx * (1.0f - t) * t, dy * (1.0f - t) * t, 0.0f});
            elapsed += dt;
        } while (elapsed < kind.duration);
        // The first offset (always none) is made at the request itself, the rest one a frame.
        expected.erase(expected.begin());

        // Asked for again every frame: only the first request and the one after the wait count.
        std::vector<Vec3> moves;
        Vec3 last = h.find("Rig")->position();
        for (int frame = 0; frame < 80; ++frame) {
            (camera.*kind.ask)();
            h.step(1);
            Vec3 now = h.find("Rig")->position();
            moves.push_back(now - last);
            last = now;
        }
        ASSERT_GE(moves.size(), expected.size() + std::size_t(kind.idleFrames) + 2);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(moves[i].x, expected[i].x, 1e-5f) << "frame " << i;
            EXPECT_NEAR(moves[i].y, expected[i].y, 1e-5f) << "frame " << i;
        }
        const std::size_t restart = expected.size() + std::size_t(kind.idleFrames);
        for (std::size_t i = expected.size(); i <= restart; ++i)
            EXPECT_EQ(moves[i], Vec3(0.0f, 0.0f, 0.0f)) << "frame " << i;
        EXPECT_NE(moves[restart + 1], Vec3(0.0f, 0.0f, 0.0f));
    }
}

// After the hand-over the following speed eases from the scene's value to 0.2, a tenth of the
// remaining way each frame, and settles on 0.2 exactly.
TEST(CameraShake, FollowingSpeedEasesATenthOfTheWayEachFrame) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(rigScene(0.0f, 0.5f))) << h.lastError();
    std::vector<float> speeds;
    for (int frame = 0; frame < 150; ++frame) {
        const float x = h.find("Rig")->position().x;
        h.find("Player")->setPosition({x + 100.0f, 3.0f, 0.0f});
        h.step(1);
        const float gap = x + 100.0f - h.find("Rig")->position().x;
        const int steps = h.engine().physicsStepsLastFrame();
        speeds.push_back(1.0f - std::pow(gap / 100.0f, 1.0f / float(steps)));
    }
    auto first = std::find_if(speeds.begin(), speeds.end(), [](float s) { return s > 1e-4f; });
    ASSERT_NE(first, speeds.end());
    EXPECT_NEAR(*first, 0.02f, 1e-4f);
    for (auto s = first; s + 1 != speeds.end() && 0.2f - *(s + 1) > 0.012f; ++s)
        EXPECT_NEAR((0.2f - *(s + 1)) / (0.2f - *s), 0.9f, 2e-3f) << s - speeds.begin();
    EXPECT_NEAR(speeds.back(), 0.2f, 1e-4f);
}

}  // namespace
