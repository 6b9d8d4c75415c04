#include "StrandRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Parallel.h"

namespace hairview {

namespace {

// The darkest a strand at the back of the groom gets, as a share of its colour: depth
// shading lets the volume of a groom read, its near side bright and its far side dark.
constexpr float kDeepestShade = 0.25f;
// The light a strand along the light's direction still gets.
constexpr float kAmbient = 0.45f;

struct Projected {
    float x, y, depth, radius;  // radius in pixels, at least half a pixel
};

// Point i where the view puts it; false when it cannot be drawn.
bool project(const StrandSet& strands, const ViewCamera& camera, std::uint64_t i, Projected& p) {
    float scale = 0;
    bool visible = camera.project(&strands.points[3 * i], p.x, p.y, p.depth, scale);
    const float width = strands.width[i] * scale;
    // A width that is not a number draws as the thinnest line.
    p.radius = std::isfinite(width) ? std::clamp(width * 0.5f, 0.5f, 4096.0f) : 0.5f;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e7f || std::fabs(p.y) > 1e7f) visible = false;
    return visible;
}

// The diffuse term of a hair lit from above, left and in front of the view: the sine of
// the angle between the strand and the light, which is 1 square to it.
float hairLight(float tx, float ty, float tz, const ViewCamera& camera) {
    const float length = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (!(length > 0) || !std::isfinite(length)) return 1.0f;
    float light[3];
    camera.towardLight(light);
    const float cosine = (tx * light[0] + ty * light[1] + tz * light[2]) / length;
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    return kAmbient + (1.0f - kAmbient) * sine;
}

// What a run holds besides its segments: the first segment of a strand alone draws the
// round cap at its start, the last the one at its end, and a smooth strand is drawn as
// the catmull-rom curve through its points, which needs to know where the strand ends.
constexpr std::uint32_t kStartsStrand = 0x80000000u;
constexpr std::uint32_t kEndsStrand = 0x40000000u;
constexpr std::uint32_t kSmooth = 0x20000000u;

// Far runs are drawn first: the sort key puts larger depths before smaller ones.
std::uint32_t farFirstKey(float depth) {
    std::uint32_t bits;
    std::memcpy(&bits, &depth, 4);
    // Floats ordered as unsigned integers, then reversed.
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~bits;
}

// Consecutive segments of one strand, drawn together at their middle depth: short enough
// that a strand running from the back of a groom to its front still lies at the right
// depth along its length.
constexpr std::uint32_t kRunSegments = 6;

struct Run {
    std::uint32_t first;     // the first point of the first segment
    std::uint32_t segments;  // at least one
    std::uint32_t flags;     // kStartsStrand, kEndsStrand: the run holds the strand's end; kSmooth
    float depth;
    float top, bottom;  // the rows it reaches, its width and bulge included
    float left, right;  // the columns it reaches, likewise
};

// The picture is drawn in tiles, each with every run that reaches it in depth order, so
// that a thread works on a piece of the image that stays in its core's cache while the
// runs pass over it: 256 x 128 pixels of three floats is 384 KB. Drawing a band of whole
// rows at a time instead spends much of its time waiting for pixels from memory; smaller
// tiles would draw a run again for too many of them.
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 128;

// The pixels a tile covers: rows [firstRow, endRow), columns [firstColumn, endColumn).
struct Clip {
    int firstRow, endRow, firstColumn, endColumn;
};

// A smooth segment is drawn in straight pieces about this many pixels long, at most
// kMostPieces of them.
constexpr float kPieceLength = 5.0f;
constexpr int kMostPieces = 16;

// The four points a segment's curve depends on: the one before it, its two ends and the
// one after it, an end of the strand standing in for a missing neighbour (the doubled end
// points the exporter writes).
struct Neighbours {
    const Projected *before, *a, *b, *after;
};

// The neighbours of the segment from a to the point after it.
Neighbours neighboursOf(const Projected* a, bool startsStrand, bool endsStrand) {
    const Projected* b = a + 1;
    return {startsStrand ? a : a - 1, a, b, endsStrand ? b : b + 1};
}

// How far a smooth segment may bulge out of the box of its two ends, with room to spare;
// a strand of one segment is a straight line.
template <typename Point>
float bulge(const Point& before, const Point& a, const Point& b, const Point& after, bool wholeStrand) {
    if (wholeStrand) return 0;
    return 0.25f * (std::fabs(b.x - before.x) + std::fabs(b.y - before.y) + std::fabs(after.x - a.x) +
                    std::fabs(after.y - a.y));
}

float bulge(const Neighbours& n) { return bulge(*n.before, *n.a, *n.b, *n.after, n.before == n.a && n.after == n.b); }

// A point as drawn: where it lies in the picture, its radius in pixels, its opacity and
// its colour lit and shaded.
struct DrawnPoint {
    float x, y, radius, opacity;
    float color[3];
};

struct Drawing {
    Image& image;

    using End = DrawnPoint;

    // The segment from before[1] to before[2], its curve bent by before[0] and before[3].
    void segment(const DrawnPoint* before, bool startsStrand, bool endsStrand, bool smooth, const Clip& clip) const {
        const DrawnPoint &a = before[1], &b = before[2], &after = before[3];
        const float reach = std::max(a.radius, b.radius) + 1.0f +
                            (smooth ? bulge(*before, a, b, after, startsStrand && endsStrand) : 0.0f);
        if (std::max(a.y, b.y) + reach < clip.firstRow || std::min(a.y, b.y) - reach > clip.endRow ||
            std::max(a.x, b.x) + reach < clip.firstColumn || std::min(a.x, b.x) - reach > clip.endColumn)
            return;
        const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        const int pieces = smooth ? std::clamp(static_cast<int>(length / kPieceLength), 1, kMostPieces) : 1;
        if (pieces == 1) {
            piece(a, b, startsStrand, endsStrand, clip);
            return;
        }
        End from = a;
        for (int k = 1; k <= pieces; ++k) {
            const float t = float(k) / pieces;
            End to;
            // Catmull-rom: 0.5 (2 P1 + (P2 - P0) t + (2 P0 - 5 P1 + 4 P2 - P3) t^2 + (3 P1 - P0 - 3 P2 + P3) t^3)
            auto along = [&](float p0, float p1, float p2, float p3) {
                return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                               (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
            };
            to.x = k == pieces ? b.x : along(before->x, a.x, b.x, after.x);
            to.y = k == pieces ? b.y : along(before->y, a.y, b.y, after.y);
            to.radius = a.radius + t * (b.radius - a.radius);
            to.opacity = a.opacity + t * (b.opacity - a.opacity);
            for (int c = 0; c < 3; ++c) to.color[c] = a.color[c] + t * (b.color[c] - a.color[c]);
            piece(from, to, startsStrand && k == 1, endsStrand && k == pieces, clip);
            from = to;
        }
    }

    // A straight piece as a line, its coverage falling off over the last pixel of its
    // radius, with round ends where the strand ends. Pieces of one strand meet square
    // and do not overlap: two layers of a translucent strand would show as beads at
    // every point.
    void piece(const End& a, const End& b, bool startCap, bool endCap, const Clip& clip) const {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        if (length2 == 0 && !startCap && !endCap) return;
        // Pixels are visited only where their centres lie within the outer radius: the
        // row's span across the line's body and its round ends, worked out per row, so
        // that a thin slanted piece costs what it covers and not its bounding box.
        const float outer = std::max(a.radius, b.radius) + 0.5f;
        const float outer2 = outer * outer;
        const int top = std::max(clip.firstRow, static_cast<int>(std::floor(std::min(a.y, b.y) - outer)));
        const int bottom = std::min(clip.endRow - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + outer)));
        const float inverse = length2 > 0 ? 1.0f / length2 : 0.0f;
        const float length = std::sqrt(length2);
        const bool slanted = std::fabs(dy) > 1e-6f * length;  // not along a row
        const bool across = std::fabs(dx) > 1e-6f * length;   // not along a column
        // What does not change along a row or a column is worked out once for the piece:
        // most pieces cover only a few pixels on each of a few rows, so the work per row
        // costs as much as the work per pixel.
        const float xPerRow = slanted ? dx / dy : 0.0f;  // the line's centre
        const float halfBody = slanted ? outer * length / std::fabs(dy) : 0.0f;
        const float cutPerRow = across ? dy / dx : 0.0f;     // the square cut through a
        const float cutSpan = across ? length2 / dx : 0.0f;  // from a's cut to b's
        const float uPerColumn = dx * inverse, uPerRow = dy * inverse;
        const float radiusStep = b.radius - a.radius, opacityStep = b.opacity - a.opacity;
        const float colorStep[3] = {b.color[0] - a.color[0], b.color[1] - a.color[1], b.color[2] - a.color[2]};
        for (int row = top; row <= bottom; ++row) {
            const float cy = row + 0.5f;
            const float ry = cy - a.y;
            float from = std::numeric_limits<float>::max(), to = std::numeric_limits<float>::lowest();
            auto disc = [&](float x, float y) {
                const float h = outer2 - (cy - y) * (cy - y);
                if (h > 0) {
                    const float half = std::sqrt(h);
                    from = std::min(from, x - half), to = std::max(to, x + half);
                }
            };
            if (endCap) disc(b.x, b.y);
            if (startCap) disc(a.x, a.y);
            const float uOfRow = ry * uPerRow;
            if (length2 > 0) {
                // The band around the line, cut by the lines square to it through its ends.
                float bodyFrom = std::numeric_limits<float>::lowest(), bodyTo = std::numeric_limits<float>::max();
                if (slanted) {
                    const float center = a.x + ry * xPerRow;
                    bodyFrom = center - halfBody, bodyTo = center + halfBody;
                } else if (std::fabs(ry) >= outer) {
                    bodyFrom = bodyTo = std::numeric_limits<float>::quiet_NaN();
                }
                if (across) {
                    const float start = a.x - ry * cutPerRow, end = start + cutSpan;
                    bodyFrom = std::max(bodyFrom, std::min(start, end)),
                    bodyTo = std::min(bodyTo, std::max(start, end));
                } else if (uOfRow < 0 || uOfRow > 1) {
                    bodyFrom = bodyTo = std::numeric_limits<float>::quiet_NaN();
                }
                if (bodyFrom <= bodyTo) from = std::min(from, bodyFrom), to = std::max(to, bodyTo);
            }
            if (!(from <= to)) continue;
            // Clamped to the tile before they become whole numbers: a nearly level line
            // spans far more than an int holds.
            const int left = static_cast<int>(std::ceil(std::max(from, float(clip.firstColumn)) - 0.5f));
            const int right = static_cast<int>(std::floor(std::min(to, float(clip.endColumn)) - 0.5f));
            float* pixel = image.pixel(0, row) + 3 * std::ptrdiff_t(left);
            for (int column = left; column <= right; ++column, pixel += 3) {
                const float cx = column + 0.5f;
                float u = (cx - a.x) * uPerColumn + uOfRow;
                // Half open, so that a pixel on the line square to a joint is drawn once.
                if ((u < 0 && !startCap) || (u >= 1 && !endCap)) continue;
                u = std::clamp(u, 0.0f, 1.0f);
                const float ex = cx - (a.x + u * dx), ey = ry - u * dy;
                const float distance2 = ex * ex + ey * ey;
                const float reach = a.radius + u * radiusStep + 0.5f;
                if (distance2 >= reach * reach) continue;
                const float coverage = reach - std::sqrt(distance2);
                const float alpha = std::min(coverage, 1.0f) * (a.opacity + u * opacityStep);
                for (int c = 0; c < 3; ++c) {
                    const float value = a.color[c] + u * colorStep[c];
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

    // Strands cut into runs of a few segments, drawn far to near by their middle depth.
    // A run is read from memory in one sweep; sorting single segments instead would read
    // the groom in random order, and waiting on memory would take most of the time.
    // Strands are projected and cut into runs in slices on all threads, each slice's
    // projections kept only while its runs are found.
    struct Slice {
        std::vector<Run> runs;
        float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    };
    const std::size_t strandCount = strands.strandCount();
    const std::size_t sliceSize = 4096;
    std::vector<Slice> slices((strandCount + sliceSize - 1) / sliceSize);
    forEachTask(threads, slices.size(), [&](std::size_t index) {
        Slice& slice = slices[index];
        const std::size_t firstStrand = index * sliceSize;
        const std::size_t endStrand = std::min(strandCount, firstStrand + sliceSize);
        const std::uint64_t base = strands.firstPoint[firstStrand];
        const std::uint64_t size = strands.firstPoint[endStrand] - base;
        std::vector<Projected> points(size);
        std::vector<char> visible(size);
        for (std::uint64_t k = 0; k < size; ++k) {
            visible[k] = project(strands, camera, base + k, points[k]);
            if (visible[k])
                slice.nearest = std::min(slice.nearest, points[k].depth),
                slice.farthest = std::max(slice.farthest, points[k].depth);
        }
        for (std::size_t s = firstStrand; s < endStrand; ++s) {
            // Points counted from the slice's first.
            const std::uint64_t first = strands.firstPoint[s] - base, end = strands.firstPoint[s + 1] - base;
            const std::uint32_t smooth = strands.smooth[s] ? kSmooth : 0;
            for (std::uint64_t i = first; i + 1 < end;) {
                if (!visible[i] || !visible[i + 1]) {
                    ++i;
                    continue;
                }
                Run run{static_cast<std::uint32_t>(base + i), 0, smooth, 0, 0, 0, 0, 0};
                float reach = 0;
                run.top = run.left = std::numeric_limits<float>::max();
                run.bottom = run.right = std::numeric_limits<float>::lowest();
                for (; i + 1 < end && run.segments < kRunSegments && visible[i] && visible[i + 1];
                     ++i, ++run.segments) {
                    const Neighbours n = neighboursOf(&points[i], i == first, i + 2 == end);
                    reach = std::max(reach, std::max(n.a->radius, n.b->radius) + 1.0f + (smooth ? bulge(n) : 0.0f));
                    run.top = std::min(run.top, std::min(n.a->y, n.b->y));
                    run.bottom = std::max(run.bottom, std::max(n.a->y, n.b->y));
                    run.left = std::min(run.left, std::min(n.a->x, n.b->x));
                    run.right = std::max(run.right, std::max(n.a->x, n.b->x));
                    run.depth += n.a->depth + n.b->depth;
                }
                run.flags |= (run.first == base + first ? kStartsStrand : 0) | (i + 1 == end ? kEndsStrand : 0);
                run.depth /= 2.0f * run.segments;
                run.top -= reach, run.bottom += reach, run.left -= reach, run.right += reach;
                slice.runs.push_back(run);
            }
        }
    });
    float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    std::size_t runCount = 0;
    for (const Slice& slice : slices) {
        nearest = std::min(nearest, slice.nearest), farthest = std::max(farthest, slice.farthest);
        runCount += slice.runs.size();
    }
    if (!(nearest <= farthest)) return;
    std::vector<Run> runs;
    runs.reserve(runCount);
    for (Slice& slice : slices) {
        runs.insert(runs.end(), slice.runs.begin(), slice.runs.end());
        slice.runs = std::vector<Run>();
    }
    if (runs.empty()) return;
    std::vector<std::uint64_t> order(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) order[r] = std::uint64_t(farFirstKey(runs[r].depth)) << 32 | r;
    std::sort(order.begin(), order.end());

    // The runs copied out far to near, each with its points lit and shaded and the
    // neighbours its curve needs, an end of the strand doubled for a missing one. A tile
    // then reads them in one sweep from the far end to the near: reading the groom's
    // points in the order of depth instead waits on memory for most of a run's drawing.
    // The runs' own points hold the start of their copy from here on.
    const float depthRange = std::max(farthest - nearest, 1e-20f);
    std::vector<Run> sorted(runs.size());
    std::vector<std::size_t> copyStart(runs.size() + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        sorted[k] = runs[std::uint32_t(order[k])];
        copyStart[k + 1] = copyStart[k] + sorted[k].segments + 3;
    }
    runs = std::vector<Run>();
    order = std::vector<std::uint64_t>();
    std::vector<DrawnPoint> drawn(copyStart.back());
    const std::size_t runSlice = 4096;
    forEachTask(threads, (sorted.size() + runSlice - 1) / runSlice, [&](std::size_t slice) {
        const std::size_t endRun = std::min(sorted.size(), (slice + 1) * runSlice);
        for (std::size_t k = slice * runSlice; k < endRun; ++k) {
            Run& run = sorted[k];
            const std::uint32_t first = run.first;
            const std::uint32_t last = first + run.segments;
            DrawnPoint* to = &drawn[copyStart[k]];
            const std::uint32_t from = run.flags & kStartsStrand ? first : first - 1;
            const std::uint32_t end = run.flags & kEndsStrand ? last : last + 1;
            for (std::uint32_t i = from; i <= end; ++i, ++to) {
                // Projected again: keeping the projections of the whole groom for this
                // would take as much memory again as the copy.
                Projected p;
                project(strands, camera, i, p);
                // Lit as a hair is: brightest where the strand lies square to the light,
                // so that the flow of the strands shows. The neighbours outside the run
                // give only the bend of its curve, and their colour is not drawn.
                float light = 1.0f;
                if (i >= first && i <= last) {
                    const float* before = &strands.points[3 * std::size_t(i > from ? i - 1 : i)];
                    const float* after = &strands.points[3 * std::size_t(i < end ? i + 1 : i)];
                    light = hairLight(after[0] - before[0], after[1] - before[1], after[2] - before[2], camera);
                }
                const float shade = light * (1.0f - (1.0f - kDeepestShade) * (p.depth - nearest) / depthRange);
                const float* color = &strands.color[3 * std::size_t(i)];
                *to = {p.x,
                       p.y,
                       p.radius,
                       std::clamp(strands.opacity[i], 0.0f, 1.0f),
                       {color[0] * shade, color[1] * shade, color[2] * shade}};
                // The doubled end stands in for the neighbour a strand's end lacks.
                if ((i == first && from == first) || (i == last && end == last)) to[1] = to[0], ++to;
            }
            run.first = static_cast<std::uint32_t>(copyStart[k]);
        }
    });
    runs = std::move(sorted);

    // Each tile draws, in order, the runs that reach it, so every pixel sees its segments
    // in the same order on any number of threads.
    const int across = (image.width + kTileWidth - 1) / kTileWidth;
    const int down = (image.height + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = std::size_t(across) * down;
    struct TileSpan {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    auto tilesOf = [&](const Run& run, TileSpan& span) {
        if (!(run.bottom >= 0 && run.top < image.height && run.right >= 0 && run.left < image.width)) return false;
        span.firstRow = static_cast<int>(std::max(run.top, 0.0f)) / kTileHeight;
        span.lastRow = static_cast<int>(std::min(run.bottom, float(image.height - 1))) / kTileHeight;
        span.firstColumn = static_cast<int>(std::max(run.left, 0.0f)) / kTileWidth;
        span.lastColumn = static_cast<int>(std::min(run.right, float(image.width - 1))) / kTileWidth;
        return true;
    };
    std::vector<std::size_t> tileStart(tiles + 1, 0);
    for (const Run& run : runs) {
        TileSpan span;
        if (tilesOf(run, span))
            for (int row = span.firstRow; row <= span.lastRow; ++row)
                for (int column = span.firstColumn; column <= span.lastColumn; ++column)
                    ++tileStart[std::size_t(row) * across + column + 1];
    }
    for (std::size_t tile = 0; tile < tiles; ++tile) tileStart[tile + 1] += tileStart[tile];
    std::vector<std::uint32_t> inTiles(tileStart[tiles]);
    {
        std::vector<std::size_t> fill(tileStart.begin(), tileStart.end() - 1);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            TileSpan span;
            if (tilesOf(runs[r], span))
                for (int row = span.firstRow; row <= span.lastRow; ++row)
                    for (int column = span.firstColumn; column <= span.lastColumn; ++column)
                        inTiles[fill[std::size_t(row) * across + column]++] = std::uint32_t(r);
        }
    }

    // The busiest tiles first, so that the threads do not end waiting on one that was
    // started last: a groom leaves most of the picture's edge empty.
    std::vector<std::uint32_t> busiestFirst(tiles);
    for (std::size_t tile = 0; tile < tiles; ++tile) busiestFirst[tile] = std::uint32_t(tile);
    std::stable_sort(busiestFirst.begin(), busiestFirst.end(), [&](std::uint32_t a, std::uint32_t b) {
        return tileStart[a + 1] - tileStart[a] > tileStart[b + 1] - tileStart[b];
    });

    const Drawing drawing{image};
    forEachTask(threads, tiles, [&](std::size_t next) {
        const std::size_t tile = busiestFirst[next];
        const int row = int(tile / across), column = int(tile % across);
        const Clip clip{row * kTileHeight, std::min(image.height, (row + 1) * kTileHeight), column * kTileWidth,
                        std::min(image.width, (column + 1) * kTileWidth)};
        for (std::size_t k = tileStart[tile]; k < tileStart[tile + 1]; ++k) {
            const Run& run = runs[inTiles[k]];
            const DrawnPoint* before = &drawn[run.first];
            for (std::uint32_t j = 0; j < run.segments; ++j)
                drawing.segment(before + j, j == 0 && (run.flags & kStartsStrand),
                                j + 1 == run.segments && (run.flags & kEndsStrand), (run.flags & kSmooth) != 0, clip);
        }
    });
}

}  // namespace hairview
