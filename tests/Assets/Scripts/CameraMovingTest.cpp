#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CameraMoving.h"
#include "PlayerControl.h"
#include "platform/render/Camera.h"
#include "support/Harness.h"

namespace {

using platform::Vec3;

std::string rigScene(float cameraspeed, float zoomOutDuration) {
    return R"({"objects": [
      {"name": "Rig", "children": [{"name": "Cam", "components": [
         {"type": "Camera", "main": true, "orthographicSize": 10}]}]},
      {"name": "Goal", "position": [20, 3]},
      {"name": "Player", "position": [0, 1], "components": [
         {"type": "PlayerControl", "enabled": false}]},
      {"name": "Director", "components": [
         {"type": "CameraMoving", "cameraspeed": )" +
           std::to_string(cameraspeed) + R"(, "zoomOutDuration": )" +
           std::to_string(zoomOutDuration) + R"(, "targetOrthographicSize": 5,
          "player": "Player", "cameraPosition": "Rig", "cam": "Rig/Cam",
          "ActivatePlayerControl": "Player", "GoalPosition": "Goal"}]}
    ]})";
}

struct Rig {
    explicit Rig(float cameraspeed, float zoomOutDuration = 0.5f) {
        EXPECT_TRUE(h.loadSceneText(rigScene(cameraspeed, zoomOutDuration))) << h.lastError();
    }
    Vec3 position() { return h.find("Rig")->position(); }
    float size() { return h.component<platform::Camera>("Rig/Cam")->orthographicSize(); }
    bool playerMayFly() { return h.component<PlayerControl>("Player")->enabled(); }
    CameraMoving& camera() { return *h.component<CameraMoving>("Director"); }

    support::Harness h;
};

TEST(CameraMoving, TheStartShowsTheGoalWhileZoomingThenHandsOverAndGlides) {
    Rig rig(0.5f);
    rig.h.step(1);
    EXPECT_EQ(rig.h.engine().time().targetFrameRate(), 30);
    EXPECT_EQ(rig.position(), Vec3(20.0f, 3.0f, 0.0f));
    EXPECT_NEAR(rig.size(), 10.0f - 5.0f / 15.0f, 1e-4f);  // one frame into the zoom

    rig.h.step(5);  // 0.2 s into the zoom: two fifths of the way
    EXPECT_NEAR(rig.size(), 8.0f, 1e-4f);
    EXPECT_EQ(rig.position(), Vec3(20.0f, 3.0f, 0.0f));

    rig.h.step(15);  // the zoom is done and held for a quarter second more
    EXPECT_FLOAT_EQ(rig.size(), 5.0f);
    EXPECT_FALSE(rig.playerMayFly());
    EXPECT_EQ(rig.position(), Vec3(20.0f, 3.0f, 0.0f));

    rig.h.step(2);
    EXPECT_TRUE(rig.playerMayFly());
    EXPECT_EQ(rig.position(), Vec3(20.0f, 3.0f, 0.0f));
    rig.h.step(1);  // following runs on the physics steps from then on
    EXPECT_LT(rig.position().x, 20.0f);

    // Later it follows at the normal speed 0.2: each step closes a fifth of the gap.
    rig.h.stepSeconds(3.0);
    rig.h.find("Player")->setPosition({100.0f, 1.0f, 0.0f});
    float gap = 100.0f - rig.position().x;
    rig.h.step(1);
    int steps = rig.h.engine().physicsStepsLastFrame();
    EXPECT_NEAR(100.0f - rig.position().x, gap * std::pow(0.8f, float(steps)), 1e-3f);
}

TEST(CameraMoving, TheFollowingFactorIsClampedToZeroAndOne) {
    for (float speed : {5.0f, -1.0f}) {
        SCOPED_TRACE(speed);
        Rig rig(speed);
        rig.h.step(23);
        ASSERT_TRUE(rig.playerMayFly());
        rig.h.step(2);
        EXPECT_EQ(rig.position(), speed > 1.0f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(20.0f, 3.0f, 0.0f));
    }
}

// The rig's positions over the frames while a script of shake requests runs; the zoom takes so
// long that following never starts.
std::vector<Vec3> shakePath(bool extraRequests) {
    Rig rig(0.5f, 100.0f);
    rig.h.step(2);
    rig.camera().Shake();
    EXPECT_EQ(rig.position(), Vec3(20.0f, 3.0f, 0.0f));  // no offset on its first frame
    std::vector<Vec3> path;
    for (int frame = 0; frame < 30; ++frame) {
        if (extraRequests && frame == 5) rig.camera().Shakebig();
        if (extraRequests && frame == 16) rig.camera().ShakeVeryWeak();  // in the wait after
        rig.h.step(1);
        path.push_back(rig.position());
    }
    rig.camera().ShakeWeak();  // 1 s later the shake and its wait are over
    rig.h.step(4);
    path.push_back(rig.position());
    return path;
}

TEST(CameraMoving, AShakeAskedForWhileOneRunsIsDropped) {
    std::vector<Vec3> alone = shakePath(false);
    std::vector<Vec3> pestered = shakePath(true);
    EXPECT_EQ(alone, pestered);
    // Offsets stay within a quarter of the range and stop after 0.45 s.
    for (std::size_t i = 1; i < 14; ++i) {
        EXPECT_LE(std::fabs(alone[i].x - alone[i - 1].x), 0.45f / 4.0f + 1e-6f);
        EXPECT_LE(std::fabs(alone[i].y - alone[i - 1].y), 0.45f / 4.0f + 1e-6f);
    }
    EXPECT_NE(alone[5], Vec3(20.0f, 3.0f, 0.0f));
    EXPECT_EQ(alone[14], alone[29]);
    EXPECT_NE(alone[30], alone[29]);  // a new request once idle is taken
}

}  // namespace
