/*
 * Turns the arguments of each geometric primitive into four totals: how many values a uniform,
 * varying, vertex or faceVarying parameter holds on it. A public function checks its scalars,
 * hands arrays to sumCounts and vertexCountOf or mesh directions to patchesAlong, and packs the
 * results through uniformCounts. A refusal travels back as an empty optional, with its reason in
 * why, so callers just pass the empty result on. Where one array's sum is the length of the next,
 * the sums must be taken in that order. Nothing is kept between calls.
 */
#include "PrimitiveCounts.h"

namespace ri {

namespace {

// Lets a check end in one return: nullopt converts to an empty optional of whatever type the
// caller returns. A null why drops the text, and success leaves why untouched, so old text may
// remain in it.
std::nullopt_t fail(std::string* why, std::string message) {
    if (why) *why = std::move(message);
    return std::nullopt;
}

// The match is exact. Callers must test the optional before its value, since a contained false is
// a valid answer and only an empty one means an unknown mode.
std::optional<bool> isPeriodic(std::string_view wrap) {
    if (wrap == "periodic") return true;
    if (wrap == "nonperiodic") return false;
    return std::nullopt;
}

// All four arguments share one type, so swapping two compiles silently; keep the order uniform,
// varying, vertex, faceVarying.
ClassCounts uniformCounts(std::uint64_t uniform, std::uint64_t varying, std::uint64_t vertex,
                          std::uint64_t faceVarying) {
    ClassCounts counts;
    counts.uniform = uniform;
    counts.varying = varying;
    counts.vertex = vertex;
    counts.faceVarying = faceVarying;
    return counts;
}

// Sums n non-negative counts, refusing negative ones and sums beyond the bound.
std::optional<std::uint64_t> sumCounts(const RtInt* values, std::uint64_t n, const char* what, std::string* why) {
    // With n of 0 a null array is fine: the loop reads nothing and the sum is 0.
    if (n > 0 && !values) return fail(why, std::string("no ") + what + " array");
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (values[i] < 0) return fail(why, std::string("negative value in ") + what);
        sum += static_cast<std::uint64_t>(values[i]);
        // Tested after each addition, so the sum stops just past the bound and cannot wrap,
        // however long the array is.
        if (sum > kMaxPrimitiveElements) return fail(why, std::string("too many elements in ") + what);
    }
    return sum;
}

// One more than the largest index: the number of distinct vertices the indices use.
std::optional<std::uint64_t> vertexCountOf(const RtInt* vertices, std::uint64_t n, std::string* why) {
    if (n > 0 && !vertices) return fail(why, "no vertices array");
    std::uint64_t count = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (vertices[i] < 0) return fail(why, "negative vertex index");
        // The 1 is added in 64 bits because the largest RtInt plus 1 would overflow its own type.
        // Indices 0, 2 and 5 give 6, since data indexed by them must reach slot 5.
        if (static_cast<std::uint64_t>(vertices[i]) + 1 > count) count = static_cast<std::uint64_t>(vertices[i]) + 1;
    }
    return count;
}

// Patches along one direction of a patch mesh with n vertices.
std::optional<std::uint64_t> patchesAlong(bool bicubic, bool periodic, RtInt n, int step, const char* direction,
                                          std::string* why) {
    if (!bicubic) {
        // A periodic direction joins its last vertex to the first, so 4 vertices make 4 patches,
        // against 3 when open. The step plays no part here.
        if (n < (periodic ? 1 : 2)) return fail(why, std::string("too few vertices in ") + direction);
        return static_cast<std::uint64_t>(periodic ? n : n - 1);
    }
    // The step is a divisor below, so zero has to be refused first.
    if (step <= 0) return fail(why, "basis step is not positive");
    if (periodic) {
        // With step 3, 12 vertices give 4 patches and 10 are refused. The test n < step also stops
        // 0 and negative multiples, whose remainder is 0.
        if (n < step || n % step != 0)
            return fail(why,
                        std::string("periodic vertex count in ") + direction + " is not a multiple of the basis step");
        return static_cast<std::uint64_t>(n / step);
    }
    // The first patch takes 4 vertices and each further one takes step more: 10 vertices at step 3
    // give 6 / 3 + 1 = 3. Without n < 4, a count of 1 would pass, as -3 % 3 is 0.
    if (n < 4 || (n - 4) % step != 0)
        return fail(why, std::string("vertex count in ") + direction + " does not fit the basis step");
    return static_cast<std::uint64_t>((n - 4) / step + 1);
}

}  // namespace

std::optional<ClassCounts> polygonCounts(RtInt nvertices, std::string* why) {
    if (nvertices < 3) return fail(why, "a polygon needs at least 3 vertices");
    const auto n = static_cast<std::uint64_t>(nvertices);
    return uniformCounts(1, n, n, n);
}

std::optional<ClassCounts> generalPolygonCounts(RtInt nloops, const RtInt* nvertices, std::string* why) {
    if (nloops < 1) return fail(why, "a general polygon needs at least one loop");
    // A null nvertices is refused in here, because nloops is at least 1; the read of nvertices[0]
    // below relies on that.
    const auto vertices = sumCounts(nvertices, static_cast<std::uint64_t>(nloops), "nvertices", why);
    if (!vertices) return std::nullopt;
    // Only the first loop has a minimum; the holes may have any non-negative count. Loops of 4 and
    // 3 give 7 values for each class but uniform.
    if (nvertices[0] < 3) return fail(why, "the outer loop needs at least 3 vertices");
    return uniformCounts(1, *vertices, *vertices, *vertices);
}

std::optional<ClassCounts> pointsPolygonsCounts(RtInt npolys, const RtInt* nvertices, const RtInt* vertices,
                                                std::string* why) {
    if (npolys < 0) return fail(why, "negative face count");
    // The corner total is also the length of vertices, so it comes first. Two quads sharing an
    // edge, with indices 0 to 5, give uniform 2, varying and vertex 6, faceVarying 8. Zero faces
    // give four zeros.
    const auto corners = sumCounts(nvertices, static_cast<std::uint64_t>(npolys), "nvertices", why);
    if (!corners) return std::nullopt;
    const auto used = vertexCountOf(vertices, *corners, why);
    if (!used) return std::nullopt;
    return uniformCounts(static_cast<std::uint64_t>(npolys), *used, *used, *corners);
}

std::optional<ClassCounts> generalPolygonsCounts(RtInt npolys, const RtInt* nloops, const RtInt* nvertices,
                                                 const RtInt* vertices, std::uint64_t* loopCount, std::string* why) {
    if (npolys < 0) return fail(why, "negative polygon count");
    // Each sum sizes the next array: nloops of 2, 1 means 3 entries in nvertices, and if those are
    // 4, 3, 3, then vertices has 10.
    const auto loops = sumCounts(nloops, static_cast<std::uint64_t>(npolys), "nloops", why);
    if (!loops) return std::nullopt;
    const auto corners = sumCounts(nvertices, *loops, "nvertices", why);
    if (!corners) return std::nullopt;
    const auto used = vertexCountOf(vertices, *corners, why);
    if (!used) return std::nullopt;
    // Set only after the last check, so a refusal leaves the caller's value alone.
    if (loopCount) *loopCount = *loops;
    return uniformCounts(static_cast<std::uint64_t>(npolys), *used, *used, *corners);
}

std::optional<ClassCounts> patchCounts(std::string_view type, std::string* why) {
    if (type == "bilinear") return uniformCounts(1, 4, 4, 4);
    // Varying values sit at the 4 corners, vertex values at the 16 control points.
    if (type == "bicubic") return uniformCounts(1, 4, 16, 4);
    return fail(why, "unknown patch type \"" + std::string(type) + "\"");
}

std::optional<ClassCounts> patchMeshCounts(std::string_view type, RtInt nu, std::string_view uwrap, RtInt nv,
                                           std::string_view vwrap, int ustep, int vstep, std::string* why) {
    // Must come before the bicubic flag, which treats every other type as bilinear.
    if (type != "bilinear" && type != "bicubic") return fail(why, "unknown patch type \"" + std::string(type) + "\"");
    const auto uperiodic = isPeriodic(uwrap);
    const auto vperiodic = isPeriodic(vwrap);
    if (!uperiodic || !vperiodic) return fail(why, "wrap mode must be \"periodic\" or \"nonperiodic\"");
    const bool bicubic = type == "bicubic";
    const auto upatches = patchesAlong(bicubic, *uperiodic, nu, ustep, "u", why);
    if (!upatches) return std::nullopt;
    const auto vpatches = patchesAlong(bicubic, *vperiodic, nv, vstep, "v", why);
    if (!vpatches) return std::nullopt;
    // An open direction has one more patch corner than patches; a closed one shares its first and
    // last. Bicubic at step 3 with nu 12 periodic and nv 7 open: 4 by 2 patches, so uniform 8,
    // varying 4 * 3 = 12, vertex 84.
    const std::uint64_t uvarying = *upatches + (*uperiodic ? 0 : 1);
    const std::uint64_t vvarying = *vpatches + (*vperiodic ? 0 : 1);
    const auto varying = uvarying * vvarying;
    // Bounding this product bounds the others too, as neither patches nor varying values exceed
    // the vertex count in a direction.
    if (static_cast<std::uint64_t>(nu) * static_cast<std::uint64_t>(nv) > kMaxPrimitiveElements)
        return fail(why, "too many vertices");
    return uniformCounts(*upatches * *vpatches, varying,
                         static_cast<std::uint64_t>(nu) * static_cast<std::uint64_t>(nv), varying);
}

std::optional<ClassCounts> nuPatchCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder, std::string* why) {
    if (uorder < 1 || vorder < 1) return fail(why, "order must be positive");
    if (nu < uorder || nv < vorder) return fail(why, "fewer control points than the order");
    const auto u = static_cast<std::uint64_t>(nu), v = static_cast<std::uint64_t>(nv);
    const auto uo = static_cast<std::uint64_t>(uorder), vo = static_cast<std::uint64_t>(vorder);
    if (u * v > kMaxPrimitiveElements) return fail(why, "too many control points");
    // The check against the order keeps these unsigned subtractions from wrapping. With nu 7 and
    // uorder 4 the u direction has 4 segments and 5 varying values.
    const std::uint64_t varying = (u - uo + 2) * (v - vo + 2);
    return uniformCounts((u - uo + 1) * (v - vo + 1), varying, u * v, varying);
}

ClassCounts quadricCounts() { return uniformCounts(1, 4, 4, 4); }

std::optional<ClassCounts> volumeCounts(const RtInt* dimensions, std::string* why) {
    if (!dimensions) return fail(why, "no voxel counts given");
    std::uint64_t voxels = 1;
    for (int i = 0; i < 3; ++i) {
        if (dimensions[i] < 0) return fail(why, "negative voxel count");
        voxels *= static_cast<std::uint64_t>(dimensions[i]);
        // Tested after each factor, so the product is within the bound before the next
        // multiplication. A zero dimension is accepted and gives zero voxels.
        if (voxels > kMaxPrimitiveElements) return fail(why, "more voxels than one primitive may have");
    }
    return uniformCounts(1, voxels, voxels, voxels);
}

std::optional<ClassCounts> pointsCounts(RtInt npoints, std::string* why) {
    if (npoints < 0) return fail(why, "negative point count");
    const auto n = static_cast<std::uint64_t>(npoints);
    return uniformCounts(1, n, n, n);
}

std::optional<ClassCounts> curvesCounts(std::string_view type, RtInt ncurves, const RtInt* nvertices,
                                        std::string_view wrap, int vstep, std::string* why) {
    if (type != "linear" && type != "cubic") return fail(why, "unknown curve type \"" + std::string(type) + "\"");
    const auto periodic = isPeriodic(wrap);
    if (!periodic) return fail(why, "wrap mode must be \"periodic\" or \"nonperiodic\"");
    if (ncurves < 0) return fail(why, "negative curve count");
    if (ncurves > 0 && !nvertices) return fail(why, "no nvertices array");
    const bool cubic = type == "cubic";
    // Only cubic curves divide by vstep, so linear ones accept any step.
    if (cubic && vstep <= 0) return fail(why, "basis step is not positive");
    std::uint64_t vertex = 0, varying = 0;
    for (RtInt i = 0; i < ncurves; ++i) {
        const RtInt n = nvertices[i];
        std::uint64_t segments = 0;
        if (!cubic) {
            if (n < 2) return fail(why, "curve " + std::to_string(i) + " has fewer than 2 vertices");
            segments = static_cast<std::uint64_t>(*periodic ? n : n - 1);
        } else if (*periodic) {
            if (n < vstep || n % vstep != 0)
                return fail(why, "curve " + std::to_string(i) + ": periodic vertex count " + std::to_string(n) +
                                     " is not a multiple of the basis step " + std::to_string(vstep));
            segments = static_cast<std::uint64_t>(n / vstep);
        } else {
            if (n < 4 || (n - 4) % vstep != 0)
                return fail(why, "curve " + std::to_string(i) + ": vertex count " + std::to_string(n) +
                                     " does not fit the basis step " + std::to_string(vstep));
            segments = static_cast<std::uint64_t>((n - 4) / vstep + 1);
        }
        vertex += static_cast<std::uint64_t>(n);
        // An open curve has a value at both ends of every segment. Open cubic curves of 4 and 6
        // vertices at step 1 have 1 and 3 segments: varying 2 + 4 = 6, vertex 10, uniform 2.
        varying += *periodic ? segments : segments + 1;
        if (vertex > kMaxPrimitiveElements) return fail(why, "too many vertices");
    }
    const auto curves = static_cast<std::uint64_t>(ncurves);
    return uniformCounts(curves, varying, vertex, varying);
}

std::optional<ClassCounts> blobbyCounts(RtInt nleaf, std::string* why) {
    if (nleaf < 0) return fail(why, "negative leaf count");
    const auto n = static_cast<std::uint64_t>(nleaf);
    return uniformCounts(1, n, n, n);
}

}  // namespace ri
