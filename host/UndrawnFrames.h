#pragma once

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"

namespace host {

// The presenter of a run whose frames are not drawn (headless): it draws nothing but ends the
// renderer's frame, so that the pictures a capture rasterises between frames age and are dropped
// as in a drawn run, and each frame has its own share of rasterising. Without it they would be
// kept for the rest of the run. `renderer` must outlive it.
class UndrawnFrames final : public platform::FramePresenter {
public:
    explicit UndrawnFrames(platform::Renderer& renderer) : renderer_(renderer) {}
    void present(platform::Scene& scene) override;

private:
    platform::Renderer& renderer_;
};

}  // namespace host
