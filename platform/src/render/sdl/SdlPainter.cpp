#include "render/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/sdl/SdlArtCache.h"
#include "render/sdl/SdlTextCache.h"

namespace platform {

namespace {

Uint8 channel(float value) {
    return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void tint(SDL_Texture* texture, SDL_Color c, BlendMode blend) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture,
                            blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

bool isUpright(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return std::abs(r) < 0.01f || std::abs(std::abs(r) - 360.0f) < 0.01f;
}

}  // namespace

void SdlPainter::begin(SDL_Renderer* renderer, const CameraView& view, bool approximate,
                       bool preparing) {
    renderer_ = renderer;
    view_ = view;
    approximate_ = approximate && !preparing;
    preparing_ = preparing;
}

void SdlPainter::drawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                          SDL_Color color) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], color, uv[i]};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void SdlPainter::drawArt(const ArtQuad& quad) {
    float ppm = view_.pixelsPerMetre();
    int w = int(std::lround(quad.size.x * ppm));
    int h = int(std::lround(quad.size.y * ppm));
    if (w < 1 || h < 1) return;
    Vec2 centre = view_.worldToPixel(quad.centre);
    float cx = centre.x;
    float cy = float(view_.height) - centre.y;  // SDL counts rows from the top
    SDL_Rect dst{int(std::lround(cx - 0.5f * float(w))), int(std::lround(cy - 0.5f * float(h))), w,
                 h};
    const int period = int(std::lround(quad.repeatWidth * ppm));
    if (quad.repeatWidth > 0.0f && period >= 1 && isUpright(quad.rotation)) {
        drawRepeated(quad, dst, period);
        return;
    }
    drawOnce(quad, dst);
}

void SdlPainter::drawOnce(const ArtQuad& quad, const SDL_Rect& dst) {
    if (quad.blend == BlendMode::Additive)
        drawAdditive(quad, dst);
    else
        drawPlaced(quad, toSdl(quad.color), dst);
}

void SdlPainter::drawRepeated(const ArtQuad& quad, const SDL_Rect& dst, int period) {
    // Every copy is the same picture at the same size, so it is rasterised once; the copies
    // abut in whole pixels, and the clip cuts the last one at the edge.
    ArtQuad copy = quad;
    copy.repeatWidth = 0.0f;
    copy.size.x = quad.repeatWidth;
    if (preparing_) {
        drawOnce(copy, {dst.x, dst.y, period, dst.h});
        return;
    }
    const SDL_Rect screen{0, 0, view_.width, view_.height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&dst, &screen, &visible)) return;
    SDL_RenderSetClipRect(renderer_, &visible);
    const int first = quad.flipX ? (dst.x + dst.w - (visible.x + visible.w)) / period
                                 : (visible.x - dst.x) / period;
    const int last = quad.flipX ? (dst.x + dst.w - visible.x - 1) / period
                                : (visible.x + visible.w - 1 - dst.x) / period;
    for (int k = first; k <= last; ++k) {
        const int x = quad.flipX ? dst.x + dst.w - (k + 1) * period : dst.x + k * period;
        drawOnce(copy, {x, dst.y, period, dst.h});
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::drawAdditive(const ArtQuad& quad, const SDL_Rect& dst) {
    const float strength = std::min(quad.color.a, maxAdditiveStrength);
    if (!(strength > 0.0f)) return;
    const SDL_Color light = toSdl({quad.color.r, quad.color.g, quad.color.b, 1.0f});
    if (art_.software() && isUpright(quad.rotation)) {
        // On the software renderer a tinted additive copy is slow; a light that keeps its colour
        // is drawn from a picture with the colour and strength already in it.
        if (const SdlArtCache::Picture* baked =
                art_.additive(quad.art, dst.w, dst.h, quad.flipX, quad.flipY, light,
                              int(std::lround(strength * 255.0f)))) {
            if (!preparing_) {
                copySpans(*baked, dst, true);
                return;
            }
            // The plain picture too: in a zoom, sizes not baked are drawn tinted, stretched.
        }
    }
    // Additive blending scales by alpha, which stops at 1: a stronger light is drawn again.
    const int passes = int(std::ceil(strength));
    SDL_Color pass = light;
    pass.a = channel(strength / float(passes));
    for (int i = 0; i < passes; ++i) drawPlaced(quad, pass, dst);
}

void SdlPainter::drawPlaced(const ArtQuad& quad, SDL_Color color, const SDL_Rect& dst) {
    const int w = dst.w, h = dst.h;
    bool oversized = w > SdlArtCache::maxSide || h > SdlArtCache::maxSide;
    // A size not settled would be drawn stretched, as in a zoom, unless its tiles are ready
    // (the scene was prepared): then they are drawn as they are.
    if (oversized && isUpright(quad.rotation) &&
        (!approximate_ || art_.sizeSettled(quad.art, w, h) || tilesMade(quad, dst))) {
        drawTiles(quad, color, dst);
        return;
    }
    const SdlArtCache::Picture* picture =
        art_.texture(quad.art, w, h, quad.flipX, quad.flipY, approximate_);
    if (!picture || preparing_) return;
    if (isUpright(quad.rotation)) {
        copyVisiblePart(*picture, dst, color, quad.blend);
        return;
    }
    // SDL's angle turns clockwise as seen on the screen, ours counter-clockwise. On the software
    // renderer its rotating copy is several times faster than textured triangles.
    tint(picture->texture, color, quad.blend);
    SDL_RenderCopyEx(renderer_, picture->texture, nullptr, &dst, -double(quad.rotation), nullptr,
                     SDL_FLIP_NONE);
}

template <class Each>
void SdlPainter::forEachTile(const SDL_Rect& dst, Each each) {
    const SDL_Rect screen{0, 0, view_.width, view_.height};
    SDL_Rect visible = dst;
    if (!preparing_ && !SDL_IntersectRect(&dst, &screen, &visible)) return;
    // A fixed grid over the picture, so a tile keeps its cache key while the view moves; only
    // the tiles that reach the screen are made.
    constexpr int side = SdlArtCache::maxSide / 2;
    const int firstColumn = (visible.x - dst.x) / side;
    const int lastColumn = (visible.x + visible.w - 1 - dst.x) / side;
    const int firstRow = (visible.y - dst.y) / side;
    const int lastRow = (visible.y + visible.h - 1 - dst.y) / side;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!each(SDL_Rect{column * side, row * side, std::min(side, dst.w - column * side),
                               std::min(side, dst.h - row * side)}))
                return;
}

void SdlPainter::drawTiles(const ArtQuad& quad, SDL_Color color, const SDL_Rect& dst) {
    forEachTile(dst, [&](const SDL_Rect& part) {
        const SdlArtCache::Picture* picture =
            art_.tile(quad.art, dst.w, dst.h, part, quad.flipX, quad.flipY);
        if (picture && !preparing_)
            copyExact(*picture, {dst.x + part.x, dst.y + part.y, part.w, part.h}, color,
                      quad.blend);
        return true;
    });
}

bool SdlPainter::tilesMade(const ArtQuad& quad, const SDL_Rect& dst) {
    bool made = true;
    forEachTile(dst, [&](const SDL_Rect& part) {
        made = art_.hasTile(quad.art, dst.w, dst.h, part, quad.flipX, quad.flipY);
        return made;
    });
    return made;
}

void SdlPainter::copyExact(const SdlArtCache::Picture& picture, const SDL_Rect& dst,
                           SDL_Color color, BlendMode blend) {
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255 &&
                       blend == BlendMode::Alpha;
    if (!plain || !art_.software()) {
        tint(picture.texture, color, blend);
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &dst);
        return;
    }
    copySpans(picture, dst, false);
}

void SdlPainter::copySpans(const SdlArtCache::Picture& picture, const SDL_Rect& dst,
                           bool additive) {
    // Untinted art on the software renderer: copy the solid parts straight, blend only where the
    // art is partly see-through (add, for a light), and skip what is empty or off the screen.
    const SDL_Rect screen{0, 0, view_.width, view_.height};
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    for (const ArtCoverage::Span& span : picture.coverage.spans()) {
        const SDL_Rect to{dst.x + span.x, dst.y + span.y, span.width, span.height};
        SDL_Rect visible;
        if (!SDL_IntersectRect(&to, &screen, &visible)) continue;
        const SDL_Rect from{visible.x - dst.x, visible.y - dst.y, visible.w, visible.h};
        SDL_SetTextureBlendMode(picture.texture, additive ? SDL_BLENDMODE_ADD
                                                 : span.kind == ArtCoverage::Kind::Opaque
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, picture.texture, &from, &visible);
    }
}

void SdlPainter::copyVisiblePart(const SdlArtCache::Picture& picture, const SDL_Rect& dst,
                                 SDL_Color color, BlendMode blend) {
    if (picture.width == dst.w && picture.height == dst.h) {
        copyExact(picture, dst, color, blend);
        return;
    }
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255 &&
                       blend == BlendMode::Alpha;
    if (!plain || !art_.software()) {
        tint(picture.texture, color, blend);
        stretchPart(picture.texture, {0, 0, picture.width, picture.height}, dst);
        return;
    }
    // Untinted art stretched on the software renderer (a zoom's stand-in): as copySpans does,
    // span by span, so solid parts are stretched without blending and empty ones skipped. Each
    // span's edges are the picture's edges scaled, so neighbours meet without a gap.
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    const double kx = double(dst.w) / picture.width, ky = double(dst.h) / picture.height;
    auto x = [&](int px) { return dst.x + int(std::lround(px * kx)); };
    auto y = [&](int py) { return dst.y + int(std::lround(py * ky)); };
    for (const ArtCoverage::Span& span : picture.coverage.spans()) {
        const SDL_Rect to{x(span.x), y(span.y), x(span.x + span.width) - x(span.x),
                          y(span.y + span.height) - y(span.y)};
        if (to.w < 1 || to.h < 1) continue;
        SDL_SetTextureBlendMode(picture.texture, span.kind == ArtCoverage::Kind::Opaque
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
        stretchPart(picture.texture, {span.x, span.y, span.width, span.height}, to);
    }
}

void SdlPainter::stretchPart(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to) {
    // The software renderer scales through a scratch image of the whole source, so hand it only
    // the part that lands on the screen.
    const SDL_Rect screen{0, 0, view_.width, view_.height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&to, &screen, &visible)) return;
    const double sx = double(from.w) / to.w, sy = double(from.h) / to.h;
    int x0 = int(std::floor((visible.x - to.x) * sx));
    int y0 = int(std::floor((visible.y - to.y) * sy));
    int x1 = std::min(from.w, int(std::ceil((visible.x + visible.w - to.x) * sx)));
    int y1 = std::min(from.h, int(std::ceil((visible.y + visible.h - to.y) * sy)));
    SDL_Rect src{from.x + x0, from.y + y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    // The whole source pixels taken may reach a little past the visible part; map them back.
    SDL_Rect at{to.x + int(std::lround(x0 / sx)), to.y + int(std::lround(y0 / sy)),
                int(std::lround(src.w / sx)), int(std::lround(src.h / sy))};
    SDL_RenderCopy(renderer_, texture, &src, &at);
}

void SdlPainter::drawLine(Vec2 from, Vec2 to, float width, Color color) {
    SDL_Texture* white = art_.white();
    if (!white || preparing_) return;
    Vec2 a = view_.worldToPixel(from), b = view_.worldToPixel(to);
    a.y = float(view_.height) - a.y;
    b.y = float(view_.height) - b.y;
    Vec2 along = b - a;
    float length = along.length();
    if (length < 1e-3f) return;
    float half = std::max(0.5f * width * view_.pixelsPerMetre(), 0.5f);
    Vec2 side = Vec2(-along.y, along.x) * (half / length);
    const SDL_FPoint corners[4] = {{a.x + side.x, a.y + side.y},
                                   {b.x + side.x, b.y + side.y},
                                   {b.x - side.x, b.y - side.y},
                                   {a.x - side.x, a.y - side.y}};
    static constexpr SDL_FPoint uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    tint(white, {255, 255, 255, 255}, BlendMode::Alpha);
    drawQuad(white, corners, uv, toSdl(color));
}

void SdlPainter::drawArtRect(std::string_view art, const PixelRect& rect, Color color) {
    int x = int(std::lround(rect.x));
    int w = int(std::lround(rect.x + rect.w)) - x;
    int bottom = int(std::lround(rect.y));
    int h = int(std::lround(rect.y + rect.h)) - bottom;
    if (w < 1 || h < 1) return;
    SDL_Rect dst{x, view_.height - bottom - h, w, h};
    SDL_Color c = toSdl(color);
    if (art.empty()) {
        if (!preparing_) fillRect(dst, c);
        return;
    }
    const SdlArtCache::Picture* picture = art_.texture(art, w, h, false, false, approximate_);
    if (picture && !preparing_) copyVisiblePart(*picture, dst, c, BlendMode::Alpha);
}

void SdlPainter::fillRect(const SDL_Rect& dst, SDL_Color c) {
    if (c.a == 0) return;
    SDL_Texture* square = c.a < 255 && art_.software() ? art_.fill(c.r, c.g, c.b) : nullptr;
    if (!square) {
        SDL_SetRenderDrawBlendMode(renderer_, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &dst);
        return;
    }
    // A see-through fill on the software renderer (a dimmed screen behind a menu): squares of
    // the colour copied under an alpha mod, which SDL blends two pixels at a time.
    const SDL_Rect screen{0, 0, view_.width, view_.height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&dst, &screen, &visible)) return;
    SDL_SetTextureAlphaMod(square, c.a);
    constexpr int side = SdlArtCache::fillSide;
    for (int y = visible.y; y < visible.y + visible.h; y += side)
        for (int x = visible.x; x < visible.x + visible.w; x += side) {
            const SDL_Rect to{x, y, std::min(side, visible.x + visible.w - x),
                              std::min(side, visible.y + visible.h - y)};
            const SDL_Rect from{0, 0, to.w, to.h};
            SDL_RenderCopy(renderer_, square, &from, &to);
        }
}

void SdlPainter::drawText(const TextBlock& text) {
    int w = 0, h = 0;
    SDL_Texture* texture = text_.texture(text.font, text.text, text.pixelSize, text.align, w, h);
    if (!texture || preparing_) return;
    const PixelRect& box = text.box;
    float left = box.x + 0.5f * (box.w - float(w));
    float bottom = box.y + 0.5f * (box.h - float(h));
    switch (text.align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            left = box.x;
            break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            left = box.x + box.w - float(w);
            break;
        default:
            break;
    }
    switch (text.align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            bottom = box.y + box.h - float(h);
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            bottom = box.y;
            break;
        default:
            break;
    }
    tint(texture, toSdl(text.color), BlendMode::Alpha);
    SDL_Rect dst{int(std::lround(left)), view_.height - int(std::lround(bottom)) - h, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

bool SdlPainter::measureText(const TextBlock& text, int& width, int& height) {
    return text_.measure(text.font, text.text, text.pixelSize, width, height);
}

}  // namespace platform
