/*
 * Adds a share of the camera's movement since the last late frame to the layer's position.
 */
#include "backgroundPara.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

void backgroundPara::describe(platform::ComponentTypeBuilder<backgroundPara>& t) {
    t.field("cameraTransform", &backgroundPara::cameraTransform)
        .field("parallaxEffect", &backgroundPara::parallaxEffect);
}

void backgroundPara::onStart() {
    if (!cameraTransform)
        if (platform::Camera* main = platform::Camera::findMain(scene()))
            cameraTransform = &main->object();
    // Makes the first delta cover movement since the start, not the gap from the field's default
    // value.
    if (cameraTransform) lastCameraPosition = cameraTransform->position();
}

void backgroundPara::onLateFrame() {
    if (!cameraTransform) return;
    platform::Vec3 now = cameraTransform->position();
    platform::Vec3 delta = now - lastCameraPosition;
    // A camera move of 4 with parallaxEffect 0.5 shifts the layer by 2.
    object().setPosition(object().position() + delta * parallaxEffect);
    lastCameraPosition = now;
}
