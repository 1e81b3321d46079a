/*
 * Turns SVG text into SDL textures at the size asked for and keeps them in maps keyed by art,
 * size, mirroring and, for lights, tint and strength. A request looks up the art, then the map; on
 * a miss the SVG's root element is rewritten, rasterised, mirrored, baked if it is a light, and
 * uploaded. The request methods share a frame counter and a pixel budget, which decide whether a
 * size has been asked for in two frames running, when a texture is stale and how much may still be
 * made. So attach() has to come before a request can succeed, and endFrame() has to follow each
 * frame.
 */
#include "render/sdl/SdlArtCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetFiles.h"
#include "render/sdl/SdlLibraries.h"

namespace platform {

namespace {

// Compared with the frames since the last use, but only at a sweep, so an unused texture goes 181
// to 240 frames after its last use.
constexpr std::int64_t unusedFramesBeforeDrop = 180;
constexpr std::int64_t sweepEveryFrames = 60;

// Packs art from bit 34, width in bits 21 to 33, height in bits 8 to 20 and the flips in bits 1
// and 0. Each side has 13 bits because maxSide itself, 4096, does not fit in 12; a longer side
// would spill into its neighbour and make two pictures share a key. standIn() unpacks the same
// layout, so both must change together.
std::uint64_t makeKey(std::size_t art, int width, int height, bool flipX, bool flipY) {
    return (std::uint64_t(art) << 34) | (std::uint64_t(width) << 21) |
           (std::uint64_t(height) << 8) | (std::uint64_t(flipX) << 1) | std::uint64_t(flipY);
}

// The SVG with its root element sized to exactly width × height and its picture stretched to
// fill it, so SDL_image rasterises at that size whatever the art's own aspect. With a region
// (fractions of the whole picture) only that part of the picture fills the size: one tile of art
// too large for a single texture.
std::string sizedSvg(std::string_view svg, int width, int height,
                     const SdlArtCache::Region* region = nullptr) {
    std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::string(svg);
    std::size_t pos = open + 4;
    std::string attributes;
    std::string oldWidth, oldHeight, oldViewBox;
    bool hasViewBox = false;
    while (pos < svg.size()) {
        while (pos < svg.size() && std::isspace(static_cast<unsigned char>(svg[pos]))) ++pos;
        // Stopping on the closing character without consuming it matters: the rest of the document
        // is later copied from here, so "/>" or ">" still ends the rewritten tag.
        if (pos >= svg.size() || svg[pos] == '>' || svg[pos] == '/') break;
        std::size_t nameStart = pos;
        while (pos < svg.size() && svg[pos] != '=' && svg[pos] != '>' &&
               !std::isspace(static_cast<unsigned char>(svg[pos])))
            ++pos;
        std::string_view name = svg.substr(nameStart, pos - nameStart);
        while (pos < svg.size() && std::isspace(static_cast<unsigned char>(svg[pos]))) ++pos;
        std::string_view value;
        std::size_t attrEnd = pos;
        if (pos < svg.size() && svg[pos] == '=') {
            ++pos;
            while (pos < svg.size() && std::isspace(static_cast<unsigned char>(svg[pos]))) ++pos;
            if (pos < svg.size() && (svg[pos] == '"' || svg[pos] == '\'')) {
                char quote = svg[pos];
                // Searching for the same quote that opened the value lets the other kind appear
                // inside it. If it never closes, the text goes back unchanged.
                std::size_t close = svg.find(quote, pos + 1);
                if (close == std::string_view::npos) return std::string(svg);
                value = svg.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            }
            attrEnd = pos;
        }
        // These four attributes are held back from the copy because the new tag writes its own; an
        // attribute given twice is malformed XML.
        if (name == "width") {
            oldWidth = value;
        } else if (name == "height") {
            oldHeight = value;
        } else if (name == "viewBox") {
            hasViewBox = true;
            oldViewBox = value;
        } else if (name != "preserveAspectRatio") {
            attributes += ' ';
            attributes += svg.substr(nameStart, attrEnd - nameStart);
        }
    }
    std::string out(svg.substr(0, open));
    out += "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    // Without a viewBox the old size serves as one, since the drawing's coordinates still refer to
    // it. A tag with width 200 and height 100 gives 0 0 200 100; strtod stops at a unit such as
    // px, and a missing side gives 0.
    double box[4] = {0.0, 0.0, std::strtod(oldWidth.c_str(), nullptr),
                     std::strtod(oldHeight.c_str(), nullptr)};
    if (hasViewBox) {
        std::string numbers(oldViewBox);
        // SVG allows commas as well as spaces between the four numbers, while the stream skips
        // only whitespace.
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        // The classic locale keeps the point as decimal separator whatever the program's global
        // locale; the same goes for writing the box below.
        in.imbue(std::locale::classic());
        for (double& v : box) in >> v;
    }
    // Cuts the box down to the region. With box 0 0 200 100 and a region at x 0.5, y 0, width
    // 0.25, height 1, the result is 100 0 50 100. The offsets must be computed first, while the
    // box still has its full size.
    if (region && box[2] > 0.0 && box[3] > 0.0) {
        box[0] += region->x * box[2];
        box[1] += region->y * box[3];
        box[2] *= region->width;
        box[3] *= region->height;
    }
    if (hasViewBox || (box[2] > 0.0 && box[3] > 0.0)) {
        std::ostringstream viewBox;
        viewBox.imbue(std::locale::classic());
        viewBox.precision(9);
        viewBox << " viewBox=\"" << box[0] << ' ' << box[1] << ' ' << box[2] << ' ' << box[3]
                << '"';
        out += viewBox.str();
    }
    out += attributes;
    out += svg.substr(pos);
    return out;
}

// A light's pixels as a plain additive copy adds them: colour × tint × alpha × strength, and
// solid wherever that adds anything (the coverage then skips the rest).
void bakeAdditive(SDL_Surface* surface, SDL_Color tint, int strength) {
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    const std::uint32_t tints[3] = {tint.r, tint.g, tint.b};
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            // The product of colour, tint and weight can reach about 16.9 thousand million, past
            // 32 bits, so the sum below is done in 64.
            const std::uint32_t weight = (p >> 24) * std::uint32_t(strength);  // up to 255 × 1020
            std::uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                // For colour 200, tint 255, alpha 128 and strength 255 the product is 1664640000;
                // adding half the divisor and dividing gives 100. Strengths above 255 can pass
                // 255, hence the cap.
                const std::uint64_t v = std::uint64_t((p >> shift) & 0xffu) * tints[c] * weight;
                out |= std::uint32_t(std::min<std::uint64_t>(255, (v + 8290687) / 16581375))
                       << shift;  // ÷ 255³, rounded
            }
            row[x] = out ? (out | 0xff000000u) : 0u;
        }
    }
}

// Flips the 32-bit pixels in place. Rows are found through the pitch, which may exceed the width
// in bytes, so the horizontal flip reverses just the pixels and leaves the padding where it is.
void mirror(SDL_Surface* surface, bool flipX, bool flipY) {
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    if (flipX) {
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * surface->pitch);
            std::reverse(row, row + surface->w);
        }
    }
    if (flipY) {
        std::vector<std::uint8_t> line(std::size_t(surface->pitch));
        // Swaps rows from the outside in through one spare line; the middle row of an odd height
        // stays put.
        for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* a = base + std::size_t(top) * surface->pitch;
            std::uint8_t* b = base + std::size_t(bottom) * surface->pitch;
            std::memcpy(line.data(), a, line.size());
            std::memcpy(a, b, line.size());
            std::memcpy(b, line.data(), line.size());
        }
    }
}

}  // namespace

SdlArtCache::~SdlArtCache() {
    clear();
}

// Textures already held are not touched here, and they belong to the renderer that made them, so
// clear() has to run before another one is attached. With a null renderer the requests return
// null.
void SdlArtCache::attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlArtCache::setFolder(const std::filesystem::path& folder) {
    if (folder == folder_) return;
    // The keys hold indices into arts_, so the textures must go together with the arts; otherwise
    // a new art given an old index would be served the old picture.
    clear();
    index_.clear();
    arts_.clear();
    folder_ = folder;
}

// Destroys the textures while their renderer still exists, as SDL needs. The SVG texts stay
// loaded, so later requests can rebuild pictures without reading files. Pointers handed out
// earlier are dead afterwards.
void SdlArtCache::clear() {
    auto dropAll = [](auto& pictures) {
        for (auto& [key, picture] : pictures) SDL_DestroyTexture(picture.texture);
        pictures.clear();
    };
    dropAll(textures_);
    dropAll(tiles_);
    dropAll(fills_);
    dropAll(additives_);
    additiveAsks_.clear();
    misses_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
}

// Never returns null: art that can't be read is stored as broken, so the file is tried and the
// error logged once. The pointer holds only until the next find(), because adding an art may move
// the vector; the index in arts_ stays the same and is what the keys use.
SdlArtCache::Art* SdlArtCache::find(std::string_view name) {
    if (auto it = index_.find(name); it != index_.end()) return &arts_[it->second];
    Art art;
    art.name = std::string(name);
    const std::filesystem::path file = folder_ / (art.name + ".svg");
    if (std::string error; !readTextFile(file, art.svg, error)) {
        art.broken = true;
        log_.error("art " + inQuotes(art.name) + " not found: " + file.string() + ": " + error);
    }
    arts_.push_back(std::move(art));
    index_.emplace(arts_.back().name, arts_.size() - 1);
    return &arts_.back();
}

// Makes one texture and fills in `made`, but leaves storing it to the caller. A missing library or
// an SVG that can't be loaded marks the art as broken for good; a failed conversion or upload just
// returns false, so the next request tries again.
bool SdlArtCache::rasterise(Art& art, int width, int height, bool flipX, bool flipY, Picture& made,
                            const Region* region, const Bake* bake) {
    if (const std::string& missing = sdlImage().error; !missing.empty()) {
        art.broken = true;
        log_.error("art " + inQuotes(art.name) + " cannot be drawn: " + missing);
        return false;
    }
    std::string text = sizedSvg(art.svg, width, height, region);
    // The stream reads straight from `text` without copying it, so the string has to outlive the
    // loading.
    SDL_RWops* source = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* loaded = source ? sdlImage().LoadSizedSVG_RW(source, width, height) : nullptr;
    if (source) SDL_RWclose(source);
    if (!loaded) {
        art.broken = true;
        log_.error("art " + inQuotes(art.name) + " cannot be drawn: " + SDL_GetError());
        return false;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!pixels) return false;
    mirror(pixels, flipX, flipY);
    if (bake) bakeAdditive(pixels, bake->tint, bake->strength);
    made.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    made.width = pixels->w;
    made.height = pixels->h;
    // Measured after mirroring and baking so that the coverage matches the uploaded pixels. The
    // pitch is in bytes and is divided by 4 to count pixels.
    if (made.texture && software_)
        made.coverage = ArtCoverage::measure(static_cast<const std::uint32_t*>(pixels->pixels),
                                             pixels->w, pixels->h, pixels->pitch / 4);
    SDL_FreeSurface(pixels);
    if (!made.texture) return false;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    made.lastUsed = frame_;
    made.kept = preparing_;
    if (work_)
        work_->add(region ? RasterWork::Kind::Tile
                   : bake ? RasterWork::Kind::Light
                          : RasterWork::Kind::Art,
                   art.name, made.width, made.height);
    return true;
}

SdlArtCache::Picture* SdlArtCache::standIn(std::uint64_t key) {
    // Keys hold art, width, height and mirroring in fixed bit ranges (see makeKey).
    constexpr std::uint64_t sameArtAndMirroring = ~std::uint64_t(0) << 34 | 3u;
    auto width = [](std::uint64_t k) { return double((k >> 21) & 0x1fffu); };
    auto height = [](std::uint64_t k) { return double((k >> 8) & 0x1fffu); };
    const double aspect = width(key) / height(key), area = width(key) * height(key);
    Picture* best = nullptr;
    double bestMismatch = maxStandInMismatch, bestSizeGap = 0.0;
    for (auto& [other, picture] : textures_) {
        if ((other & sameArtAndMirroring) != (key & sameArtAndMirroring)) continue;
        // The logarithm treats too wide and too narrow alike. For 200 × 100, a held 190 × 100
        // differs by 0.051 and may stand in; 180 × 100 differs by 0.105 and may not.
        const double mismatch = std::abs(std::log(width(other) / height(other) / aspect));
        const double sizeGap = std::abs(std::log(width(other) * height(other) / area));
        // The closest shape; of equal shapes, the closest size.
        const bool closer = best ? mismatch < bestMismatch - 1e-9 ||
                                       (mismatch <= bestMismatch + 1e-9 && sizeGap < bestSizeGap)
                                 : mismatch <= bestMismatch;
        if (closer) {
            best = &picture;
            bestMismatch = mismatch;
            bestSizeGap = sizeGap;
        }
    }
    return best;
}

const SdlArtCache::Picture* SdlArtCache::texture(std::string_view name, int width, int height,
                                                 bool flipX, bool flipY, bool approximate) {
    if (!renderer_ || width < 1 || height < 1) return nullptr;
    width = std::min(width, maxSide);
    height = std::min(height, maxSide);
    Art* art = find(name);
    if (art->broken) return nullptr;
    const std::uint64_t key = makeKey(std::size_t(art - arts_.data()), width, height, flipX, flipY);

    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        it->second.kept |= preparing_;
        return &it->second;
    }
    // The stand-in is a texture of the same art with (nearly) the same shape: the same piece a
    // frame ago in a zoom. Another piece of that art at another shape is no stand-in.
    if (Picture* stand = approximate ? standIn(key) : nullptr) {
        auto miss = misses_.find(key);
        bool askedLastFrame = miss != misses_.end() && miss->second == frame_ - 1;
        // Over this frame's share of rasterising, a settled size waits for a later frame.
        if (!askedLastFrame || rasterBudget_ <= 0) {
            if (miss == misses_.end())
                misses_.emplace(key, frame_);
            else
                miss->second = frame_;
            stand->lastUsed = frame_;
            return stand;
        }
    }
    Picture made;
    if (!rasterise(*art, width, height, flipX, flipY, made)) return nullptr;
    // Charged after the work and checked only for being above zero, so one large picture may push
    // the budget below zero; endFrame() sets it afresh.
    if (approximate) rasterBudget_ -= std::int64_t(width) * height;
    misses_.erase(key);
    return &textures_.emplace(key, std::move(made)).first->second;
}

// The art must be an element of arts_, as its index comes from pointer subtraction. The full size
// belongs in the key because the same rectangle shows different art at another zoom.
SdlArtCache::TileKey SdlArtCache::tileKey(const Art& art, int fullWidth, int fullHeight,
                                          const SDL_Rect& part, bool flipX, bool flipY) const {
    return {std::size_t(&art - arts_.data()),
            fullWidth,
            fullHeight,
            part.x,
            part.y,
            part.w,
            part.h,
            flipX,
            flipY};
}

// Leaves lastUsed alone, so asking doesn't prolong a tile's life, though a first asking does load
// the SVG text.
bool SdlArtCache::hasTile(std::string_view name, int fullWidth, int fullHeight,
                          const SDL_Rect& part, bool flipX, bool flipY) {
    const Art* art = find(name);
    return !art->broken &&
           tiles_.contains(tileKey(*art, fullWidth, fullHeight, part, flipX, flipY));
}

const SdlArtCache::Picture* SdlArtCache::tile(std::string_view name, int fullWidth, int fullHeight,
                                              const SDL_Rect& part, bool flipX, bool flipY) {
    if (!renderer_ || part.w < 1 || part.h < 1 || fullWidth < 1 || fullHeight < 1) return nullptr;
    Art* art = find(name);
    if (art->broken) return nullptr;
    const TileKey key = tileKey(*art, fullWidth, fullHeight, part, flipX, flipY);
    if (auto it = tiles_.find(key); it != tiles_.end()) {
        it->second.lastUsed = frame_;
        it->second.kept |= preparing_;
        return &it->second;
    }
    // The part is given in the mirrored picture's pixels; take the matching part of the art.
    double x = flipX ? fullWidth - part.x - part.w : part.x;
    // With a full width of 8000 and flipX, the part at x 0, 1000 wide, comes from x 7000 of the
    // art: a region starting at 0.875, 0.125 wide. rasterise() then mirrors the tile itself.
    double y = flipY ? fullHeight - part.y - part.h : part.y;
    Region region{x / fullWidth, y / fullHeight, double(part.w) / fullWidth,
                  double(part.h) / fullHeight};
    Picture made;
    if (!rasterise(*art, part.w, part.h, flipX, flipY, made, &region)) return nullptr;
    // Tiles are never refused for lack of budget, but what they use up holds back settled sizes
    // and lights later in the frame.
    if (!preparing_) rasterBudget_ -= std::int64_t(part.w) * part.h;
    return &tiles_.emplace(key, std::move(made)).first->second;
}

const SdlArtCache::Picture* SdlArtCache::additive(std::string_view name, int width, int height,
                                                  bool flipX, bool flipY, SDL_Color tint,
                                                  int strength) {
    // Oversized lights are refused, not clamped as in texture(). The tint's alpha is left out of
    // the key below because baking doesn't use it.
    if (!renderer_ || width < 1 || height < 1 || width > maxSide || height > maxSide)
        return nullptr;
    Art* art = find(name);
    if (art->broken) return nullptr;
    const AdditiveKey key{makeKey(std::size_t(art - arts_.data()), width, height, flipX, flipY),
                          std::uint32_t(tint.r) << 16 | std::uint32_t(tint.g) << 8 | tint.b,
                          strength};
    if (auto it = additives_.find(key); it != additives_.end()) {
        it->second.lastUsed = frame_;
        it->second.kept |= preparing_;
        return &it->second;
    }
    if (!preparing_) {
        // try_emplace leaves an existing note as it is, so the old frame can be compared before
        // being overwritten. The note is renewed even when the budget refuses, which lets the
        // light qualify again next frame.
        auto [ask, first] = additiveAsks_.try_emplace(key, frame_);
        const bool askedLastFrame = !first && ask->second == frame_ - 1;
        ask->second = frame_;
        if (!askedLastFrame || rasterBudget_ <= 0) return nullptr;
        rasterBudget_ -= std::int64_t(width) * height;
    }
    Picture made;
    const Bake bake{tint, strength};
    if (!rasterise(*art, width, height, flipX, flipY, made, nullptr, &bake)) return nullptr;
    additiveAsks_.erase(key);
    // Replaces the blend mode set by rasterise(). As alpha is solid wherever there is colour,
    // adding takes the baked colours as they are.
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_ADD);
    return &additives_.emplace(key, std::move(made)).first->second;
}

bool SdlArtCache::sizeSettled(std::string_view name, int width, int height) {
    Art* art = find(name);
    // Asked at 300 × 200 in frame 5 this is false, and true in frame 6; a second call within frame
    // 5 stays false because the first asking must lie in an earlier frame. One size is remembered
    // per art, so another size or a skipped frame starts over.
    bool settled = art->askedWidth == width && art->askedHeight == height &&
                   art->askedLastFrame >= frame_ - 1 && art->askedFirstFrame < frame_;
    if (art->askedWidth != width || art->askedHeight != height ||
        art->askedLastFrame < frame_ - 1) {
        art->askedWidth = width;
        art->askedHeight = height;
        art->askedFirstFrame = frame_;
    }
    art->askedLastFrame = frame_;
    return settled;
}

// Drops nothing itself; the next sweep does, by age. Fills are left out because fill() never marks
// them as kept.
void SdlArtCache::releasePrepared() {
    auto release = [](auto& pictures) {
        for (auto& [key, picture] : pictures) picture.kept = false;
    };
    release(textures_);
    release(tiles_);
    release(additives_);
}

// Made on first use and not swept by endFrame(), so it lives until clear().
SDL_Texture* SdlArtCache::white() {
    if (white_ || !renderer_) return white_;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (!white_) return nullptr;
    const std::uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    SDL_UpdateTexture(white_, nullptr, pixels, 2 * 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    return white_;
}

SDL_Texture* SdlArtCache::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (!renderer_) return nullptr;
    // One number serves as map key and pixel value, since RGB888 in SDL is a 32-bit pixel laid out
    // as 0xRRGGBB.
    const std::uint32_t colour = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    if (auto it = fills_.find(colour); it != fills_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STATIC, fillSide, fillSide);
    if (!made) return nullptr;
    const std::vector<std::uint32_t> pixels(std::size_t(fillSide) * fillSide, colour);
    SDL_UpdateTexture(made, nullptr, pixels.data(), fillSide * 4);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    Picture picture;
    picture.texture = made;
    picture.width = picture.height = fillSide;
    picture.lastUsed = frame_;
    fills_.emplace(colour, std::move(picture));
    return made;
}

// Advances the frame that the requests compare against and refills the budget, so it must run once
// per frame: a second call would make sizes asked for in every frame look unsettled.
void SdlArtCache::endFrame() {
    ++frame_;
    rasterBudget_ = rasterPixelsPerFrame_;
    if (frame_ % sweepEveryFrames != 0) return;
    auto dropUnused = [&](auto& pictures) {
        std::erase_if(pictures, [&](const auto& entry) {
            if (entry.second.kept || frame_ - entry.second.lastUsed <= unusedFramesBeforeDrop)
                return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    };
    dropUnused(textures_);
    dropUnused(tiles_);
    dropUnused(fills_);
    dropUnused(additives_);
    // Only a note from the previous frame can still let something be made, so older ones are
    // useless and would pile up during a zoom.
    std::erase_if(additiveAsks_, [&](const auto& entry) { return frame_ - entry.second > 2; });
    std::erase_if(misses_, [&](const auto& entry) { return frame_ - entry.second > 2; });
}

}  // namespace platform
