// Geometric primitives. Each one's arguments are checked before anything is written,
// since they decide how many values its parameters carry.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "PrimitiveCounts.h"
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {

// Writes a primitive whose counts are known: its request, its own arguments, then its
// parameter list. Unknown counts are reported with the reason and nothing is written.
template <typename Arguments>
void writePrimitive(const char* call, RibStream& stream, const std::optional<ClassCounts>& counts,
                    const std::string& why, Request request, Arguments arguments, RtInt n, const RtToken tokens[],
                    const RtPointer values[]) {
    // This test must come before the callback runs: the callbacks below dereference the counts or
    // cast signed counts to std::size_t, where -1 would turn into an enormous length.
    if (!counts) {
        report(call, "%s; ignored", why.c_str());
        return;
    }
    RibEncoder& e = stream.request(request);
    // The callback runs between the request and the parameter list, so a primitive's own arguments
    // always come first in the stream.
    arguments(e);
    stream.parameters(call, *counts, n, tokens, values);
    stream.endRequest(call);
}

// The quadrics: a few numbers, then parameters with the counts every quadric has.
void writeQuadric(const char* call, Request request, std::initializer_list<RtFloat> arguments, RtInt n,
                  const RtToken tokens[], const RtPointer values[]) {
    // The stream is looked up here because writePrimitive takes a reference and cannot be given a
    // null one. The argument list is read before this function returns, so the callback may
    // capture it by reference.
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    writePrimitive(
        call, *stream, quadricCounts(), "", request,
        [&](RibEncoder& e) {
            for (RtFloat v : arguments) e.real(v);
        },
        n, tokens, values);
}

// Totals are added up in 64 bits, where a sum of many RtInt counts does not wrap as it would in an
// int, and are narrowed only here, for use as array lengths.
std::size_t sizeOf(std::uint64_t n) { return static_cast<std::size_t>(n); }

// Sums n non-negative entries of an optional array; false for a missing array or a
// negative entry.
bool sumOf(const RtInt* values, std::uint64_t n, std::uint64_t& sum) {
    // Cleared first, so a missing array gives 0. After a negative entry it holds the partial sum
    // before that entry, so callers must look at the result before using it.
    sum = 0;
    // A null array is accepted when n is 0: the sum is then 0 and the result true.
    if (n > 0 && !values) return false;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (values[i] < 0) return false;
        sum += static_cast<std::uint64_t>(values[i]);
    }
    return true;
}

// Whether a subdivision mesh's tags fit their arguments: each tag has `kinds` counts (of
// intargs, floatargs and, in the hierarchical mesh, stringargs), none negative, and
// there is an array for each kind the tags take any of. `taken` gets how many of each.
bool tagsFit(RtInt ntags, RtToken tags[], RtInt nargs[], int kinds, const void* const arguments[],
             std::uint64_t taken[]) {
    // With no tags, both arrays may be null. The loop below runs only while this holds, so it does
    // not index a null nargs.
    bool fit = ntags >= 0 && (ntags == 0 || (tags && nargs));
    for (RtInt i = 0; fit && i < ntags; ++i) {
        for (int k = 0; k < kinds; ++k) {
            // Counts are stored tag by tag. With three kinds, the second tag's counts are
            // nargs[3], nargs[4] and nargs[5].
            fit = fit && nargs[kinds * i + k] >= 0;
            // A negative count is added as 0, since casting it to unsigned would give a huge
            // total; fit is already false by then and the outer loop ends after this tag. With two
            // kinds, nargs of {1, 0, 2, 3} for two tags gives taken {3, 3}. The totals are added
            // to, not cleared, so the caller must pass zeros.
            taken[k] += static_cast<std::uint64_t>(std::max(nargs[kinds * i + k], 0));
        }
    }
    // An array may be null when no tag takes anything from it, so a mesh whose tags use only
    // integers can leave floatargs out.
    for (int k = 0; fit && k < kinds; ++k) fit = taken[k] == 0 || arguments[k] != nullptr;
    return fit;
}

// A mesh without a scheme, or whose tags do not fit, is not written.
void refuseUnfitMesh(RtToken scheme, bool fit, std::optional<ClassCounts>& counts, std::string& why) {
    // A missing scheme replaces whatever reason was there before. Unfit tags are blamed only while
    // the counts still stand, so a reason already given by the face counts is kept.
    if (!scheme) {
        counts.reset();
        why = "no scheme given";
    } else if (counts && !fit) {
        counts.reset();
        why = "tags, their argument counts and argument arrays do not fit together";
    }
}

}  // namespace

extern "C" {

RtVoid RiPolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPolygonV");
    if (!stream) return;
    std::string why;
    // The vertex count serves only to size the parameters. The callback writes nothing, so the
    // request consists of its parameter list alone.
    const auto counts = polygonCounts(nvertices, &why);
    writePrimitive(
        "RiPolygonV", *stream, counts, why, Request::Polygon, [](RibEncoder&) {}, n, tokens, values);
}

RtVoid RiGeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiGeneralPolygonV");
    if (!stream) return;
    std::string why;
    // The callback takes nloops as the length of nvertices, which is why it is cast only there,
    // after the counts have been accepted.
    const auto counts = generalPolygonCounts(nloops, nvertices, &why);
    writePrimitive(
        "RiGeneralPolygonV", *stream, counts, why, Request::GeneralPolygon,
        [&](RibEncoder& e) { e.integers(nvertices, static_cast<std::size_t>(nloops)); }, n, tokens, values);
}

RtVoid RiPointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPointsPolygonsV");
    if (!stream) return;
    std::string why;
    // The face-varying count is also the length of the vertices array, as there is one index for
    // each corner of each face: a quad and a triangle give 4 + 3 = 7.
    const auto counts = pointsPolygonsCounts(npolys, nvertices, vertices, &why);
    writePrimitive(
        "RiPointsPolygonsV", *stream, counts, why, Request::PointsPolygons,
        [&](RibEncoder& e) {
            e.integers(nvertices, static_cast<std::size_t>(npolys));
            e.integers(vertices, sizeOf(counts->faceVarying));
        },
        n, tokens, values);
}

RtVoid RiPointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPointsGeneralPolygonsV");
    if (!stream) return;
    std::string why;
    // Filled in by generalPolygonsCounts and read later by the callback as the length of
    // nvertices, which has one entry per loop. With nloops of {2, 1}, nvertices has 3 entries.
    std::uint64_t loops = 0;
    const auto counts = generalPolygonsCounts(npolys, nloops, nvertices, vertices, &loops, &why);
    writePrimitive(
        "RiPointsGeneralPolygonsV", *stream, counts, why, Request::PointsGeneralPolygons,
        [&](RibEncoder& e) {
            e.integers(nloops, static_cast<std::size_t>(npolys));
            e.integers(nvertices, sizeOf(loops));
            e.integers(vertices, sizeOf(counts->faceVarying));
        },
        n, tokens, values);
}

RtVoid RiPatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPatchV");
    if (!stream) return;
    std::string why;
    // A null type does not reach patchCounts. The empty result makes writePrimitive report the
    // reason set on the next line.
    const auto counts = type ? patchCounts(type, &why) : std::nullopt;
    if (!type) why = "no patch type given";
    writePrimitive(
        "RiPatchV", *stream, counts, why, Request::Patch, [&](RibEncoder& e) { e.string(type); }, n, tokens, values);
}

RtVoid RiPatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                    RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPatchMeshV");
    if (!stream) return;
    // Set in advance as the reason for a missing string, since patchMeshCounts is not called in
    // that case and cannot give one.
    std::string why = "needs a type and two wrap modes";
    std::optional<ClassCounts> counts;
    // The steps are read from the stream's sizing state at the time of this call, so whatever sets
    // them has to come before the mesh that depends on them.
    if (type && uwrap && vwrap)
        counts = patchMeshCounts(type, nu, uwrap, nv, vwrap, stream->sizing().ustep, stream->sizing().vstep, &why);
    writePrimitive(
        "RiPatchMeshV", *stream, counts, why, Request::PatchMesh,
        [&](RibEncoder& e) {
            e.string(type);
            e.integer(nu);
            e.string(uwrap);
            e.integer(nv);
            e.string(vwrap);
        },
        n, tokens, values);
}

RtVoid RiNuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                  RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiNuPatchV");
    if (!stream) return;
    std::string why;
    auto counts = nuPatchCounts(nu, uorder, nv, vorder, &why);
    // The knot arrays are looked at only when the counts are good, so a reason given by
    // nuPatchCounts is not overwritten.
    if (counts && (!uknot || !vknot)) {
        counts.reset();
        why = "no knot vector given";
    }
    writePrimitive(
        "RiNuPatchV", *stream, counts, why, Request::NuPatch,
        [&](RibEncoder& e) {
            e.integer(nu);
            e.integer(uorder);
            // A knot vector has as many entries as control points plus the order: nu of 4 and
            // uorder of 4 read 8 knots. Both are cast before adding, so the sum is not formed in
            // int. The v direction follows the same rule.
            e.reals(uknot, static_cast<std::size_t>(nu) + static_cast<std::size_t>(uorder));
            e.real(umin);
            e.real(umax);
            e.integer(nv);
            e.integer(vorder);
            e.reals(vknot, static_cast<std::size_t>(nv) + static_cast<std::size_t>(vorder));
            e.real(vmin);
            e.real(vmax);
        },
        n, tokens, values);
}

RtVoid RiTrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                   RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) {
    RibStream* stream = RibStream::current("RiTrimCurve");
    if (!stream) return;
    std::uint64_t curves = 0, knots = 0, points = 0;
    // The order of these tests matters: the first sumOf fills curves, which the second then uses
    // as the length of n. With nloops of 0 they all pass, even with null arrays, and the request
    // is written with empty arrays.
    bool valid = nloops >= 0 && sumOf(ncurves, static_cast<std::uint64_t>(nloops), curves) &&
                 sumOf(n, curves, points) && (curves == 0 || (order && knot && min && max && u && v && w));
    for (std::uint64_t i = 0; valid && i < curves; ++i) {
        // Each curve needs an order of at least 1 and no fewer points than its order. A curve of 4
        // points and order 3 adds 7 knots. The loop stops after the first bad curve, and the
        // partial knot total is then not used.
        valid = order[i] >= 1 && n[i] >= order[i];
        knots += static_cast<std::uint64_t>(n[i]) + static_cast<std::uint64_t>(order[i]);
    }
    // Limiting the points limits the other totals too. Each curve has at least one point and an
    // order no greater than its points, so there are at most as many curves as points and at most
    // twice as many knots.
    if (!valid || points > kMaxPrimitiveElements) {
        report("RiTrimCurve", "loop and curve counts, orders and arrays do not fit together; ignored");
        return;
    }
    RibEncoder& e = stream->request(Request::TrimCurve);
    // The lengths differ by array: ncurves has one entry per loop; order, min, max and n one per
    // curve; u, v and w one per control point, taken over all curves together.
    e.integers(ncurves, static_cast<std::size_t>(nloops));
    e.integers(order, sizeOf(curves));
    e.reals(knot, sizeOf(knots));
    e.reals(min, sizeOf(curves));
    e.reals(max, sizeOf(curves));
    e.integers(n, sizeOf(curves));
    e.reals(u, sizeOf(points));
    e.reals(v, sizeOf(points));
    e.reals(w, sizeOf(points));
    stream->endRequest("RiTrimCurve");
}

RtVoid RiSphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                 RtPointer values[]) {
    writeQuadric("RiSphereV", Request::Sphere, {radius, zmin, zmax, thetamax}, n, tokens, values);
}
RtVoid RiConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeQuadric("RiConeV", Request::Cone, {height, radius, thetamax}, n, tokens, values);
}
RtVoid RiCylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                   RtPointer values[]) {
    writeQuadric("RiCylinderV", Request::Cylinder, {radius, zmin, zmax, thetamax}, n, tokens, values);
}
RtVoid RiHyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
    // The points must be tested here, because the argument list below reads their coordinates
    // before writeQuadric is entered.
    if (!point1 || !point2) {
        // Asking for the stream first keeps this message to calls that have one, as in the other
        // primitives.
        if (RibStream::current("RiHyperboloidV")) report("RiHyperboloidV", "needs two points; ignored");
        return;
    }
    writeQuadric("RiHyperboloidV", Request::Hyperboloid,
                 {point1[0], point1[1], point1[2], point2[0], point2[1], point2[2], thetamax}, n, tokens, values);
}
RtVoid RiParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                     RtPointer values[]) {
    writeQuadric("RiParaboloidV", Request::Paraboloid, {rmax, zmin, zmax, thetamax}, n, tokens, values);
}
RtVoid RiDiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeQuadric("RiDiskV", Request::Disk, {height, radius, thetamax}, n, tokens, values);
}
RtVoid RiTorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax, RtInt n,
                RtToken tokens[], RtPointer values[]) {
    writeQuadric("RiTorusV", Request::Torus, {majorradius, minorradius, phimin, phimax, thetamax}, n, tokens, values);
}

RtVoid RiBlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], RtInt n,
                 RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiBlobbyV");
    if (!stream) return;
    std::string why;
    auto counts = blobbyCounts(nleaf, &why);
    // Each array may be null when its count is 0. The test is skipped when blobbyCounts has
    // already refused, so that its reason is the one reported.
    if (counts &&
        (ncode < 0 || nflt < 0 || nstr < 0 || (ncode > 0 && !code) || (nflt > 0 && !flt) || (nstr > 0 && !str))) {
        counts.reset();
        why = "code, float and string counts must match their arrays";
    }
    writePrimitive(
        "RiBlobbyV", *stream, counts, why, Request::Blobby,
        [&](RibEncoder& e) {
            // Only nleaf is written as a number of its own; ncode, nflt and nstr go to the encoder
            // as the lengths of their arrays.
            e.integer(nleaf);
            e.integers(code, static_cast<std::size_t>(ncode));
            e.reals(flt, static_cast<std::size_t>(nflt));
            e.strings(str, static_cast<std::size_t>(nstr));
        },
        n, tokens, values);
}

RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) {
    RibStream* stream = RibStream::current("RiCurvesV");
    if (!stream) return;
    // The reason reported when type or wrap is null, as curvesCounts is then not called.
    std::string why = "needs a type and a wrap mode";
    std::optional<ClassCounts> counts;
    // Curves run in one direction only, so just the v step is taken from the stream's sizing
    // state.
    if (type && wrap) counts = curvesCounts(type, ncurves, nvertices, wrap, stream->sizing().vstep, &why);
    writePrimitive(
        "RiCurvesV", *stream, counts, why, Request::Curves,
        [&](RibEncoder& e) {
            e.string(type);
            e.integers(nvertices, static_cast<std::size_t>(ncurves));
            e.string(wrap);
        },
        n, tokens, values);
}

RtVoid RiPointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiPointsV");
    if (!stream) return;
    std::string why;
    // As with RiPolygonV, the count sizes the parameters and is not written itself.
    const auto counts = pointsCounts(npoints, &why);
    writePrimitive(
        "RiPointsV", *stream, counts, why, Request::Points, [](RibEncoder&) {}, n, tokens, values);
}

RtVoid RiSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                          RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                          RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiSubdivisionMeshV");
    if (!stream) return;
    std::string why;
    auto counts = pointsPolygonsCounts(nfaces, nvertices, vertices, &why);
    // Must start at zero, since tagsFit adds to these totals. They become the lengths of intargs
    // and floatargs in the callback.
    std::uint64_t taken[2] = {0, 0};
    // The order must match that of the counts in nargs, integers before floats, since tagsFit
    // pairs the two by index.
    const void* const arguments[2] = {intargs, floatargs};
    // tagsFit runs as this call's argument, even when the face counts were refused, so the totals
    // are filled in before the callback reads them.
    refuseUnfitMesh(scheme, tagsFit(ntags, tags, nargs, 2, arguments, taken), counts, why);
    writePrimitive(
        "RiSubdivisionMeshV", *stream, counts, why, Request::SubdivisionMesh,
        [&](RibEncoder& e) {
            e.string(scheme);
            e.integers(nvertices, static_cast<std::size_t>(nfaces));
            e.integers(vertices, sizeOf(counts->faceVarying));
            e.strings(tags, static_cast<std::size_t>(ntags));
            // Two counts for each tag, so 3 tags write 6 numbers.
            e.integers(nargs, static_cast<std::size_t>(ntags) * 2);
            e.integers(intargs, sizeOf(taken[0]));
            e.reals(floatargs, sizeOf(taken[1]));
        },
        n, tokens, values);
}

RtVoid RiHierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                      RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                      RtToken stringargs[], RtInt n, RtToken tokens[], RtPointer values[]) {
    const char* call = "RiHierarchicalSubdivisionMeshV";
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    std::string why;
    auto counts = pointsPolygonsCounts(nfaces, nvertices, vertices, &why);
    std::uint64_t taken[3] = {0, 0, 0};
    // The third entry pairs with the third count of each tag, the one for strings.
    const void* const arguments[3] = {intargs, floatargs, stringargs};
    bool fit = tagsFit(ntags, tags, nargs, 3, arguments, taken);
    // tagsFit checks only that the string array exists, so each string in it is checked here. The
    // loop relies on that earlier result: when fit is false it does not touch the array.
    for (std::uint64_t i = 0; fit && i < taken[2]; ++i) fit = stringargs[i] != nullptr;
    refuseUnfitMesh(scheme, fit, counts, why);
    writePrimitive(
        call, *stream, counts, why, Request::HierarchicalSubdivisionMesh,
        [&](RibEncoder& e) {
            e.string(scheme);
            e.integers(nvertices, static_cast<std::size_t>(nfaces));
            e.integers(vertices, sizeOf(counts->faceVarying));
            e.strings(tags, static_cast<std::size_t>(ntags));
            e.integers(nargs, static_cast<std::size_t>(ntags) * 3);
            e.integers(intargs, sizeOf(taken[0]));
            e.reals(floatargs, sizeOf(taken[1]));
            e.strings(stringargs, sizeOf(taken[2]));
        },
        n, tokens, values);
}

RtVoid RiVolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiVolumeV");
    if (!stream) return;
    std::string why;
    // Here the counts come first and the null test after them, so a missing type or bound is the
    // reason reported even when the dimensions are wrong as well. Resetting counts that are
    // already empty does no harm.
    auto counts = volumeCounts(dimensions, &why);
    if (!type || !bound) {
        counts.reset();
        why = "no type or bound given";
    }
    writePrimitive(
        "RiVolumeV", *stream, counts, why, Request::Volume,
        [&](RibEncoder& e) {
            e.string(type);
            // A bound is six floats, a minimum and a maximum for each of three axes.
            e.reals(bound, 6);
            e.integers(dimensions, 3);
        },
        n, tokens, values);
}

RtVoid RiGeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamedList("RiGeometryV", Request::Geometry, type, n, tokens, values);
}
}
