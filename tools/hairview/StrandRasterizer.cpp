#include "StrandRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Parallel.h"

namespace hairview {

namespace {

struct Projected {
    float x, y, depth, radius;  // radius in pixels, at least half a pixel
};

// Far segments are drawn first: the sort key puts larger depths before smaller ones.
// The low 32 bits name the segment by its first point; the top one of them marks the
// first segment of a strand, which alone draws the round cap at its start.
constexpr std::uint32_t kStartsStrand = 0x80000000u;

std::uint32_t farFirstKey(float depth) {
    std::uint32_t bits;
    std::memcpy(&bits, &depth, 4);
    // Floats ordered as unsigned integers, then reversed.
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~bits;
}

// The darkest a strand at the back of the groom gets, as a share of its colour.
constexpr float kDeepestShade = 0.35f;

struct Drawing {
    const StrandSet& strands;
    const std::vector<Projected>& points;
    Image& image;
    float nearest, depthRange;

    float shade(float depth) const { return 1.0f - (1.0f - kDeepestShade) * (depth - nearest) / depthRange; }

    void segment(std::uint32_t named, int firstRow, int endRow) const {
        const bool startsStrand = (named & kStartsStrand) != 0;
        const std::uint32_t i = named & ~kStartsStrand;
        const Projected& a = points[i];
        const Projected& b = points[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        // A segment of no length is covered by the cap of the one before it.
        if (length2 == 0 && !startsStrand) return;
        const float reach = std::max(a.radius, b.radius) + 1.0f;
        const float minX = std::min(a.x, b.x) - reach, maxX = std::max(a.x, b.x) + reach;
        const int top = std::max(firstRow, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int bottom = std::min(endRow - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        const float* ca = &strands.color[3 * std::size_t(i)];
        const float* cb = ca + 3;
        const float sa = shade(a.depth), sb = shade(b.depth);
        const float color[2][3] = {{ca[0] * sa, ca[1] * sa, ca[2] * sa}, {cb[0] * sb, cb[1] * sb, cb[2] * sb}};
        const float oa = std::clamp(strands.opacity[i], 0.0f, 1.0f), ob = std::clamp(strands.opacity[i + 1], 0.0f, 1.0f);
        const float inverse = length2 > 0 ? 1.0f / length2 : 0.0f;
        // Along a steep segment each row is crossed over a short span of columns.
        const bool steep = std::fabs(dy) > 1e-3f;
        const float slope = steep ? dx / dy : 0.0f;
        const float halfSpan = steep ? reach * std::sqrt(length2) / std::fabs(dy) : 0.0f;
        for (int row = top; row <= bottom; ++row) {
            const float cy = row + 0.5f;
            float from = minX, to = maxX;
            if (steep) {
                const float center = a.x + (cy - a.y) * slope;
                from = std::max(from, center - halfSpan), to = std::min(to, center + halfSpan);
            }
            const int left = std::max(0, static_cast<int>(std::floor(from)));
            const int right = std::min(image.width - 1, static_cast<int>(std::ceil(to)));
            for (int column = left; column <= right; ++column) {
                const float cx = column + 0.5f;
                float u = ((cx - a.x) * dx + (cy - a.y) * dy) * inverse;
                if (u < 0 && !startsStrand) continue;
                u = std::clamp(u, 0.0f, 1.0f);
                const float ex = cx - (a.x + u * dx), ey = cy - (a.y + u * dy);
                const float coverage = a.radius + u * (b.radius - a.radius) + 0.5f - std::sqrt(ex * ex + ey * ey);
                if (coverage <= 0) continue;
                const float alpha = std::min(coverage, 1.0f) * (oa + u * (ob - oa));
                float* pixel = image.pixel(column, row);
                for (int c = 0; c < 3; ++c) {
                    const float value = color[0][c] + u * (color[1][c] - color[0][c]);
                    pixel[c] += alpha * (value - pixel[c]);
                }
            }
        }
    }
};

}  // namespace

void drawStrands(const StrandSet& strands, const ViewCamera& camera, Image& image, unsigned threads) {
    threads = std::max(1u, threads);
    const std::size_t count = strands.pointCount();
    if (count == 0 || count >= kMaxDrawnPoints || image.width <= 0 || image.height <= 0) return;

    // Every point projected once, in slices on all threads.
    std::vector<Projected> points(count);
    std::vector<char> visible(count);
    const std::size_t sliceSize = 1 << 16;
    const std::size_t slices = (count + sliceSize - 1) / sliceSize;
    forEachTask(threads, slices, [&](std::size_t slice) {
        const std::size_t end = std::min(count, (slice + 1) * sliceSize);
        for (std::size_t i = slice * sliceSize; i < end; ++i) {
            Projected& p = points[i];
            float scale = 0;
            visible[i] = camera.project(&strands.points[3 * i], p.x, p.y, p.depth, scale);
            const float width = strands.width[i] * scale;
            // A width that is not a number draws as the thinnest line.
            p.radius = std::isfinite(width) ? std::clamp(width * 0.5f, 0.5f, 4096.0f) : 0.5f;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e7f || std::fabs(p.y) > 1e7f)
                visible[i] = false;
        }
    });

    // Segments sorted far to near; the same order whatever the threads.
    std::vector<std::uint64_t> keys;
    keys.reserve(count);
    float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    for (std::size_t s = 0; s < strands.strandCount(); ++s) {
        const std::uint64_t first = strands.firstPoint[s], end = strands.firstPoint[s + 1];
        for (std::uint64_t i = first; i + 1 < end; ++i) {
            if (!visible[i] || !visible[i + 1]) continue;
            const float depth = 0.5f * (points[i].depth + points[i + 1].depth);
            nearest = std::min(nearest, points[i].depth), farthest = std::max(farthest, points[i].depth);
            nearest = std::min(nearest, points[i + 1].depth), farthest = std::max(farthest, points[i + 1].depth);
            const std::uint32_t named = static_cast<std::uint32_t>(i) | (i == first ? kStartsStrand : 0);
            keys.push_back(std::uint64_t(farFirstKey(depth)) << 32 | named);
        }
    }
    visible = std::vector<char>();
    if (keys.empty()) return;
    {
        // Sorted in parts on all threads, then the parts merged pairwise.
        const std::size_t parts = std::min<std::size_t>(threads, (keys.size() + 65535) / 65536);
        std::vector<std::size_t> bounds(parts + 1);
        for (std::size_t p = 0; p <= parts; ++p) bounds[p] = keys.size() * p / parts;
        forEachTask(threads, parts, [&](std::size_t p) { std::sort(keys.begin() + bounds[p], keys.begin() + bounds[p + 1]); });
        for (std::size_t width = 1; width < parts; width *= 2)
            for (std::size_t p = 0; p + width < parts; p += 2 * width)
                std::inplace_merge(keys.begin() + bounds[p], keys.begin() + bounds[p + width],
                                   keys.begin() + bounds[std::min(parts, p + 2 * width)]);
    }

    // The picture in bands of rows; each band draws, in order, the segments that reach
    // it, so every pixel sees its segments in the same order on any thread.
    const int bandHeight = std::max(8, image.height / int(threads * 8));
    const int bands = (image.height + bandHeight - 1) / bandHeight;
    auto bandsOf = [&](std::uint64_t key, int& firstBand, int& lastBand) {
        const std::uint32_t i = static_cast<std::uint32_t>(key) & ~kStartsStrand;
        const Projected& a = points[i];
        const Projected& b = points[i + 1];
        const float reach = std::max(a.radius, b.radius) + 1.0f;
        const float top = std::min(a.y, b.y) - reach, bottom = std::max(a.y, b.y) + reach;
        if (bottom < 0 || top >= image.height) return false;
        firstBand = std::max(0, static_cast<int>(top) / bandHeight);
        lastBand = std::min(bands - 1, static_cast<int>(bottom) / bandHeight);
        return true;
    };
    std::vector<std::size_t> bandStart(bands + 1, 0);
    for (std::uint64_t key : keys) {
        int first, last;
        if (bandsOf(key, first, last))
            for (int band = first; band <= last; ++band) ++bandStart[band + 1];
    }
    for (int band = 0; band < bands; ++band) bandStart[band + 1] += bandStart[band];
    std::vector<std::uint32_t> inBands(bandStart[bands]);
    {
        std::vector<std::size_t> fill(bandStart.begin(), bandStart.end() - 1);
        for (std::uint64_t key : keys) {
            int first, last;
            if (bandsOf(key, first, last))
                for (int band = first; band <= last; ++band) inBands[fill[band]++] = static_cast<std::uint32_t>(key);
        }
    }
    keys = std::vector<std::uint64_t>();

    const Drawing drawing{strands, points, image, nearest, std::max(farthest - nearest, 1e-20f)};
    forEachTask(threads, std::size_t(bands), [&](std::size_t band) {
        const int firstRow = int(band) * bandHeight;
        const int endRow = std::min(image.height, firstRow + bandHeight);
        for (std::size_t k = bandStart[band]; k < bandStart[band + 1]; ++k) drawing.segment(inBands[k], firstRow, endRow);
    });
}

}  // namespace hairview
