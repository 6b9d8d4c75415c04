#include "StrandRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "Parallel.h"
#include "SortedKeys.h"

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

// Point i where the view puts it, and the pixels a world unit spans there, but for its
// radius; false when it cannot be drawn.
bool place(const StrandSet& strands, const ViewCamera& camera, std::uint64_t i, Projected& p, float& scale) {
    bool visible = camera.project(strands.points[i].position, p.x, p.y, p.depth, scale);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e7f || std::fabs(p.y) > 1e7f) visible = false;
    return visible;
}

// The radius in pixels of a strand `width` world units wide where a unit spans `scale`.
float radiusOf(float width, float scale) {
    const float pixels = width * scale;
    // A width that is not a number draws as the thinnest line.
    return std::isfinite(pixels) ? std::clamp(pixels * 0.5f, 0.5f, 4096.0f) : 0.5f;
}

// Point i where the view puts it; false when it cannot be drawn.
bool project(const StrandSet& strands, const ViewCamera& camera, std::uint64_t i, Projected& p) {
    float scale = 0;
    const bool visible = place(strands, camera, i, p, scale);
    p.radius = radiusOf(strands.points[i].width, scale);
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

// Near runs are drawn first: the sort key puts smaller depths before larger ones.
std::uint32_t nearFirstKey(float depth) {
    std::uint32_t bits;
    std::memcpy(&bits, &depth, 4);
    // Floats ordered as unsigned integers.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// Consecutive segments of one strand, drawn together at their middle depth: short enough
// that a strand running from the back of a groom to its front still lies at the right
// depth along its length.
constexpr std::uint32_t kRunSegments = 6;

// Until it is drawn a run is one 64-bit sort key and nothing else: a groom of tens of
// millions of points has millions of runs, and keeping their bounds or their projected
// points for all of them at once would take more memory than the groom itself. From the
// top: the depth, near first, to 29 bits (a millionth of the depth, finer than any shade
// shows); the run's first point (29 bits: kMaxDrawnPoints); its segments less one (3
// bits); and three flags: the first segment of a strand alone draws the round cap at its
// start, the last the one at its end, and a smooth strand is drawn as the catmull-rom
// curve through its points, which needs to know where the strand ends. Runs of equal
// depth are drawn in the order of their points, which the key keeps too.
constexpr std::uint64_t kStartsStrand = 4, kEndsStrand = 2, kSmooth = 1;
static_assert(kMaxDrawnPoints <= std::uint64_t(1) << 29 && kRunSegments <= 8, "a run's key holds its point and size");

std::uint64_t runKey(float depth, std::uint64_t first, std::uint32_t segments, std::uint64_t flags) {
    return std::uint64_t(nearFirstKey(depth) >> 3) << 35 | first << 6 | std::uint64_t(segments - 1) << 3 | flags;
}
std::uint32_t firstPointOf(std::uint64_t key) { return std::uint32_t(key >> 6) & ((1u << 29) - 1); }
std::uint32_t segmentsOf(std::uint64_t key) { return std::uint32_t(key >> 3 & 7) + 1; }

// The points a run's copy is made from: its own, [first, last], and the neighbours its
// curve bends toward, [from, end], where an end of the strand is doubled for the
// neighbour it lacks.
struct RunPoints {
    explicit RunPoints(std::uint64_t key)
        : first(firstPointOf(key)),
          last(first + segmentsOf(key)),
          from(key & kStartsStrand ? first : first - 1),
          end(key & kEndsStrand ? last : last + 1) {}
    bool doubled(std::uint32_t i) const { return (i == first && from == first) || (i == last && end == last); }

    const std::uint32_t first, last, from, end;
};

// Runs in depth order lie anywhere in the groom, and a run that waits on memory for its
// points costs many times what its work does: their cache lines are asked for this many
// runs ahead, to arrive while the runs before are copied.
constexpr std::size_t kRunsAhead = 24;
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kTileRunsAhead = 8;

// Asks for the cache lines of `count` things from `first` on. A compiler treats a
// function of prefetches alone as doing nothing, and may drop a call to it: these are
// forced inline.
template <typename T>
[[gnu::always_inline]] inline void askFor(const T* first, std::size_t count) {
    const char* begin = reinterpret_cast<const char*>(first);
    const char* last = reinterpret_cast<const char*>(first + count) - 1;
    for (const char* line = begin; line < last; line += kCacheLine) __builtin_prefetch(line);
    __builtin_prefetch(last);
}

// The same for a run's points.
[[gnu::always_inline]] inline void askFor(const PointArray<StrandPoint>& points, std::uint64_t key) {
    const RunPoints run(key);
    askFor(points.data() + run.from, run.end + 1 - run.from);
}

// A run as it is drawn: where its copy of drawn points starts, and the rows and columns
// it reaches, its width and bulge included.
struct Run {
    std::uint32_t drawnFirst;  // the neighbour before its first segment
    std::uint32_t segments;
    std::uint32_t flags;
    float top, bottom, left, right;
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

// How far a smooth segment may bulge out of the box of its two ends, with room to spare;
// a strand of one segment is a straight line.
template <typename Point>
float bulge(const Point& before, const Point& a, const Point& b, const Point& after, bool wholeStrand) {
    if (wholeStrand) return 0;
    return 0.25f * (std::fabs(b.x - before.x) + std::fabs(b.y - before.y) + std::fabs(after.x - a.x) +
                    std::fabs(after.y - a.y));
}

// A point as drawn: where it lies in the picture, its radius in pixels, its opacity and
// its colour lit and shaded.
struct DrawnPoint {
    float x, y, radius, opacity;
    float color[3];
};

// What the strands are drawn into, nearest first: for each pixel the colour laid down so
// far and the share of what lies behind that still shows through it. Drawn far to near,
// a groom of a million strands lays thousands of segments over every pixel, each of
// them over the last; drawn near to far, a pixel that nothing more shows through is
// done, and whole blocks of such pixels are passed over without a look at a segment's
// pixels. The picture is the same but for what would show through less than
// kHiddenBelow of a pixel, less than a step of an 8-bit sRGB value.
constexpr float kHiddenBelow = 1.0f / 4096;
constexpr int kBlock = 8;  // pixels a side; tiles are made of whole blocks
static_assert(kTileWidth % kBlock == 0 && kTileHeight % kBlock == 0, "blocks lie in one tile");

class Canvas {
  public:
    Canvas(int width, int height)
        : width(width),
          height(height),
          pixels(std::size_t(width) * height * 4, 0.0f),
          blocksAcross_((width + kBlock - 1) / kBlock),
          hidden_(std::size_t(blocksAcross_) * ((height + kBlock - 1) / kBlock), 0),
          blocksDown_((height + kBlock - 1) / kBlock),
          hiddenUpTo_((blocksDown_ + 1) * (blocksAcross_ + 1), 0),
          tilesAcross_((width + kTileWidth - 1) / kTileWidth),
          hiddenBlocks_(std::size_t(tilesAcross_) * ((height + kTileHeight - 1) / kTileHeight), 0) {
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 1.0f;
        // Pixels of the edge blocks beyond the picture are counted hidden from the start.
        for (int y = 0; y < (height + kBlock - 1) / kBlock * kBlock; ++y)
            for (int x = 0; x < blocksAcross_ * kBlock; ++x)
                if (x >= width || y >= height) ++hidden_[block(x, y)];
    }

    float* pixel(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 4]; }
    std::size_t block(int x, int y) const { return std::size_t(y / kBlock) * blocksAcross_ + x / kBlock; }
    std::size_t tile(int x, int y) const { return std::size_t(y / kTileHeight) * tilesAcross_ + x / kTileWidth; }
    // A pixel's share showing through fell below kHiddenBelow.
    void hide(int x, int y) {
        if (++hidden_[block(x, y)] == kBlock * kBlock) ++hiddenBlocks_[tile(x, y)];
    }
    // Whether nothing more shows in rows [top, bottom] and columns [left, right].
    bool hidden(float top, float bottom, float left, float right) const {
        int firstRow, lastRow, firstColumn, lastColumn;
        if (!pixelsOf(top, bottom, left, right, firstRow, lastRow, firstColumn, lastColumn)) return true;
        for (int tileRow = firstRow / kTileHeight; tileRow <= lastRow / kTileHeight; ++tileRow)
            for (int tileColumn = firstColumn / kTileWidth; tileColumn <= lastColumn / kTileWidth; ++tileColumn) {
                // A strand wider than the picture reaches every block of it: once a tile
                // is hidden whole, its blocks are not looked at one by one.
                const int tileTop = tileRow * kTileHeight, tileLeft = tileColumn * kTileWidth;
                const int tileBottom = std::min(height, tileTop + kTileHeight) - 1;
                const int tileRight = std::min(width, tileLeft + kTileWidth) - 1;
                const int blocks =
                    (tileRight - tileLeft + kBlock) / kBlock * ((tileBottom - tileTop + kBlock) / kBlock);
                if (hiddenBlocks_[std::size_t(tileRow) * tilesAcross_ + tileColumn] == blocks) continue;
                for (int y = std::max(firstRow, tileTop) / kBlock; y <= std::min(lastRow, tileBottom) / kBlock; ++y)
                    for (int x = std::max(firstColumn, tileLeft) / kBlock;
                         x <= std::min(lastColumn, tileRight) / kBlock; ++x)
                        if (hidden_[std::size_t(y) * blocksAcross_ + x] < kBlock * kBlock) return false;
            }
        return true;
    }
    // Takes stock of the blocks nothing more shows through, for hiddenAsTaken. The runs
    // of a stretch are screened against the picture as it stands before any of them is
    // drawn, most of them by the box as far around their first point as any run reaches:
    // a hundred blocks and more, which hidden() looks at one by one.
    void takeStock() {
        const int across = blocksAcross_ + 1;
        for (std::size_t y = 0; y < blocksDown_; ++y)
            for (int x = 0, row = 0; x < blocksAcross_; ++x) {
                row += hidden_[y * blocksAcross_ + x] == kBlock * kBlock;
                hiddenUpTo_[(y + 1) * across + x + 1] = hiddenUpTo_[y * across + x + 1] + row;
            }
    }
    // What hidden() answers for the picture as it stood at the last takeStock, from the
    // count of hidden blocks in the box: every one of them.
    bool hiddenAsTaken(float top, float bottom, float left, float right) const {
        int firstPixelRow, lastPixelRow, firstPixelColumn, lastPixelColumn;
        if (!pixelsOf(top, bottom, left, right, firstPixelRow, lastPixelRow, firstPixelColumn, lastPixelColumn))
            return true;
        const std::size_t firstRow = firstPixelRow / kBlock, endRow = lastPixelRow / kBlock + 1;
        const std::size_t firstColumn = firstPixelColumn / kBlock, endColumn = lastPixelColumn / kBlock + 1;
        const std::size_t across = blocksAcross_ + 1;
        const std::uint32_t count =
            hiddenUpTo_[endRow * across + endColumn] - hiddenUpTo_[firstRow * across + endColumn] -
            hiddenUpTo_[endRow * across + firstColumn] + hiddenUpTo_[firstRow * across + firstColumn];
        return count == (endRow - firstRow) * (endColumn - firstColumn);
    }
    // The same within a clip, which is one tile.
    bool hidden(float top, float bottom, float left, float right, const Clip& clip) const {
        return hidden(std::max(top, float(clip.firstRow)), std::min(bottom, clip.endRow - 1.0f),
                      std::max(left, float(clip.firstColumn)), std::min(right, clip.endColumn - 1.0f));
    }
    // The drawing laid over what `image` held.
    void composite(Image& image) const {
        for (std::size_t i = 0, j = 0; j < pixels.size(); i += 3, j += 4)
            for (int c = 0; c < 3; ++c) image.rgb[i + c] = pixels[j + c] + pixels[j + 3] * image.rgb[i + c];
    }

    const int width, height;
    std::vector<float> pixels;  // r, g, b laid down, and the share showing through

  private:
    // The rows and columns of the picture in rows [top, bottom] and columns [left,
    // right]; false when they hold none of it.
    bool pixelsOf(float top, float bottom, float left, float right, int& firstRow, int& lastRow, int& firstColumn,
                  int& lastColumn) const {
        if (!(bottom >= 0 && top < height && right >= 0 && left < width)) return false;
        firstRow = static_cast<int>(std::max(top, 0.0f)), lastRow = static_cast<int>(std::min(bottom, height - 1.0f));
        firstColumn = static_cast<int>(std::max(left, 0.0f));
        lastColumn = static_cast<int>(std::min(right, width - 1.0f));
        return true;
    }

    int blocksAcross_;
    std::vector<std::uint8_t> hidden_;  // per block, its pixels nothing more shows through
    std::size_t blocksDown_;
    // At the last takeStock, per block corner, the hidden blocks above and to the left of it.
    std::vector<std::uint32_t> hiddenUpTo_;
    int tilesAcross_;
    std::vector<int> hiddenBlocks_;  // per tile, its blocks nothing more shows through
};

struct Drawing {
    Canvas& canvas;

    using End = DrawnPoint;

    // The segment from before[1] to before[2], its curve bent by before[0] and before[3].
    void segment(const DrawnPoint* before, bool startsStrand, bool endsStrand, bool smooth, const Clip& clip) const {
        const DrawnPoint &a = before[1], &b = before[2], &after = before[3];
        const float reach = std::max(a.radius, b.radius) + 1.0f +
                            (smooth ? bulge(*before, a, b, after, startsStrand && endsStrand) : 0.0f);
        if (std::max(a.y, b.y) + reach < clip.firstRow || std::min(a.y, b.y) - reach > clip.endRow ||
            std::max(a.x, b.x) + reach < clip.firstColumn || std::min(a.x, b.x) - reach > clip.endColumn ||
            canvas.hidden(std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach, std::min(a.x, b.x) - reach,
                          std::max(a.x, b.x) + reach, clip))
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
            float* pixel = canvas.pixel(left, row);
            for (int column = left; column <= right; ++column, pixel += 4) {
                if (pixel[3] < kHiddenBelow) continue;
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
                const float weight = pixel[3] * alpha;
                for (int c = 0; c < 3; ++c) pixel[c] += weight * (a.color[c] + u * colorStep[c]);
                pixel[3] -= weight;
                if (pixel[3] < kHiddenBelow) canvas.hide(column, row);
            }
        }
    }
};

// The depths of the visible points of some strands, the widest radius among them, and
// how far in pixels any run reaches from its first point, its width and bulge included.
struct DepthRange {
    float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    float widest = 0, runReach = 0;
};

// How far in pixels the run of points [start, last] reaches from its first point, its
// width and bulge included, worked out as the box of its drawn copy is: before and after
// are the neighbours its curve bends toward.
float reachFromFirst(const std::vector<Projected>& points, std::uint64_t before, std::uint64_t start,
                     std::uint64_t last, std::uint64_t after, std::uint64_t flags) {
    const bool smooth = flags & kSmooth, wholeStrand = (flags & kStartsStrand) && (flags & kEndsStrand);
    const Projected& origin = points[start];
    float spread = 0, reach = 0;
    for (std::uint64_t j = start; j < last; ++j) {
        const Projected &a = points[j], &b = points[j + 1];
        const Projected& previous = points[j == start ? before : j - 1];
        const Projected& next = points[j + 1 == last ? after : j + 2];
        reach = std::max(
            reach, std::max(a.radius, b.radius) + 1.0f + (smooth ? bulge(previous, a, b, next, wholeStrand) : 0.0f));
        spread = std::max({spread, std::fabs(b.x - origin.x), std::fabs(b.y - origin.y)});
    }
    return spread + reach;
}

// Cuts strands [firstStrand, endStrand) into runs of visible segments and hands each run's
// key to take(key), in the order of their points. `points` and `visible` are room for
// the strands' projections.
template <typename Take>
void cutIntoRuns(const StrandSet& strands, const ViewCamera& camera, std::size_t firstStrand, std::size_t endStrand,
                 std::vector<Projected>& points, std::vector<char>& visible, DepthRange& range, const Take& take) {
    const std::uint64_t base = strands.firstPoint[firstStrand];
    const std::uint64_t size = strands.firstPoint[endStrand] - base;
    points.resize(size);
    visible.resize(size);
    for (std::uint64_t k = 0; k < size; ++k) {
        visible[k] = project(strands, camera, base + k, points[k]);
        if (visible[k])
            range.nearest = std::min(range.nearest, points[k].depth),
            range.farthest = std::max(range.farthest, points[k].depth),
            range.widest = std::max(range.widest, points[k].radius);
    }
    for (std::size_t s = firstStrand; s < endStrand; ++s) {
        // Points counted from the first of firstStrand.
        const std::uint64_t first = strands.firstPoint[s] - base, end = strands.firstPoint[s + 1] - base;
        const std::uint64_t smooth = strands.smooth[s] ? kSmooth : 0;
        for (std::uint64_t i = first; i + 1 < end;) {
            if (!visible[i] || !visible[i + 1]) {
                ++i;
                continue;
            }
            const std::uint64_t start = i;
            std::uint32_t segments = 0;
            float depth = 0;
            for (; i + 1 < end && segments < kRunSegments && visible[i] && visible[i + 1]; ++i, ++segments)
                depth += points[i].depth + points[i + 1].depth;
            const std::uint64_t flags =
                smooth | (start == first ? kStartsStrand : 0) | (i + 1 == end ? kEndsStrand : 0);
            range.runReach = std::max(range.runReach, reachFromFirst(points, start == first ? start : start - 1, start,
                                                                     i, i + 1 == end ? i : i + 1, flags));
            take(runKey(depth / (2.0f * segments), base + start, segments, flags));
        }
    }
}

// The runs of a stretch of sorted keys copied out with their points lit and shaded and
// the neighbours their curves need, then drawn tile by tile. Drawing the runs a stretch
// at a time bounds the memory their copies take, whatever the size of the groom.
class StretchDrawer {
  public:
    StretchDrawer(const StrandSet& strands, const ViewCamera& camera, Canvas& canvas, DepthRange range,
                  unsigned threads)
        : strands_(strands),
          camera_(camera),
          canvas_(canvas),
          range_(range),
          threads_(threads),
          across_((canvas.width + kTileWidth - 1) / kTileWidth),
          tiles_(std::size_t(across_) * ((canvas.height + kTileHeight - 1) / kTileHeight)) {}

    void draw(const std::uint64_t* keys, std::size_t count) {
        runs_.resize(count);
        drawnStart_.resize(count + 1);
        drawnStart_[0] = 0;
        for (std::size_t k = 0; k < count; ++k) drawnStart_[k + 1] = drawnStart_[k] + segmentsOf(keys[k]) + 3;
        drawn_.resize(drawnStart_[count]);
        canvas_.takeStock();
        const std::size_t part = 1024;
        forEachTask(threads_, (count + part - 1) / part, [&](std::size_t p) {
            const std::size_t end = std::min(count, (p + 1) * part);
            const std::size_t begin = p * part;
            // In a dense groom most runs lie behind others: the first point of a run
            // and the farthest any run reaches from its first find many of those that
            // nothing more shows through; their points alone, with the widest radius of
            // the view, more; only the others are sized by their own widths, and only
            // those still showing are lit.
            for (std::size_t k = begin; k < end; ++k) {
                if (k + kRunsAhead < end) askFor(&strands_.points[firstPointOf(keys[k + kRunsAhead])], 1);
                screenRun(keys[k], k);
            }
            for (std::size_t k = begin, ahead = begin; k < end; ++k) {
                for (; ahead < end && ahead < k + kRunsAhead; ++ahead)
                    if (runs_[ahead].segments > 0) askFor(strands_.points, keys[ahead]);
                if (runs_[k].segments > 0) placeRun(keys[k], k);
            }
            // The widths, colours and opacities came with the points, and are still in
            // cache.
            for (std::size_t k = begin; k < end; ++k) {
                if (runs_[k].segments > 0) sizeRun(keys[k], k);
                if (runs_[k].segments > 0) lightRun(keys[k], k);
            }
        });
        sortIntoTiles();
        const Drawing drawing{canvas_};
        forEachTask(threads_, tiles_, [&](std::size_t next) {
            const std::size_t tile = busiestFirst_[next];
            const int row = int(tile / across_), column = int(tile % across_);
            const Clip clip{row * kTileHeight, std::min(canvas_.height, (row + 1) * kTileHeight), column * kTileWidth,
                            std::min(canvas_.width, (column + 1) * kTileWidth)};
            const std::size_t end = tileStart_[tile + 1];
            for (std::size_t k = tileStart_[tile]; k < end; ++k) {
                // A tile's runs are a few of the stretch's, spread over its copies: those
                // a few runs ahead are asked for, their boxes first.
                if (k + 2 * kTileRunsAhead < end) askFor(&runs_[inTiles_[k + 2 * kTileRunsAhead]], 1);
                if (k + kTileRunsAhead < end) {
                    const Run& ahead = runs_[inTiles_[k + kTileRunsAhead]];
                    askFor(&drawn_[ahead.drawnFirst], ahead.segments + 3);
                }
                const Run& run = runs_[inTiles_[k]];
                if (canvas_.hidden(run.top, run.bottom, run.left, run.right, clip)) continue;
                const DrawnPoint* before = &drawn_[run.drawnFirst];
                for (std::uint32_t j = 0; j < run.segments; ++j)
                    drawing.segment(before + j, j == 0 && (run.flags & kStartsStrand),
                                    j + 1 == run.segments && (run.flags & kEndsStrand), (run.flags & kSmooth) != 0,
                                    clip);
            }
        });
    }

  private:
    // Run k of the stretch, its segments none when nothing more shows as far around its
    // first point as any run reaches.
    void screenRun(std::uint64_t key, std::size_t k) {
        Run& run = runs_[k];
        run.drawnFirst = drawnStart_[k];
        run.segments = segmentsOf(key);
        run.flags = std::uint32_t(key & 7);
        Projected first;
        float scale;
        place(strands_, camera_, firstPointOf(key), first, scale);
        const float reach = range_.runReach;
        if (canvas_.hiddenAsTaken(first.y - reach, first.y + reach, first.x - reach, first.x + reach)) run.segments = 0;
    }

    // The points of run k projected again, an end of the strand doubled for the
    // neighbour it lacks; its segments none when nothing more shows where it would reach
    // were it as wide as the widest strand.
    void placeRun(std::uint64_t key, std::size_t k) {
        Run& run = runs_[k];
        const RunPoints points(key);
        DrawnPoint* to = &drawn_[run.drawnFirst];
        for (std::uint32_t i = points.from; i <= points.end; ++i, ++to) {
            Projected p;
            // The pixels per unit wait where the radius goes, and the depth where the
            // opacity goes, until the point is sized and lit.
            place(strands_, camera_, i, p, to->radius);
            to->x = p.x, to->y = p.y, to->opacity = p.depth;
            if (points.doubled(i)) to[1] = to[0], ++to;
        }
        bound(run, range_.widest);
    }

    // The radii of run k's points, and the box it reaches; its segments none when nothing
    // more shows there.
    void sizeRun(std::uint64_t key, std::size_t k) {
        Run& run = runs_[k];
        const RunPoints points(key);
        DrawnPoint* to = &drawn_[run.drawnFirst];
        for (std::uint32_t i = points.from; i <= points.end; ++i, ++to) {
            to->radius = radiusOf(strands_.points[i].width, to->radius);
            if (points.doubled(i)) to[1].radius = to->radius, ++to;
        }
        bound(run, -1);
    }

    // The box a run's segments reach, each as wide as its ends or, when `widest` is not
    // negative, as that; its segments none when nothing more shows there.
    void bound(Run& run, float widest) {
        const DrawnPoint* before = &drawn_[run.drawnFirst];
        const bool smooth = run.flags & kSmooth;
        float reach = 0;
        run.top = run.left = std::numeric_limits<float>::max();
        run.bottom = run.right = std::numeric_limits<float>::lowest();
        for (std::uint32_t j = 0; j < run.segments; ++j, ++before) {
            const DrawnPoint &a = before[1], &b = before[2];
            const bool wholeStrand = (run.flags & kStartsStrand) && (run.flags & kEndsStrand);
            reach = std::max(reach, (widest < 0 ? std::max(a.radius, b.radius) : widest) + 1.0f +
                                        (smooth ? bulge(before[0], a, b, before[3], wholeStrand) : 0.0f));
            run.top = std::min(run.top, std::min(a.y, b.y));
            run.bottom = std::max(run.bottom, std::max(a.y, b.y));
            run.left = std::min(run.left, std::min(a.x, b.x));
            run.right = std::max(run.right, std::max(a.x, b.x));
        }
        run.top -= reach, run.bottom += reach, run.left -= reach, run.right += reach;
        if (canvas_.hiddenAsTaken(run.top, run.bottom, run.left, run.right)) run.segments = 0;
    }

    // The points of run k, placed, lit and shaded.
    void lightRun(std::uint64_t key, std::size_t k) {
        const RunPoints points(key);
        const std::uint32_t first = points.first, last = points.last, from = points.from, end = points.end;
        const float depthRange = std::max(range_.farthest - range_.nearest, 1e-20f);
        DrawnPoint* to = &drawn_[runs_[k].drawnFirst];
        for (std::uint32_t i = from; i <= end; ++i, ++to) {
            // Lit as a hair is: brightest where the strand lies square to the light, so
            // that the flow of the strands shows. The neighbours outside the run give only
            // the bend of its curve, and their colour is not drawn.
            float light = 1.0f;
            if (i >= first && i <= last) {
                const float* before = strands_.points[i > from ? i - 1 : i].position;
                const float* after = strands_.points[i < end ? i + 1 : i].position;
                light = hairLight(after[0] - before[0], after[1] - before[1], after[2] - before[2], camera_);
            }
            const float shade = light * (1.0f - (1.0f - kDeepestShade) * (to->opacity - range_.nearest) / depthRange);
            const Half* color = strands_.points[i].color;
            to->opacity = std::clamp(float(strands_.points[i].opacity), 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) to->color[c] = color[c] * shade;
            if (points.doubled(i)) to[1] = to[0], ++to;
        }
    }

    // Lists for each tile, in order, the runs that reach it, so that every pixel sees
    // its segments in the same order on any number of threads; the busiest tiles first,
    // so that the threads do not end waiting on one that was started last.
    void sortIntoTiles() {
        struct TileSpan {
            int firstColumn, lastColumn, firstRow, lastRow;
        };
        auto tilesOf = [&](const Run& run, TileSpan& span) {
            if (run.segments == 0 ||
                !(run.bottom >= 0 && run.top < canvas_.height && run.right >= 0 && run.left < canvas_.width))
                return false;
            span.firstRow = static_cast<int>(std::max(run.top, 0.0f)) / kTileHeight;
            span.lastRow = static_cast<int>(std::min(run.bottom, float(canvas_.height - 1))) / kTileHeight;
            span.firstColumn = static_cast<int>(std::max(run.left, 0.0f)) / kTileWidth;
            span.lastColumn = static_cast<int>(std::min(run.right, float(canvas_.width - 1))) / kTileWidth;
            return true;
        };
        tileStart_.assign(tiles_ + 1, 0);
        for (const Run& run : runs_) {
            TileSpan span;
            if (tilesOf(run, span))
                for (int row = span.firstRow; row <= span.lastRow; ++row)
                    for (int column = span.firstColumn; column <= span.lastColumn; ++column)
                        ++tileStart_[std::size_t(row) * across_ + column + 1];
        }
        for (std::size_t tile = 0; tile < tiles_; ++tile) tileStart_[tile + 1] += tileStart_[tile];
        inTiles_.resize(tileStart_[tiles_]);
        fill_.assign(tileStart_.begin(), tileStart_.end() - 1);
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            TileSpan span;
            if (tilesOf(runs_[r], span))
                for (int row = span.firstRow; row <= span.lastRow; ++row)
                    for (int column = span.firstColumn; column <= span.lastColumn; ++column)
                        inTiles_[fill_[std::size_t(row) * across_ + column]++] = std::uint32_t(r);
        }
        busiestFirst_.resize(tiles_);
        for (std::size_t tile = 0; tile < tiles_; ++tile) busiestFirst_[tile] = std::uint32_t(tile);
        std::stable_sort(busiestFirst_.begin(), busiestFirst_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return tileStart_[a + 1] - tileStart_[a] > tileStart_[b + 1] - tileStart_[b];
        });
    }

    const StrandSet& strands_;
    const ViewCamera& camera_;
    Canvas& canvas_;
    const DepthRange range_;
    const unsigned threads_;
    const int across_;
    const std::size_t tiles_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> drawnStart_;
    std::vector<DrawnPoint> drawn_;
    std::vector<std::size_t> tileStart_, fill_;
    std::vector<std::uint32_t> inTiles_, busiestFirst_;
};

}  // namespace

void drawStrands(const StrandSet& strands, const ViewCamera& camera, Image& image, unsigned threads,
                 DrawingMemory& memory) {
    threads = std::max(1u, threads);
    const std::size_t count = strands.pointCount();
    if (count == 0 || count >= kMaxDrawnPoints || image.width <= 0 || image.height <= 0) return;

    // Strands cut into runs of a few segments, drawn far to near by their middle depth.
    // A run is read from memory in one sweep; sorting single segments instead would read
    // the groom in random order, and waiting on memory would take most of the time. The
    // strands are cut in slices on all threads, each slice's keys added to the rest as
    // it ends: they are sorted after, so the order they come in is of no account. Room
    // is made for the keys of a groom all in view, which only strands broken by points
    // out of view can outgrow.
    const std::size_t strandCount = strands.strandCount();
    const std::size_t sliceSize = 4096;
    const std::size_t sliceCount = (strandCount + sliceSize - 1) / sliceSize;
    std::vector<DepthRange> ranges(sliceCount);
    std::vector<std::uint64_t>& keys = memory.keys;
    keys.clear();
    std::size_t runsInView = 0;
    for (std::size_t s = 0; s < strandCount; ++s) {
        const std::uint64_t points = strands.firstPoint[s + 1] - strands.firstPoint[s];
        runsInView += points > 1 ? (points - 1 + kRunSegments - 1) / kRunSegments : 0;
    }
    keys.reserve(runsInView);
    std::mutex adding;
    forEachTask(threads, sliceCount, [&](std::size_t slice) {
        std::vector<Projected> points;
        std::vector<char> visible;
        std::vector<std::uint64_t> sliceKeys;
        const std::size_t endStrand = std::min(strandCount, (slice + 1) * sliceSize);
        cutIntoRuns(strands, camera, slice * sliceSize, endStrand, points, visible, ranges[slice],
                    [&](std::uint64_t key) { sliceKeys.push_back(key); });
        const std::lock_guard<std::mutex> lock(adding);
        keys.insert(keys.end(), sliceKeys.begin(), sliceKeys.end());
    });
    DepthRange range;
    for (const DepthRange& slice : ranges)
        range.nearest = std::min(range.nearest, slice.nearest),
        range.farthest = std::max(range.farthest, slice.farthest), range.widest = std::max(range.widest, slice.widest),
        range.runReach = std::max(range.runReach, slice.runReach);
    // Room for the rounding of a box worked out another way.
    range.runReach = range.runReach * 1.001f + 1.0f;
    if (keys.empty() || !(range.nearest <= range.farthest)) return;
    SortedKeys sorted(keys, threads);

    Canvas canvas(image.width, image.height);
    StretchDrawer drawer(strands, camera, canvas, range, threads);
    memory.stretch.resize(std::size_t(1) << 15);
    while (const std::size_t count = sorted.take(memory.stretch.data(), memory.stretch.size()))
        drawer.draw(memory.stretch.data(), count);
    canvas.composite(image);
}

}  // namespace hairview
