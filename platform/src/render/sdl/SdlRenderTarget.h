#pragma once

#include "core/sdl/Sdl.h"
#include "platform/render/RenderTarget.h"

namespace platform {

class SdlRenderer;

// A render target as an SDL target texture of its renderer.
class SdlRenderTarget final : public RenderTarget {
public:
    SdlRenderTarget(SdlRenderer& owner, SDL_Texture* texture, int width, int height)
        : RenderTarget(width, height), owner_(&owner), texture_(texture) {}
    ~SdlRenderTarget() override;

    SdlRenderer* owner() const { return owner_; }
    SDL_Texture* texture() const { return texture_; }
    // The renderer is going away and frees the texture with itself.
    void detach() {
        owner_ = nullptr;
        texture_ = nullptr;
    }

private:
    SdlRenderer* owner_;
    SDL_Texture* texture_;
};

}  // namespace platform
