/*
 * Moves a camera and a marker between steps and checks that each layer shifts by its
 * parallaxEffect times the movement of the transform it follows.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

using platform::Vec3;

TEST(backgroundPara, LayersFollowTheirShareOfTheCamerasMovement) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [
      {"name": "Cam", "position": [1, 1, -10], "components": [{"type": "Camera", "main": true}]},
      {"name": "Marker", "position": [5, 0]},
      {"name": "Fixed", "components": [{"type": "backgroundPara", "parallaxEffect": 0}]},
      {"name": "Half", "components": [{"type": "backgroundPara"}]},
      {"name": "Along", "components": [{"type": "backgroundPara", "parallaxEffect": 1}]},
      {"name": "OnMarker", "components": [
         {"type": "backgroundPara", "parallaxEffect": 1, "cameraTransform": "Marker"}]}
    ]})"))
        << h.lastError();
    h.step(1);
    h.find("Cam")->setPosition({5.0f, 3.0f, -8.0f});
    h.step(1);
    // The camera moved by (4, 2, 2). Half sets no effect and gets the default of 0.5, hence (2, 1,
    // 1), depth included; OnMarker follows the marker, which stood still.
    EXPECT_EQ(h.find("Fixed")->position(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(h.find("Half")->position(), Vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(h.find("Along")->position(), Vec3(4.0f, 2.0f, 2.0f));
    EXPECT_EQ(h.find("OnMarker")->position(), Vec3(0.0f, 0.0f, 0.0f));
    // The camera stays put here, so Along must keep its offset instead of adding it again.
    h.find("Cam")->setPosition({5.0f, 3.0f, -8.0f});
    h.find("Marker")->setPosition({6.0f, 0.0f, 0.0f});
    h.step(1);
    EXPECT_EQ(h.find("Along")->position(), Vec3(4.0f, 2.0f, 2.0f));
    EXPECT_EQ(h.find("OnMarker")->position(), Vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
