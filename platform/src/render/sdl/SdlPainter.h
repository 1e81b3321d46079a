#pragma once

#include "core/sdl/Sdl.h"
#include "platform/render/Painter.h"
#include "render/sdl/SdlArtCache.h"

namespace platform {

class SdlTextCache;

// The painter over an SDL renderer. Art is copied at its exact pixel size, which the software
// renderer blits without scaling (turned art through SDL's rotating copy); lines are textured
// triangles from a white texture, which it draws without allocating.
class SdlPainter : public Painter {
public:
    SdlPainter(SdlArtCache& art, SdlTextCache& text) : art_(art), text_(text) {}

    // Points the painter at the renderer's current target, `view` for the world calls. While
    // `preparing` it draws nothing and only has the caches make what drawing would take, at
    // once and wherever it lies (see Renderer::prepare).
    void begin(SDL_Renderer* renderer, const CameraView& view, bool approximate,
               bool preparing = false);

    const CameraView& view() const override { return view_; }
    void drawArt(const ArtQuad& quad) override;
    void drawLine(Vec2 from, Vec2 to, float width, Color color) override;
    void drawArtRect(std::string_view art, const PixelRect& rect, Color color) override;
    void drawText(const TextBlock& text) override;
    bool measureText(const TextBlock& text, int& width, int& height) override;

private:
    static constexpr float maxAdditiveStrength = 4.0f;

    void drawOnce(const ArtQuad& quad, const SDL_Rect& dst);
    void drawRepeated(const ArtQuad& quad, const SDL_Rect& dst, int period);
    void drawAdditive(const ArtQuad& quad, const SDL_Rect& dst);
    void drawPlaced(const ArtQuad& quad, SDL_Color color, const SDL_Rect& dst);
    void copySpans(const SdlArtCache::Picture& picture, const SDL_Rect& dst, bool additive);
    // Art drawn at exactly its texture's size.
    void copyExact(const SdlArtCache::Picture& picture, const SDL_Rect& dst, SDL_Color color,
                   BlendMode blend);
    void copyVisiblePart(const SdlArtCache::Picture& picture, const SDL_Rect& dst, SDL_Color color,
                         BlendMode blend);
    // The part `from` of a texture stretched over `to`, of which only what reaches the screen.
    void stretchPart(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to);
    void fillRect(const SDL_Rect& dst, SDL_Color color);
    void drawTiles(const ArtQuad& quad, SDL_Color color, const SDL_Rect& dst);
    // True when every tile of `dst` that drawTiles would draw is made already.
    bool tilesMade(const ArtQuad& quad, const SDL_Rect& dst);
    // Calls `each` with every tile of `dst` that reaches the screen (all of them while
    // preparing), in the picture's pixels; stops early once it returns false.
    template <class Each>
    void forEachTile(const SDL_Rect& dst, Each each);
    void drawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                  SDL_Color color);

    SdlArtCache& art_;
    SdlTextCache& text_;
    SDL_Renderer* renderer_ = nullptr;
    CameraView view_;
    bool approximate_ = false;
    bool preparing_ = false;
};

}  // namespace platform
