#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Where a rasterised picture is see-through, solid or partly see-through, as a few rectangles.
// SDL's software renderer blends every pixel of a copy in plain C, several times slower than a
// straight copy and slower still where the alpha is partial; a backdrop wider and taller than
// the screen is mostly solid or empty, so drawing it span by span (empty parts skipped, solid
// parts copied without blending) costs a fraction of one blended copy.
class ArtCoverage {
public:
    enum class Kind : std::uint8_t { Opaque, Mixed };
    struct Span {
        int x, y, width, height;
        Kind kind;
        bool operator==(const Span&) const = default;
    };

    static constexpr int cell = 16;       // pixels per side of the squares the picture is judged in
    static constexpr int maxSpans = 512;  // past this, one mixed span covers the whole picture

    // `argb` holds `height` rows of `width` pixels, `pitch` pixels apart, alpha in the top byte.
    static ArtCoverage measure(const std::uint32_t* argb, int width, int height, int pitch);

    // The spans that draw anything, by rows and then columns; together they cover every pixel
    // that is not fully see-through, and no two overlap.
    const std::vector<Span>& spans() const { return spans_; }

private:
    std::vector<Span> spans_;
};

}  // namespace platform
