#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What a renderer had to rasterise: art made from its SVG, tiles of art too large for one
// texture, lights baked with their colour, and text. Copying what is already made is not work
// here; a frame that made nothing is what a steady scene should draw.
struct RasterWork {
    enum class Kind { Art, Tile, Light, Text };
    struct Piece {
        Kind kind = Kind::Art;
        std::string name;           // the art's name, or the text itself
        int width = 0, height = 0;  // pixels
    };

    std::int64_t pixels = 0;  // of all pieces together
    int pieces = 0;
    Piece largest;  // the piece of most pixels; meaningless while pieces is 0

    void add(Kind kind, std::string_view name, int width, int height) {
        const std::int64_t size = std::int64_t(width) * height;
        if (pieces == 0 || size > std::int64_t(largest.width) * largest.height)
            largest = {kind, std::string(name), width, height};
        pixels += size;
        ++pieces;
    }
    void add(const RasterWork& more) {
        if (more.pieces == 0) return;
        const std::int64_t size = std::int64_t(more.largest.width) * more.largest.height;
        if (pieces == 0 || size > std::int64_t(largest.width) * largest.height)
            largest = more.largest;
        pixels += more.pixels;
        pieces += more.pieces;
    }
};

}  // namespace platform
