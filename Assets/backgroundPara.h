#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
}

// A backdrop layer that follows a fraction of the camera's movement: 0 stays put in the world,
// 1 moves with the camera. Several layers with different fractions give the stage its depth.
class backgroundPara : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<backgroundPara>& t);

    platform::Ref<platform::SceneObject> cameraTransform;  // empty: the main camera
    float parallaxEffect = 0.5f;

private:
    void onStart() override;
    void onLateFrame() override;

    platform::Vec3 lastCameraPosition;
};
