#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/sdl/Sdl.h"
#include "platform/render/RasterWork.h"
#include "render/sdl/ArtCoverage.h"

namespace platform {

class Log;

// The SVG art of Assets/Art/, rasterised by SDL_image at exactly the pixel size it is drawn at
// and kept as textures per (art, width, height, flips). The SVG text is read once per art; a
// texture not drawn for a while is dropped at the end of a frame.
//
// On the screen in a regular frame a size never seen before may be drawn for a frame by
// stretching a texture of the same art and nearly the same shape (in a zoom, the same piece a
// frame ago), and is rasterised only once it is asked for again in the next frame: a camera zoom
// then costs no rasterising per frame, and a still picture is sharp from its second frame on.
// Art of a shape not made yet is rasterised at once, and so are off-screen renders.
//
// A frame in which many pieces settle at once (the end of a zoom) rasterises only about
// `rasterPixelsPerFrame` pixels of them; the others stay stretched a few frames more, so the
// work is spread instead of stalling one frame. Art seen for the first time is always made, and
// so are the tiles of art too large for one texture (they count against the share all the same).
class SdlArtCache {
public:
    static constexpr int maxSide = 4096;  // larger art is drawn in tiles (see tile())

    // A part of a picture, in fractions of its whole width and height.
    struct Region {
        double x, y, width, height;
    };

    // A texture made from art, with where it is see-through when the renderer draws in software.
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        ArtCoverage coverage;  // empty on a renderer that blends in hardware
        std::int64_t lastUsed = 0;
        bool kept = false;  // prepared for the scene: not dropped when unused
    };

    static constexpr std::int64_t defaultRasterPixelsPerFrame = 1'000'000;  // about 15 ms

    explicit SdlArtCache(Log& log, std::int64_t rasterPixelsPerFrame = defaultRasterPixelsPerFrame)
        : log_(log),
          rasterPixelsPerFrame_(rasterPixelsPerFrame),
          rasterBudget_(rasterPixelsPerFrame) {}
    ~SdlArtCache();
    SdlArtCache(const SdlArtCache&) = delete;
    SdlArtCache& operator=(const SdlArtCache&) = delete;

    void attach(SDL_Renderer* renderer);
    // True when the renderer draws in software, where copying by coverage pays.
    bool software() const { return software_; }
    // The folder art names are looked up in; a different folder drops everything.
    void setFolder(const std::filesystem::path& folder);
    // Where every picture made from now on is counted; null counts nothing.
    void countInto(RasterWork* work) { work_ = work; }
    // While a scene is prepared ahead of its frames: lights are baked at their first asking,
    // nothing counts against a frame's share of rasterising, and what is asked for is kept
    // until releasePrepared(), drawn or not (a menu shown only at the goal).
    void setPreparing(bool preparing) { preparing_ = preparing; }
    // Lets what was prepared be dropped like the rest once it goes unused.
    void releasePrepared();

    // A texture of the art at `width` × `height` (sides up to maxSide), mirrored as asked; null
    // when the art is missing or broken (logged once per art). With `approximate` it may be the
    // art's last texture at another size (see above). Valid until the end of the frame.
    const Picture* texture(std::string_view art, int width, int height, bool flipX, bool flipY,
                           bool approximate);
    // One tile of art drawn at fullWidth × fullHeight, too large for one texture: `part` is the
    // tile's rectangle in the (mirrored, if asked) picture's pixels, rasterised at its own size
    // so big art stays sharp. Tiles are kept and dropped like other textures.
    const Picture* tile(std::string_view art, int fullWidth, int fullHeight, const SDL_Rect& part,
                        bool flipX, bool flipY);
    // True when that tile is made already (prepared, or drawn lately); makes nothing.
    bool hasTile(std::string_view art, int fullWidth, int fullHeight, const SDL_Rect& part,
                 bool flipX, bool flipY);
    // The art at `width` × `height` as a light adds it: every pixel's colour already multiplied
    // by `tint` and by its own alpha times `strength` (255 is 1; up to 4 × 255), with the alpha
    // channel solid wherever anything is added, so that it is drawn with a plain additive copy.
    // Made only once the same light was asked for in the previous frame too, so a light whose
    // colour changes every frame is never baked; null until then (draw it tinted instead).
    const Picture* additive(std::string_view art, int width, int height, bool flipX, bool flipY,
                            SDL_Color tint, int strength);
    // True when the art was asked for at this size in the previous frame too; a zoom, which
    // asks for a new size every frame, is then drawn stretched instead of in fresh tiles.
    bool sizeSettled(std::string_view art, int width, int height);
    // A small white texture for plain shapes.
    SDL_Texture* white();
    // A square of one solid colour, `fillSide` pixels wide, without an alpha channel: the
    // software renderer blends such a texture under an alpha mod several times faster than it
    // blends a filled rectangle.
    static constexpr int fillSide = 256;
    SDL_Texture* fill(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    void endFrame();
    // Drops every texture (the renderer they belong to is going away).
    void clear();
    std::size_t textureCount() const {
        return textures_.size() + tiles_.size() + fills_.size() + additives_.size();
    }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Art {
        std::string name;
        std::string svg;
        bool broken = false;
        int askedWidth = 0, askedHeight = 0;
        std::int64_t askedFirstFrame = -2, askedLastFrame = -2;
    };
    struct TileKey {
        std::size_t art;
        int fullWidth, fullHeight, x, y, width, height;
        bool flipX, flipY;
        bool operator==(const TileKey&) const = default;
    };
    struct AdditiveKey {
        std::uint64_t picture;
        std::uint32_t tint;
        int strength;
        bool operator==(const AdditiveKey&) const = default;
    };
    struct AdditiveKeyHash {
        std::size_t operator()(const AdditiveKey& k) const {
            return std::hash<std::uint64_t>{}(k.picture ^ (std::uint64_t(k.tint) << 7) ^
                                              (std::uint64_t(k.strength) << 41));
        }
    };
    // How a light's picture is baked (see additive()).
    struct Bake {
        SDL_Color tint;
        int strength;
    };
    struct TileKeyHash {
        std::size_t operator()(const TileKey& k) const {
            std::size_t h = k.art;
            for (int v : {k.fullWidth, k.fullHeight, k.x, k.y, k.width, k.height,
                          int(k.flipX) * 2 + int(k.flipY)})
                h = h * 1000003u ^ std::size_t(unsigned(v));
            return h;
        }
    };

    // How far the shape of a stand-in may be from the size asked for: |ln(aspect ratio)|, 10 %.
    static constexpr double maxStandInMismatch = 0.0953;

    Art* find(std::string_view name);
    TileKey tileKey(const Art& art, int fullWidth, int fullHeight, const SDL_Rect& part, bool flipX,
                    bool flipY) const;
    // A texture of the same art and mirroring whose shape is closest to the key's, if close.
    Picture* standIn(std::uint64_t key);
    bool rasterise(Art& art, int width, int height, bool flipX, bool flipY, Picture& made,
                   const Region* region = nullptr, const Bake* bake = nullptr);

    Log& log_;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index_;
    std::vector<Art> arts_;
    std::unordered_map<std::uint64_t, Picture> textures_;
    std::unordered_map<TileKey, Picture, TileKeyHash> tiles_;
    std::unordered_map<std::uint64_t, std::int64_t> misses_;  // key → frame it was last asked for
    std::unordered_map<std::uint32_t, Picture> fills_;        // by colour, 0xRRGGBB
    std::unordered_map<AdditiveKey, Picture, AdditiveKeyHash> additives_;
    std::unordered_map<AdditiveKey, std::int64_t, AdditiveKeyHash> additiveAsks_;  // → frame
    SDL_Texture* white_ = nullptr;
    RasterWork* work_ = nullptr;
    bool preparing_ = false;
    std::int64_t frame_ = 0;
    std::int64_t rasterPixelsPerFrame_;
    std::int64_t rasterBudget_;  // what is left of this frame's share
};

}  // namespace platform
