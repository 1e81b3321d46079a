/*
 * Cuts a picture into bands of cells and judges each cell by its alpha. Neighbouring cells of one
 * kind join into a run, runs that are not clear become spans, and a band with the same runs as the
 * one above only makes those spans taller. Bands have to be visited from top to bottom, since
 * merging looks at the previous band alone.
 */
#include "render/sdl/ArtCoverage.h"

#include <algorithm>

namespace platform {

namespace {

enum class CellKind : std::uint8_t { Clear, Opaque, Mixed };

CellKind judge(const std::uint32_t* argb, int pitch, int x, int y, int width, int height) {
    bool anyClear = false, anyOpaque = false;
    for (int row = y; row < y + height; ++row) {
        // The pitch counts pixels here, not bytes.
        const std::uint32_t* p = argb + std::size_t(row) * std::size_t(pitch) + x;
        for (int i = 0; i < width; ++i) {
            std::uint32_t alpha = p[i] >> 24;
            if (alpha == 0)
                anyClear = true;
            else if (alpha == 255)
                anyOpaque = true;
            else
                return CellKind::Mixed;
            // One clear and one solid pixel already settle the cell as mixed, so the rest need not
            // be read.
            if (anyClear && anyOpaque) return CellKind::Mixed;
        }
    }
    return anyOpaque ? CellKind::Opaque : CellKind::Clear;
}

}  // namespace

ArtCoverage ArtCoverage::measure(const std::uint32_t* argb, int width, int height, int pitch) {
    ArtCoverage coverage;
    if (!argb || width < 1 || height < 1) return coverage;
    std::vector<Span>& spans = coverage.spans_;
    std::vector<Span> band, previousBand;
    std::size_t previousStart = 0;  // where the spans of the previous band begin in `spans`
    for (int y = 0; y < height; y += cell) {
        // The last band and the last cell of a band may be smaller: 40 pixels are split into 16,
        // 16 and 8.
        const int bandHeight = std::min(cell, height - y);
        band.clear();
        CellKind runKind = CellKind::Clear;
        int runStart = 0;
        auto closeRun = [&](int end) {
            // Clear runs are left out, and so is the empty run closed at column 0 when a band
            // starts with something solid or mixed.
            if (runKind != CellKind::Clear && end > runStart)
                band.push_back({runStart, y, end - runStart, bandHeight,
                                runKind == CellKind::Opaque ? Kind::Opaque : Kind::Mixed});
        };
        for (int x = 0; x < width; x += cell) {
            CellKind kind = judge(argb, pitch, x, y, std::min(cell, width - x), bandHeight);
            if (kind != runKind) {
                closeRun(x);
                runKind = kind;
                runStart = x;
            }
        }
        closeRun(width);

        // A band drawn like the one above it lengthens that band's spans instead.
        bool sameColumns =
            !previousBand.empty() && band.size() == previousBand.size() &&
            std::equal(band.begin(), band.end(), previousBand.begin(),
                       [](const Span& a, const Span& b) {
                           return a.x == b.x && a.width == b.width && a.kind == b.kind;
                       });
        // previousStart stays where it is, so a third matching band lengthens the same spans:
        // three full bands alike end as spans 48 high. An empty band never matches, which keeps
        // spans below a gap apart from those above it.
        if (sameColumns) {
            for (std::size_t i = previousStart; i < spans.size(); ++i)
                spans[i].height += bandHeight;
        } else {
            previousStart = spans.size();
            spans.insert(spans.end(), band.begin(), band.end());
        }
        previousBand = band;
        // One mixed span is still correct for any picture, only slower to draw. The test runs
        // after each band, so the list outgrows the limit by no more than one band.
        if (spans.size() > std::size_t(maxSpans)) {
            spans.assign(1, Span{0, 0, width, height, Kind::Mixed});
            return coverage;
        }
    }
    return coverage;
}

}  // namespace platform
