/*
 * Renders one camera into a temporary target, reads the pixels back and writes them to a PNG file.
 * The camera and the renderer are both pointed at the target for the render and the read, then
 * released before the target is destroyed. Failures are logged and end the capture.
 */
#include "HighResCapture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

HighResCapture::HighResCapture() : width(1920), height(1080) {}

void HighResCapture::describe(platform::ComponentTypeBuilder<HighResCapture>& t) {
    t.field("captureCamera", &HighResCapture::captureCamera)
        .field("width", &HighResCapture::width)
        .field("height", &HighResCapture::height);
    t.operation("CaptureScreenshot", &HighResCapture::CaptureScreenshot);
}

void HighResCapture::CaptureScreenshot() {
    platform::Renderer* renderer = engine().service<platform::Renderer>();
    if (!renderer) {
        log().error("HighResCapture: no renderer to capture with");
        return;
    }
    // The camera found here stays in the field, so later captures use it again without a search.
    if (!captureCamera) captureCamera = platform::Camera::findMain(scene());
    platform::Camera* camera = captureCamera.get();
    if (!camera) {
        log().error("HighResCapture: no camera to capture");
        return;
    }

    std::unique_ptr<platform::RenderTarget> target = renderer->createRenderTarget(width, height);
    if (!target) return;  // the renderer has logged why
    camera->setTarget(target.get());
    renderer->setActiveTarget(target.get());
    renderer->renderCamera(*camera);

    std::vector<std::uint8_t> pixels;
    const std::string path = engine().dataPath().string() + "/Screenshot.png";
    // Preset for a failed read: the && below then skips writePng, which would otherwise supply its
    // own error text.
    std::string error = path + ": the capture's pixels cannot be read";
    bool written =
        renderer->readPixels(0, 0, width, height, platform::PixelFormat::Rgb24, pixels) &&
        platform::writePng(path, width, height, pixels, error);

    // Both hold a plain pointer to the target, so they must let go before reset() frees it.
    camera->setTarget(nullptr);
    renderer->setActiveTarget(nullptr);
    target.reset();

    if (!written) {
        log().error("HighResCapture: could not write " + error);
        return;
    }
    log().info("Screenshot captured at " + path);
}
