#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"

// A capture tool: renders one camera once into an off-screen image of a fixed size, whatever
// the screen's size, and writes it as a 24-bit RGB PNG to <data path>/Screenshot.png, replacing
// the last one. Reached from a button of its scene through the operation "CaptureScreenshot".
class HighResCapture : public platform::Component {
public:
    HighResCapture();
    static void describe(platform::ComponentTypeBuilder<HighResCapture>& t);

    platform::Ref<platform::Camera> captureCamera;
    int width;
    int height;

    void CaptureScreenshot();
};
