#pragma once

#include <cstdint>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/render/RasterWork.h"

namespace platform {

class Camera;
class AdOverlay;
class NoticeOverlay;
class Canvas;
class Renderer;

// Draws the current scene at the end of every frame: cameras with a render target into their
// targets, then the screen cameras in rising "order" (the screen is cleared to black when there
// is none), then every canvas over them, the ad overlay and the notice, then shows the frame. What
// an opaque widget covering the whole screen hides (Canvas::lastScreenCover) is left undrawn. The
// host makes one per renderer and hands it to engine.setPresenter(); it must outlive that use.
class ScenePresenter : public FramePresenter {
public:
    explicit ScenePresenter(Renderer& renderer) : renderer_(renderer) {}

    void present(Scene& scene) override;
    // Makes every picture the scene can show before its first frame, so that no frame stalls
    // to rasterise: every drawable of the scene, on or off, at each of its cameras' sizes now
    // and planned (Camera::planSize), and every widget of every canvas. Call it when a scene has
    // loaded (Engine::onSceneLoaded); what it made is returned. Copies of templates placed later
    // and art written later by animations are made when they are first drawn.
    RasterWork prepare(Scene& scene);
    // Drawn over every canvas, last (null: none). It must outlive its use here.
    void setOverlay(const AdOverlay* overlay) { overlay_ = overlay; }
    // Drawn over that again (null: none); it must outlive its use here.
    void setNotice(const NoticeOverlay* notice) { notice_ = notice; }

private:
    void collect(Scene& scene);

    Renderer& renderer_;
    const AdOverlay* overlay_ = nullptr;
    const NoticeOverlay* notice_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    // The scene's cameras and canvases in hierarchy order, looked up again only when its set of
    // components changed; which of them draw is decided every frame.
    std::vector<Camera*> allCameras_;
    std::vector<Canvas*> allCanvases_;
    std::uint64_t allVersion_ = 0;
};

}  // namespace platform
