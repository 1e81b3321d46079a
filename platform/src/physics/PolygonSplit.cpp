/*
 * Splits a simple outline into convex pieces. It drops near-duplicate points, refuses outlines
 * that fold back, cross or enclose no area, and turns the rest counterclockwise. Ears are then
 * clipped off as triangles, neighbours are merged while the union stays convex and within the
 * corner limit, and straight corners are removed. Until the last step pieces are lists of indices
 * into the cleaned points, so shared edges can be matched exactly.
 */
#include "platform/physics/PolygonSplit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Twice the signed area of the triangle, positive when c lies left of the line from a to b: (0,
// 0), (1, 0), (0, 1) gives 1.
float orient(Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, c - a);
}

struct Geometry {
    // A reference, so the points must outlive this object, and it sees them reversed once
    // splitPolygon() does that.
    const std::vector<Vec2>& p;
    float eps;  // for orientations (area units)
    float tol;  // for lengths

    bool onSegment(Vec2 a, Vec2 b, Vec2 q) const {
        return std::abs(orient(a, b, q)) <= eps && q.x >= std::min(a.x, b.x) - tol &&
               q.x <= std::max(a.x, b.x) + tol && q.y >= std::min(a.y, b.y) - tol &&
               q.y <= std::max(a.y, b.y) + tol;
    }
    // Proper crossings and touchings alike: any shared point.
    bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
        float d1 = orient(c, d, a), d2 = orient(c, d, b);
        float d3 = orient(a, b, c), d4 = orient(a, b, d);
        // A proper crossing has the ends of each segment clearly on opposite sides of the other;
        // touching and overlapping are left to the tests below.
        if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
            ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
            return true;
        return onSegment(c, d, a) || onSegment(c, d, b) || onSegment(a, b, c) || onSegment(a, b, d);
    }
    // Needs a, b, c in counterclockwise order. Points on the border count as inside.
    bool insideOrOn(int a, int b, int c, int q) const {
        return orient(p[a], p[b], p[q]) >= -eps && orient(p[b], p[c], p[q]) >= -eps &&
               orient(p[c], p[a], p[q]) >= -eps;
    }
    bool convex(const std::vector<int>& poly, int maxVertices) const {
        int corners = 0;
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; ++i) {
            float o = orient(p[poly[(i + n - 1) % n]], p[poly[i]], p[poly[(i + 1) % n]]);
            if (o < -eps) return false;
            // Straight vertices do not count towards the limit, because they are removed from the
            // finished piece.
            if (o > eps) ++corners;
        }
        return corners <= maxVertices;
    }
};

// Joins two pieces across a shared edge when the union is convex and small enough.
bool tryMerge(const Geometry& g, const std::vector<int>& a, const std::vector<int>& b,
              int maxVertices, std::vector<int>& merged) {
    const std::size_t na = a.size(), nb = b.size();
    for (std::size_t k = 0; k < na; ++k) {
        int u = a[k], v = a[(k + 1) % na];
        for (std::size_t l = 0; l < nb; ++l) {
            // Both pieces run counterclockwise, so a shared edge appears as u to v in one and v to
            // u in the other.
            if (b[l] != v || b[(l + 1) % nb] != u) continue;
            merged.clear();
            // Walks a from v round to u, then adds b without the shared edge's ends: {0, 1, 2} and
            // {0, 2, 3} give {0, 1, 2, 3}.
            for (std::size_t i = 0; i < na; ++i) merged.push_back(a[(k + 1 + i) % na]);
            for (std::size_t i = 2; i < nb; ++i) merged.push_back(b[(l + i) % nb]);
            std::vector<int> sorted = merged;
            std::sort(sorted.begin(), sorted.end());
            // A repeated index means the pieces also meet away from this edge, and the union would
            // touch itself.
            if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
            return g.convex(merged, maxVertices);
        }
    }
    return false;
}

}  // namespace

bool splitPolygon(const std::vector<Vec2>& outline, int maxVertices,
                  std::vector<std::vector<Vec2>>& pieces, std::string& error) {
    pieces.clear();
    if (outline.empty()) {
        error = "needs at least 3 points";
        return false;
    }
    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 q : outline) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Tolerances follow the longer side of the bounding box, lengths with it and areas with its
    // square: for 100 units they are about 0.001 and 0.01.
    const float scale = std::max(hi.x - lo.x, hi.y - lo.y);
    const float tol = 1e-5f * scale;

    // Drops points too close to the one before, and end points that repeat the first. Numbers in
    // later errors count this cleaned list.
    std::vector<Vec2> p;
    for (Vec2 q : outline)
        if (p.empty() || Vec2::distance(p.back(), q) > tol) p.push_back(q);
    while (p.size() > 1 && Vec2::distance(p.front(), p.back()) <= tol) p.pop_back();
    if (p.size() < 3) {
        error = "needs at least 3 points";
        return false;
    }
    Geometry g{p, 1e-6f * scale * scale, tol};

    // The shoelace sum is twice the signed area, positive for counterclockwise: a unit square
    // gives 2.
    float area2 = 0;
    for (std::size_t i = 0; i < p.size(); ++i) area2 += cross(p[i], p[(i + 1) % p.size()]);
    const bool flat = std::abs(area2) <= 2 * g.eps;

    // A flat outline folds back on itself everywhere; "no area" says it better.
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n && !flat; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (std::abs(orient(a, b, c)) <= g.eps && Vec2::dot(b - a, c - b) < 0) {
            error = "its outline folds back on itself at point " + std::to_string((i + 1) % n);
            return false;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        // Starts two further on, because neighbouring edges share a point and would be reported as
        // touching.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (g.segmentsMeet(a, b, p[j], p[(j + 1) % n])) {
                error = "its edges cross or touch (edge " + std::to_string(i) + " and edge " +
                        std::to_string(j) + ")";
                return false;
            }
        }
    }
    // Comes after the crossing test, so a figure of eight whose halves cancel out is reported as
    // crossing.
    if (flat) {
        error = "its points enclose no area";
        return false;
    }
    // Ear clipping and merging take a positive orientation to mean a convex corner, which holds
    // only counterclockwise.
    if (area2 < 0) std::reverse(p.begin(), p.end());

    std::vector<int> remaining(n);
    std::iota(remaining.begin(), remaining.end(), 0);
    std::vector<std::vector<int>> parts;
    while (remaining.size() > 3) {
        const std::size_t m = remaining.size();
        bool clipped = false;
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            int a = remaining[(k + m - 1) % m], b = remaining[k], c = remaining[(k + 1) % m];
            float o = orient(p[a], p[b], p[c]);
            if (std::abs(o) <= g.eps) {
                // A straight vertex adds nothing; drop it.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
                break;
            }
            // A reflex corner cannot be an ear.
            if (o < 0) continue;
            bool ear = true;
            // Another remaining vertex in or on the triangle means that cutting it off could cut
            // through the outline.
            for (int q : remaining)
                if (q != a && q != b && q != c && g.insideOrOn(a, b, c, q)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            parts.push_back({a, b, c});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        // A full round without removing a vertex would repeat forever, so it ends as a failure.
        if (!clipped) {
            error = "could not be split into convex pieces";
            return false;
        }
    }
    // The last three may lie on a line; then they add no piece.
    if (orient(p[remaining[0]], p[remaining[1]], p[remaining[2]]) > g.eps)
        parts.push_back(remaining);

    std::vector<int> merged;
    // The search restarts after a merge because the lists have changed. It ends, as each merge
    // leaves one part fewer.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < parts.size() && !again; ++i)
            for (std::size_t j = i + 1; j < parts.size() && !again; ++j)
                if (tryMerge(g, parts[i], parts[j], maxVertices, merged)) {
                    parts[i] = merged;
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
    }

    for (const std::vector<int>& part : parts) {
        std::vector<Vec2> piece;
        const std::size_t m = part.size();
        // Merging can leave corners that are straight in the union; only real turns are copied
        // out.
        for (std::size_t i = 0; i < m; ++i)
            if (orient(p[part[(i + m - 1) % m]], p[part[i]], p[part[(i + 1) % m]]) > g.eps)
                piece.push_back(p[part[i]]);
        if (piece.size() >= 3) pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) {
        error = "its points enclose no area";
        return false;
    }
    return true;
}

}  // namespace platform
