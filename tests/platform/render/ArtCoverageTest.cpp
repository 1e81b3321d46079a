/*
 * Checks how a picture is split into rectangles to draw, each either fully opaque or mixed, with
 * clear parts left out. Tests paint a small Picture, call measure() and compare the spans with a
 * known answer or pass both to expectSoundCoverage(), which recounts the picture pixel by pixel.
 * Fixed pictures pin down the exact spans and the merging, random ones test the general rule, and
 * a checkerboard tests the fallback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/sdl/ArtCoverage.h"

namespace {

using platform::ArtCoverage;

// Pixels are stored row by row without gaps, with alpha in the top 8 bits. The default fill of 0
// is fully clear.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}
    // The colour is the same for every pixel set, as the checks here look at alpha alone.
    void set(int x, int y, std::uint32_t alpha) { pixels[y * width + x] = alpha << 24 | 0x336699; }
    std::uint32_t alpha(int x, int y) const { return pixels[y * width + x] >> 24; }
    ArtCoverage measure() const {
        return ArtCoverage::measure(pixels.data(), width, height, width);
    }
};

// Every pixel that shows is in exactly one span, and an opaque span holds only solid pixels.
void expectSoundCoverage(const Picture& p, const ArtCoverage& coverage) {
    // Counts how many spans cover each pixel; the loops below then judge the counts against the
    // picture.
    std::vector<int> covered(p.pixels.size(), 0);
    for (const ArtCoverage::Span& s : coverage.spans()) {
        ASSERT_GE(s.x, 0);
        ASSERT_GE(s.y, 0);
        ASSERT_LE(s.x + s.width, p.width);
        ASSERT_LE(s.y + s.height, p.height);
        for (int y = s.y; y < s.y + s.height; ++y)
            for (int x = s.x; x < s.x + s.width; ++x) {
                ++covered[y * p.width + x];
                if (s.kind == ArtCoverage::Kind::Opaque) {
                    ASSERT_EQ(p.alpha(x, y), 255u) << "at " << x << ", " << y;
                }
            }
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // A clear pixel may lie inside a mixed span or in none, but no pixel may be in two,
            // since drawing a see-through pixel twice would change how it looks.
            ASSERT_LE(covered[y * p.width + x], 1) << "drawn twice at " << x << ", " << y;
            if (p.alpha(x, y) != 0) {
                ASSERT_EQ(covered[y * p.width + x], 1) << "left out at " << x << ", " << y;
            }
        }
}

TEST(ArtCoverage, SolidEmptyAndBandedPictures) {
    using Kind = ArtCoverage::Kind;
    Picture clear(40, 40);
    EXPECT_TRUE(clear.measure().spans().empty());

    Picture solid(37, 21, 0xff000000u);  // sides that are not whole cells
    ASSERT_EQ(solid.measure().spans().size(), 1u);
    // The span ends at the picture's edge and is not rounded up to whole cells.
    EXPECT_EQ(solid.measure().spans()[0], (ArtCoverage::Span{0, 0, 37, 21, Kind::Opaque}));

    // A hill: clear sky over a solid body, with one see-through pixel in the top band of cells.
    Picture hill(64, 64);
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 64; ++x) hill.set(x, y, 255);
    hill.set(40, 20, 128);
    ArtCoverage coverage = hill.measure();
    ASSERT_EQ(coverage.spans().size(), 2u);
    // The pixel at (40, 20) lies in the 16-pixel cell that starts at (32, 16), so that one cell is
    // mixed and the rest of the sky gives no span.
    EXPECT_EQ(coverage.spans()[0], (ArtCoverage::Span{32, 16, 16, 16, Kind::Mixed}));
    EXPECT_EQ(coverage.spans()[1], (ArtCoverage::Span{0, 32, 64, 32, Kind::Opaque}))
        << "bands drawn alike merge into one span";
    expectSoundCoverage(hill, coverage);
}

TEST(ArtCoverage, RandomBlockyPicturesAreCoveredExactlyOnce) {
    // A fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        Picture p(1 + int(random() % 90), 1 + int(random() % 90));
        // Blocks of a random size so that cells come out clear, solid and mixed.
        const int block = 1 + int(random() % 24);
        for (int by = 0; by < p.height; by += block)
            for (int bx = 0; bx < p.width; bx += block) {
                // Clear and solid are listed twice to make them more frequent: two in five each,
                // against one in five see-through.
                const std::uint32_t alphas[] = {0, 0, 255, 255, 90};
                std::uint32_t alpha = alphas[random() % 5];
                // Blocks at the right and bottom edges are cut to the picture.
                for (int y = by; y < std::min(p.height, by + block); ++y)
                    for (int x = bx; x < std::min(p.width, bx + block); ++x) p.set(x, y, alpha);
            }
        SCOPED_TRACE(::testing::Message() << p.width << "x" << p.height << " blocks " << block);
        // A failed ASSERT leaves the helper but not this loop, so later rounds still run; the
        // trace above tells which picture failed.
        expectSoundCoverage(p, p.measure());
    }
}

// Solid and clear cells alternate like a chessboard, so no two solid cells share a side and
// nothing can merge. With 16-pixel cells that would be 64 × 32 / 2 = 1024 separate spans, and one
// mixed span over the whole picture is expected in their place.
TEST(ArtCoverage, NoisyPictureFallsBackToOneMixedSpan) {
    Picture noise(1024, 512);
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x)
            noise.set(x, y, ((x / ArtCoverage::cell + y / ArtCoverage::cell) % 2) ? 255 : 0);
    ArtCoverage coverage = noise.measure();
    ASSERT_EQ(coverage.spans().size(), 1u);
    EXPECT_EQ(coverage.spans()[0], (ArtCoverage::Span{0, 0, 1024, 512, ArtCoverage::Kind::Mixed}));
}

}  // namespace
