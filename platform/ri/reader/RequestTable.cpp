#include "RequestTable.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "PrimitiveCounts.h"
#include "Procedurals.h"
#include "ReadSession.h"
#include "Report.h"
#include "StandardLookup.h"
#include "StreamSizing.h"
#include "ri.h"

namespace ri::reader {

namespace {

using Replay = void (*)(RequestArguments&);
using Matrix = RtFloat (*)[4];

Matrix asMatrix(RtFloat* values) { return reinterpret_cast<Matrix>(values); }

// Shaders, options, attributes and the like: a name, then parameters of one value each.
template <RtVoid (*Call)(RtToken, RtInt, RtToken[], RtPointer[])>
void namedList(RequestArguments& a) {
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) Call(name, p.n(), p.tokenArray(), p.valueArray());
}

template <RtVoid (*Call)()>
void bare(RequestArguments& a) {
    a.expectEnd();
    if (a.ok()) Call();
}

template <RtVoid (*Call)(RtFloat)>
void oneReal(RequestArguments& a) {
    const RtFloat x = a.real();
    a.expectEnd();
    if (a.ok()) Call(x);
}

template <RtVoid (*Call)(RtFloat, RtFloat)>
void twoReals(RequestArguments& a) {
    const RtFloat* v = a.reals(2);
    a.expectEnd();
    if (a.ok()) Call(v[0], v[1]);
}

template <RtVoid (*Call)(RtFloat, RtFloat, RtFloat)>
void threeReals(RequestArguments& a) {
    const RtFloat* v = a.reals(3);
    a.expectEnd();
    if (a.ok()) Call(v[0], v[1], v[2]);
}

template <RtVoid (*Call)(RtFloat, RtFloat, RtFloat, RtFloat)>
void fourReals(RequestArguments& a) {
    const RtFloat* v = a.reals(4);
    a.expectEnd();
    if (a.ok()) Call(v[0], v[1], v[2], v[3]);
}

template <RtVoid (*Call)(RtFloat*)>
void bound(RequestArguments& a) {
    RtFloat* v = a.reals(6);
    a.expectEnd();
    if (a.ok()) Call(v);
}

template <RtVoid (*Call)(RtFloat*)>
void color(RequestArguments& a) {
    RtFloat* v = a.reals(static_cast<std::size_t>(currentSizing().colorSamples));
    a.expectEnd();
    if (a.ok()) Call(v);
}

template <RtVoid (*Call)(RtMatrix)>
void matrix(RequestArguments& a) {
    RtFloat* v = a.reals(16);
    a.expectEnd();
    if (a.ok()) Call(asMatrix(v));
}

template <RtVoid (*Call)(RtToken)>
void oneString(RequestArguments& a) {
    RtToken s = a.string();
    a.expectEnd();
    if (a.ok()) Call(s);
}

template <RtVoid (*Call)(RtInt)>
void oneInteger(RequestArguments& a) {
    const RtInt i = a.integer();
    a.expectEnd();
    if (a.ok()) Call(i);
}

void version(RequestArguments& a) {
    // The stream being written states its own version.
    a.real();
    a.expectEnd();
}

void declare(RequestArguments& a) {
    RtToken name = a.string();
    RtToken declaration = a.string();
    a.expectEnd();
    if (a.ok()) RiDeclare(name, declaration);
}

void errorHandler(RequestArguments& a) {
    RtToken name = a.string();
    a.expectEnd();
    if (!a.ok()) return;
    const std::string_view known = name;
    if (known == "ignore" || known == "print" || known == "abort")
        writeErrorHandlerRequest(name);
    else
        a.fail("unknown error handler \"" + std::string(known) + "\"; expected \"ignore\", \"print\" or \"abort\"");
}

void format(RequestArguments& a) {
    const RtInt x = a.integer();
    const RtInt y = a.integer();
    const RtFloat aspect = a.real();
    a.expectEnd();
    if (a.ok()) RiFormat(x, y, aspect);
}

void pixelFilter(RequestArguments& a) {
    RtToken name = a.string();
    const RtFloat* widths = a.reals(2);
    a.expectEnd();
    const RtFilterFunc filter = a.ok() ? filterNamed(name) : nullptr;
    if (a.ok() && !filter) a.fail(std::string("unknown filter \"") + name + "\"");
    if (a.ok()) RiPixelFilter(filter, widths[0], widths[1]);
}

void quantize(RequestArguments& a) {
    RtToken type = a.string();
    const RtInt one = a.integer();
    const RtInt min = a.integer();
    const RtInt max = a.integer();
    const RtFloat dither = a.real();
    a.expectEnd();
    if (a.ok()) RiQuantize(type, one, min, max, dither);
}

void display(RequestArguments& a) {
    RtToken name = a.string();
    RtToken type = a.string();
    RtToken mode = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) RiDisplayV(name, type, mode, p.n(), p.tokenArray(), p.valueArray());
}

void colorSamples(RequestArguments& a) {
    const Span<RtFloat> toColor = a.realArray();
    const Span<RtFloat> toRgb = a.realArray();
    a.expectEnd();
    if (a.ok() && (toColor.size == 0 || toColor.size % 3 != 0 || toColor.size != toRgb.size))
        a.fail("expects two arrays of 3n numbers each");
    if (a.ok()) RiColorSamples(static_cast<RtInt>(toColor.size / 3), toColor.data, toRgb.data);
}

void option(RequestArguments& a) {
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    // The "rib" options choose how the writing library encodes its output; the stream
    // being written has its own, and a file read into it must not change them.
    if (a.ok() && std::strcmp(name, "rib") != 0) RiOptionV(name, p.n(), p.tokenArray(), p.valueArray());
}

void textureCoordinates(RequestArguments& a) {
    const RtFloat* v = a.reals(8);
    a.expectEnd();
    if (a.ok()) RiTextureCoordinates(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void lightSource(RequestArguments& a) {
    RtToken name = a.string();
    // The light's number (or name) in the file: the stream being written numbers its
    // own lights. Parameters come in pairs, so an odd count means it is there.
    if (!a.atEnd() && !a.nextIsString()) {
        a.integer();
    } else if (a.nextIsString() && a.remaining() % 2 == 1) {
        a.string();
    }
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) RiLightSourceV(name, p.n(), p.tokenArray(), p.valueArray());
}

void matte(RequestArguments& a) {
    const RtInt onoff = a.integer();
    a.expectEnd();
    if (a.ok()) RiMatte(onoff != 0);
}

Matrix basisArgument(RequestArguments& a) {
    if (a.nextIsString()) {
        RtToken name = a.string();
        const Matrix basis = basisNamed(name);
        if (!basis) a.fail(std::string("unknown basis \"") + name + "\"");
        return basis;
    }
    return asMatrix(a.reals(16));
}

void basis(RequestArguments& a) {
    const Matrix u = basisArgument(a);
    const RtInt ustep = a.integer();
    const Matrix v = basisArgument(a);
    const RtInt vstep = a.integer();
    a.expectEnd();
    if (a.ok()) RiBasis(u, ustep, v, vstep);
}

void rotate(RequestArguments& a) {
    const RtFloat* v = a.reals(4);
    a.expectEnd();
    if (a.ok()) RiRotate(v[0], v[1], v[2], v[3]);
}

void skew(RequestArguments& a) {
    const RtFloat* v = a.reals(7);
    a.expectEnd();
    if (a.ok()) RiSkew(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

void withCounts(RequestArguments& a, const std::optional<ClassCounts>& counts, const std::string& why) {
    if (a.ok() && !counts) a.fail(why);
}

void polygon(RequestArguments& a) {
    const RtInt nvertices = a.verticesFromParameters();
    std::string why;
    const auto counts = a.ok() ? polygonCounts(nvertices, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPolygonV(nvertices, p.n(), p.tokenArray(), p.valueArray());
}

void points(RequestArguments& a) {
    const RtInt npoints = a.verticesFromParameters();
    std::string why;
    const auto counts = a.ok() ? pointsCounts(npoints, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPointsV(npoints, p.n(), p.tokenArray(), p.valueArray());
}

RtInt countOf(const Span<RtInt>& s) { return static_cast<RtInt>(s.size); }

void pointsPolygons(RequestArguments& a) {
    const Span<RtInt> nvertices = a.integerArray();
    const Span<RtInt> vertices = a.integerArray();
    a.sumIs(nvertices, vertices.size, "the vertex counts");
    std::string why;
    const auto counts =
        a.ok() ? pointsPolygonsCounts(countOf(nvertices), nvertices.data, vertices.data, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiPointsPolygonsV(countOf(nvertices), nvertices.data, vertices.data, p.n(), p.tokenArray(), p.valueArray());
}

void pointsGeneralPolygons(RequestArguments& a) {
    const Span<RtInt> nloops = a.integerArray();
    const Span<RtInt> nvertices = a.integerArray();
    const Span<RtInt> vertices = a.integerArray();
    a.sumIs(nloops, nvertices.size, "the loop counts");
    a.sumIs(nvertices, vertices.size, "the vertex counts");
    std::string why;
    std::uint64_t loops = 0;
    const auto counts =
        a.ok() ? generalPolygonsCounts(countOf(nloops), nloops.data, nvertices.data, vertices.data, &loops, &why)
               : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiPointsGeneralPolygonsV(countOf(nloops), nloops.data, nvertices.data, vertices.data, p.n(), p.tokenArray(),
                                 p.valueArray());
}

void patch(RequestArguments& a) {
    RtToken type = a.string();
    std::string why;
    const auto counts = a.ok() ? patchCounts(type, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPatchV(type, p.n(), p.tokenArray(), p.valueArray());
}

void patchMesh(RequestArguments& a) {
    RtToken type = a.string();
    const RtInt nu = a.integer();
    RtToken uwrap = a.string();
    const RtInt nv = a.integer();
    RtToken vwrap = a.string();
    const SizingState sizing = currentSizing();
    std::string why;
    const auto counts =
        a.ok() ? patchMeshCounts(type, nu, uwrap, nv, vwrap, sizing.ustep, sizing.vstep, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPatchMeshV(type, nu, uwrap, nv, vwrap, p.n(), p.tokenArray(), p.valueArray());
}

void knotsFit(RequestArguments& a, const Span<RtFloat>& knots, RtInt n, RtInt order, const char* what) {
    if (a.ok() && (n < 1 || order < 1 || std::int64_t(knots.size) != std::int64_t(n) + order))
        a.fail(std::string("the ") + what + " knots must number n + order, with both positive");
}

void nuPatch(RequestArguments& a) {
    const RtInt nu = a.integer();
    const RtInt uorder = a.integer();
    const Span<RtFloat> uknot = a.realArray();
    const RtFloat umin = a.real();
    const RtFloat umax = a.real();
    const RtInt nv = a.integer();
    const RtInt vorder = a.integer();
    const Span<RtFloat> vknot = a.realArray();
    const RtFloat vmin = a.real();
    const RtFloat vmax = a.real();
    knotsFit(a, uknot, nu, uorder, "u");
    knotsFit(a, vknot, nv, vorder, "v");
    std::string why;
    const auto counts = a.ok() ? nuPatchCounts(nu, uorder, nv, vorder, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiNuPatchV(nu, uorder, uknot.data, umin, umax, nv, vorder, vknot.data, vmin, vmax, p.n(), p.tokenArray(),
                   p.valueArray());
}

void trimCurve(RequestArguments& a) {
    const Span<RtInt> ncurves = a.integerArray();
    const Span<RtInt> order = a.integerArray();
    const Span<RtFloat> knot = a.realArray();
    const Span<RtFloat> min = a.realArray();
    const Span<RtFloat> max = a.realArray();
    const Span<RtInt> n = a.integerArray();
    const Span<RtFloat> u = a.realArray();
    const Span<RtFloat> v = a.realArray();
    const Span<RtFloat> w = a.realArray();
    a.expectEnd();
    a.sumIs(ncurves, order.size, "the curve counts");
    if (a.ok() && (min.size != order.size || max.size != order.size || n.size != order.size))
        a.fail("order, min, max and n must have one entry per curve");
    a.sumIs(n, u.size, "the control point counts");
    if (a.ok() && (v.size != u.size || w.size != u.size)) a.fail("u, v and w must have one entry per control point");
    if (a.ok()) {
        std::uint64_t knots = 0;
        for (std::size_t i = 0; i < order.size; ++i) {
            if (order[i] < 1) a.fail("an order below 1");
            knots += std::uint64_t(std::max(order[i], 0)) + std::uint64_t(n[i]);
        }
        if (a.ok() && knots != knot.size) a.fail("the knots must number n + order for every curve");
    }
    if (a.ok())
        RiTrimCurve(countOf(ncurves), ncurves.data, order.data, knot.data, min.data, max.data, n.data, u.data, v.data,
                    w.data);
}

void sphere(RequestArguments& a) {
    const RtFloat* v = a.reals(4);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiSphereV(v[0], v[1], v[2], v[3], p.n(), p.tokenArray(), p.valueArray());
}

void blobby(RequestArguments& a) {
    const RtInt nleaf = a.integer();
    const Span<RtInt> code = a.integerArray();
    const Span<RtFloat> flt = a.realArray();
    const Span<RtToken> str = a.stringArray();
    std::string why;
    const auto counts = a.ok() ? blobbyCounts(nleaf, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiBlobbyV(nleaf, countOf(code), code.data, static_cast<RtInt>(flt.size), flt.data, static_cast<RtInt>(str.size),
                  str.data, p.n(), p.tokenArray(), p.valueArray());
}

void curves(RequestArguments& a) {
    RtToken type = a.string();
    const Span<RtInt> nvertices = a.integerArray();
    RtToken wrap = a.string();
    std::string why;
    const auto counts = a.ok()
                            ? curvesCounts(type, countOf(nvertices), nvertices.data, wrap, currentSizing().vstep, &why)
                            : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiCurvesV(type, countOf(nvertices), nvertices.data, wrap, p.n(), p.tokenArray(), p.valueArray());
}

void subdivisionMesh(RequestArguments& a) {
    RtToken scheme = a.string();
    const Span<RtInt> nvertices = a.integerArray();
    const Span<RtInt> vertices = a.integerArray();
    Span<RtToken> tags;
    Span<RtInt> nargs, intargs;
    Span<RtFloat> floatargs;
    // The tags and their arguments are optional: without them the parameters follow.
    if (!a.atEnd() && !a.nextIsString()) {
        tags = a.stringArray();
        nargs = a.integerArray();
        intargs = a.integerArray();
        floatargs = a.realArray();
        if (a.ok() && nargs.size != 2 * tags.size) a.fail("expects two argument counts per tag");
        if (a.ok()) {
            std::uint64_t ints = 0, floats = 0;
            for (std::size_t i = 0; i < nargs.size; ++i) {
                if (nargs[i] < 0) a.fail("a negative tag argument count");
                (i % 2 == 0 ? ints : floats) += std::uint64_t(std::max(nargs[i], 0));
            }
            if (a.ok() && (ints != intargs.size || floats != floatargs.size))
                a.fail("the tag argument counts do not match the arguments that follow");
        }
    }
    a.sumIs(nvertices, vertices.size, "the vertex counts");
    std::string why;
    const auto counts =
        a.ok() ? pointsPolygonsCounts(countOf(nvertices), nvertices.data, vertices.data, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiSubdivisionMeshV(scheme, countOf(nvertices), nvertices.data, vertices.data, static_cast<RtInt>(tags.size),
                           tags.data, nargs.data, intargs.data, floatargs.data, p.n(), p.tokenArray(), p.valueArray());
}

void motionBegin(RequestArguments& a) {
    const Span<RtFloat> times = a.realArray();
    a.expectEnd();
    if (a.ok()) RiMotionBeginV(static_cast<RtInt>(times.size), times.data);
}

void readArchive(RequestArguments& a) {
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (!a.ok()) return;
    // Expanding, the archive's requests take its place, as a renderer reads them;
    // otherwise the request is passed on for whoever reads the stream.
    if (currentReadOptions().expandProcedurals)
        readNestedFile(name, "ReadArchive", nullptr, nullptr);
    else
        RiReadArchiveV(name, nullptr, p.n(), p.tokenArray(), p.valueArray());
}

const std::unordered_map<std::string_view, Replay>& table() {
    static const std::unordered_map<std::string_view, Replay> requests = {
        {"version", version},
        {"Declare", declare},
        {"ErrorHandler", errorHandler},
        {"FrameBegin", oneInteger<RiFrameBegin>},
        {"FrameEnd", bare<RiFrameEnd>},
        {"WorldBegin", bare<RiWorldBegin>},
        {"WorldEnd", bare<RiWorldEnd>},
        {"Format", format},
        {"FrameAspectRatio", oneReal<RiFrameAspectRatio>},
        {"ScreenWindow", fourReals<RiScreenWindow>},
        {"CropWindow", fourReals<RiCropWindow>},
        {"Projection", namedList<RiProjectionV>},
        {"Clipping", twoReals<RiClipping>},
        {"DepthOfField", threeReals<RiDepthOfField>},
        {"Shutter", twoReals<RiShutter>},
        {"PixelSamples", twoReals<RiPixelSamples>},
        {"PixelFilter", pixelFilter},
        {"Exposure", twoReals<RiExposure>},
        {"Imager", namedList<RiImagerV>},
        {"Quantize", quantize},
        {"Display", display},
        {"DisplayChannel", namedList<RiDisplayChannelV>},
        {"Hider", namedList<RiHiderV>},
        {"ColorSamples", colorSamples},
        {"RelativeDetail", oneReal<RiRelativeDetail>},
        {"Option", option},
        {"AttributeBegin", bare<RiAttributeBegin>},
        {"AttributeEnd", bare<RiAttributeEnd>},
        {"Color", color<RiColor>},
        {"Opacity", color<RiOpacity>},
        {"TextureCoordinates", textureCoordinates},
        {"LightSource", lightSource},
        {"Surface", namedList<RiSurfaceV>},
        {"Displacement", namedList<RiDisplacementV>},
        {"ShadingRate", oneReal<RiShadingRate>},
        {"ShadingInterpolation", oneString<RiShadingInterpolation>},
        {"Matte", matte},
        {"Bound", bound<RiBound>},
        {"Detail", bound<RiDetail>},
        {"DetailRange", fourReals<RiDetailRange>},
        {"ReverseOrientation", bare<RiReverseOrientation>},
        {"Sides", oneInteger<RiSides>},
        {"Basis", basis},
        {"Attribute", namedList<RiAttributeV>},
        {"Identity", bare<RiIdentity>},
        {"Transform", matrix<RiTransform>},
        {"ConcatTransform", matrix<RiConcatTransform>},
        {"Perspective", oneReal<RiPerspective>},
        {"Translate", threeReals<RiTranslate>},
        {"Rotate", rotate},
        {"Scale", threeReals<RiScale>},
        {"Skew", skew},
        {"CoordinateSystem", oneString<RiCoordinateSystem>},
        {"TransformBegin", bare<RiTransformBegin>},
        {"TransformEnd", bare<RiTransformEnd>},
        {"Polygon", polygon},
        {"PointsPolygons", pointsPolygons},
        {"PointsGeneralPolygons", pointsGeneralPolygons},
        {"Patch", patch},
        {"PatchMesh", patchMesh},
        {"NuPatch", nuPatch},
        {"TrimCurve", trimCurve},
        {"Sphere", sphere},
        {"Blobby", blobby},
        {"Curves", curves},
        {"Points", points},
        {"SubdivisionMesh", subdivisionMesh},
        {"Procedural", replayProcedural},
        {"Geometry", namedList<RiGeometryV>},
        {"MotionBegin", motionBegin},
        {"MotionEnd", bare<RiMotionEnd>},
        {"ReadArchive", readArchive},
    };
    return requests;
}

}  // namespace

bool replayRequest(const std::string& name, RequestArguments& arguments) {
    const auto found = table().find(name);
    if (found == table().end()) return false;
    found->second(arguments);
    return true;
}

}  // namespace ri::reader
