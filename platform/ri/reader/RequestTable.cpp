/*
 * Maps the name of each known RIB request to a function that replays it as a call of the Ri
 * interface. replayRequest() finds the function in table(), and the function takes the arguments
 * in file order, works out how many values each parameter must carry, and makes its call only
 * while the arguments are still ok(). Requests of the same shape share a template that has the Ri
 * function as a parameter; the others have a function of their own. Lights and objects go through
 * currentHandles(), which links what the file calls them to the handles made here, so a definition
 * must be replayed before its uses. Sizes that depend on earlier requests come from
 * currentSizing().
 */
#include "RequestTable.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "HandlesAsRead.h"
#include "PrimitiveCounts.h"
#include "Procedurals.h"
#include "ReadSession.h"
#include "Report.h"
#include "RibHandles.h"
#include "RibStream.h"
#include "StandardLookup.h"
#include "StreamSizing.h"
#include "ri.h"

namespace ri::reader {

namespace {

using Replay = void (*)(RequestArguments&);
using Matrix = RtFloat (*)[4];

// Views 16 consecutive floats as four rows of four without copying, so the values must outlive the
// matrix. A null pointer stays null.
Matrix asMatrix(RtFloat* values) { return reinterpret_cast<Matrix>(values); }

// Which of the renderers' declarations a request's parameters may use: none, those of
// the request, or those of the request and the category its name gives.
enum class Scope { None, Request, Category };

// The name must be the one just read from the request. After a failed read it is an empty text
// rather than null, so passing it on is harmless.
ParameterScope scopeOf(Scope scope, const RequestArguments& a, const char* name) {
    if (scope == Scope::None) return {};
    return {a.request(), scope == Scope::Category ? name : ""};
}

// Shaders, options, attributes and the like: a name, then parameters of one value each.
template <RtVoid (*Call)(RtToken, RtInt, RtToken[], RtPointer[]), Scope S = Scope::None>
void namedList(RequestArguments& a) {
    // The name is taken first because the category scope needs it to look up the parameters that
    // follow. Default ClassCounts are passed, since no primitive is there to size them.
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{}, scopeOf(S, a, name));
    if (a.ok()) Call(name, p.n(), p.tokenArray(), p.valueArray());
}

// Requests of a few names and then a parameter list.
template <RtVoid (*Call)(RtToken, RtToken, RtInt, RtToken[], RtPointer[])>
void twoNamesAndList(RequestArguments& a) {
    RtToken first = a.string();
    RtToken second = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) Call(first, second, p.n(), p.tokenArray(), p.valueArray());
}

void shaderLayer(RequestArguments& a) {
    RtToken type = a.string();
    RtToken name = a.string();
    RtToken layer = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) RiShaderLayerV(type, name, layer, p.n(), p.tokenArray(), p.valueArray());
}

void connectShaderLayers(RequestArguments& a) {
    RtToken type = a.string();
    RtToken layer1 = a.string();
    RtToken variable1 = a.string();
    RtToken layer2 = a.string();
    RtToken variable2 = a.string();
    a.expectEnd();
    if (a.ok()) RiConnectShaderLayers(type, layer1, variable1, layer2, variable2);
}

// Even a request without arguments is checked: a stray value after it fails the request, and the
// call is not made.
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
    // Both forms are accepted, two numbers or one array of two. The pointer is valid even after a
    // failure, but it is read only once ok() has been confirmed.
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
    // All six numbers are passed on as one block, in file order.
    RtFloat* v = a.reals(6);
    a.expectEnd();
    if (a.ok()) Call(v);
}

template <RtVoid (*Call)(RtFloat*)>
void color(RequestArguments& a) {
    // A color has as many numbers as the stream has color samples at this point, so the same
    // request may need 3 numbers in one place and 4 after a ColorSamples that sets four.
    RtFloat* v = a.reals(static_cast<std::size_t>(currentSizing().colorSamples));
    a.expectEnd();
    if (a.ok()) Call(v);
}

template <RtVoid (*Call)(RtMatrix)>
void matrix(RequestArguments& a) {
    // The sixteen numbers may come loose or as one array; any other number of values fails the
    // request.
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
    // Numbers with a fraction are refused, not truncated, before the call can see them.
    const RtInt i = a.integer();
    a.expectEnd();
    if (a.ok()) Call(i);
}

// Takes and checks the number, so that a malformed version request still fails, but makes no call.
void version(RequestArguments& a) {
    // The stream being written states its own version.
    a.real();
    a.expectEnd();
}

void declare(RequestArguments& a) {
    RtToken name = a.string();
    RtToken declaration = a.string();
    a.expectEnd();
    if (!a.ok()) return;
    // A type of a newer renderer is its business: the declaration goes on as read, and
    // the name stays undeclared here, so its values keep the shape they show.
    std::string why;
    if (!parseTypeDeclaration(declaration, &why) || isInlineDeclaration(name)) {
        // An empty reason means that the type itself gave no complaint and the name is at fault,
        // so the message is made here. Where both are bad, the reason about the type is the one
        // given.
        a.carryAsRead(why.empty() ? "\"" + std::string(name) + "\" is not a parameter name" : why);
        return;
    }
    RiDeclare(name, declaration);
}

// Works on the handler's name alone and writes the request from it; no handler function is looked
// up or installed here. A name other than the three known ones fails the request.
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
    // The filter is looked up only after all arguments have been read properly; otherwise name
    // could be the empty placeholder, and the search would be pointless.
    const RtFilterFunc filter = a.ok() ? filterNamed(name) : nullptr;
    // A null filter becomes a failure here, so that the call below always gets a function.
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
    // Display is always scoped by its own name, with no category, whatever its type argument says.
    ParameterList& p = a.parameters(ClassCounts{}, ParameterScope{"Display", ""});
    if (a.ok()) RiDisplayV(name, type, mode, p.n(), p.tokenArray(), p.valueArray());
}

void colorSamples(RequestArguments& a) {
    const Span<RtFloat> toColor = a.realArray();
    const Span<RtFloat> toRgb = a.realArray();
    a.expectEnd();
    // Both arrays hold three numbers per sample, one array for each direction of the conversion.
    // Twelve numbers in each mean 4 samples; 12 and 9 are refused, and so are two empty arrays.
    if (a.ok() && (toColor.size == 0 || toColor.size % 3 != 0 || toColor.size != toRgb.size))
        a.fail("expects two arrays of 3n numbers each");
    if (a.ok()) RiColorSamples(static_cast<RtInt>(toColor.size / 3), toColor.data, toRgb.data);
}

void option(RequestArguments& a) {
    RtToken name = a.string();
    // The option's name serves as the category. The parameters are read even for "rib", so
    // mistakes in them are still reported although the call is then skipped.
    ParameterList& p = a.parameters(ClassCounts{}, ParameterScope{"Option", name});
    // The "rib" options choose how the writing library encodes its output; the stream
    // being written has its own, and a file read into it must not change them.
    if (a.ok() && std::strcmp(name, "rib") != 0) RiOptionV(name, p.n(), p.tokenArray(), p.valueArray());
}

void textureCoordinates(RequestArguments& a) {
    // Four pairs of numbers, given loose or as one array of eight.
    const RtFloat* v = a.reals(8);
    a.expectEnd();
    if (a.ok()) RiTextureCoordinates(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

// What the file calls a light or object: its number, or (in newer files) its name.
struct FileHandle {
    std::string id;  // as RibHandles keys it
    HandleAsRead spelled;
};

FileHandle handleArgument(RequestArguments& a) {
    FileHandle handle;
    // Decided by the kind of the argument, not by its text: the string "1" is a name and 1 is a
    // number, and they are turned into keys by different functions.
    if (a.nextIsString()) {
        handle.spelled.name = a.string();
        handle.id = RibHandles::nameId(handle.spelled.name);
    } else {
        handle.spelled.number = a.integer();
        handle.id = RibHandles::numberId(handle.spelled.number);
    }
    return handle;
}

template <Request R, RtLightHandle (*Call)(RtToken, RtInt, RtToken[], RtPointer[])>
void lightSource(RequestArguments& a) {
    RtToken name = a.string();
    // Parameters come in pairs, so an odd count of what follows means the light's id
    // is there; older files leave it out, and the stream numbers such a light.
    const bool named = a.remaining() % 2 == 1;
    // The id has to be taken before the parameters, or it would be read as the first token and
    // fail the request.
    const FileHandle id = named ? handleArgument(a) : FileHandle{};
    ParameterList& p = a.parameters(ClassCounts{});
    if (!a.ok()) return;
    // With an id, the light is written under the file's own spelling; without one, the plain Ri
    // call picks the handle.
    const RtLightHandle handle = named ? lightSourceAsRead(R, name, id.spelled, p.n(), p.tokenArray(), p.valueArray())
                                       : Call(name, p.n(), p.tokenArray(), p.valueArray());
    // Registered only when a handle came back. A light without an id is not registered, since the
    // file has nothing to call it by.
    if (named && handle) currentHandles().light(id.id, handle);
}

// Looks up the handle under which lightSource() or light() registered this id.
void illuminate(RequestArguments& a) {
    const FileHandle id = handleArgument(a);
    const RtInt onoff = a.integer();
    a.expectEnd();
    if (!a.ok()) return;
    // A light of another file (the frame that reads this archive) is the renderer's
    // to find: the request goes on as read.
    if (const RtLightHandle light = currentHandles().light(id.id))
        RiIlluminate(light, onoff != 0);
    else
        a.carryAsRead("no light " + id.id + " was made before in what was read");
}

void objectBegin(RequestArguments& a) {
    const FileHandle id = handleArgument(a);
    a.expectEnd();
    if (!a.ok()) return;
    // The object is registered as soon as it is begun, and only if a handle came back;
    // objectInstance() finds it by the same key.
    if (const RtObjectHandle handle = objectBeginAsRead(id.spelled)) currentHandles().object(id.id, handle);
}

// An id that is not registered is no error: the request is written out with its arguments
// unchanged, as illuminate() does for lights.
void objectInstance(RequestArguments& a) {
    const FileHandle id = handleArgument(a);
    a.expectEnd();
    if (!a.ok()) return;
    if (const RtObjectHandle object = currentHandles().object(id.id))
        RiObjectInstance(object);
    else
        a.carryAsRead("no object " + id.id + " was defined before in what was read");
}

void depthOfField(RequestArguments& a) {
    // Without arguments: a pinhole camera, whose f-stop is infinite.
    if (a.atEnd()) {
        RiDepthOfField(RI_INFINITY, 0, 0);
        return;
    }
    const RtFloat* v = a.reals(3);
    a.expectEnd();
    if (a.ok()) RiDepthOfField(v[0], v[1], v[2]);
}

void clippingPlane(RequestArguments& a) {
    const RtFloat* v = a.reals(6);
    a.expectEnd();
    if (a.ok()) RiClippingPlane(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void geometricApproximation(RequestArguments& a) {
    RtToken type = a.string();
    const RtFloat value = a.real();
    a.expectEnd();
    if (a.ok()) RiGeometricApproximation(type, value);
}

void matte(RequestArguments& a) {
    // Read as an integer and turned into a boolean, so any nonzero value means on.
    const RtInt onoff = a.integer();
    a.expectEnd();
    if (a.ok()) RiMatte(onoff != 0);
}

// A basis is either a known name or 16 numbers. An unknown name returns null but also fails the
// request, so the null does not reach RiBasis.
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
    // When both bases are given as numbers, each has storage of its own, so reading v leaves u
    // untouched.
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

// Turns missing counts into the request's error, with the reason the counting function gave. After
// an earlier failure the counts are missing too, but then the first error stands.
void withCounts(RequestArguments& a, const std::optional<ClassCounts>& counts, const std::string& why) {
    if (a.ok() && !counts) a.fail(why);
}

void polygon(RequestArguments& a) {
    // Polygon states no vertex count, so it is derived from the parameters: if "P" carries 12
    // floats at 3 per point, there are 4 vertices. Nothing is taken yet; parameters() below reads
    // the same list from its start.
    const RtInt nvertices = a.verticesFromParameters();
    std::string why;
    const auto counts = a.ok() ? polygonCounts(nvertices, &why) : std::nullopt;
    withCounts(a, counts, why);
    // Must come before *counts, which would be undefined on an empty optional.
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPolygonV(nvertices, p.n(), p.tokenArray(), p.valueArray());
}

void points(RequestArguments& a) {
    // Derived in the same way as for polygon(): the first vertex parameter fixes the number, and
    // all the others are then checked against it.
    const RtInt npoints = a.verticesFromParameters();
    std::string why;
    const auto counts = a.ok() ? pointsCounts(npoints, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiPointsV(npoints, p.n(), p.tokenArray(), p.valueArray());
}

// Narrows to the integer type in which the Ri calls take their lengths.
RtInt countOf(const Span<RtInt>& s) { return static_cast<RtInt>(s.size); }

void pointsPolygons(RequestArguments& a) {
    const Span<RtInt> nvertices = a.integerArray();
    const Span<RtInt> vertices = a.integerArray();
    // Checked before the counting function gets the bare pointers, which carry no lengths. Counts
    // of [4 3] need exactly 7 vertex indices.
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
    // The arrays are checked as a chain: loop counts of [1 2] need 3 vertex counts, and if those
    // are [4 4 3], then 11 vertex indices must follow. Either break fails the request before the
    // pointers are used.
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
    // The type alone decides how many control points a patch has; an unusable type comes back as
    // no counts, with the reason in why.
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
    // The mesh's counts depend on the basis steps in force as well as on its own arguments, so the
    // same PatchMesh can need different numbers of values after a different Basis.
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
    // With n = 7 and order 4, exactly 11 knots are needed. The sum is made in 64 bits because n +
    // order may exceed an RtInt.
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
    // Both knot vectors are checked before the counts are worked out, since the Ri call gets only
    // their pointers and relies on n and order for the lengths.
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
    // The request has no parameter list, so the nine arrays must be all there is.
    a.expectEnd();
    // Everything per curve is measured against the order array: ncurves of [1 2] means 3 curves,
    // so order must have 3 entries.
    a.sumIs(ncurves, order.size, "the curve counts");
    // Must precede the loop below, which indexes n by the length of order.
    if (a.ok() && (min.size != order.size || max.size != order.size || n.size != order.size))
        a.fail("order, min, max and n must have one entry per curve");
    // Also proves that the entries of n are not negative, which the unsigned sum in the loop
    // relies on.
    a.sumIs(n, u.size, "the control point counts");
    if (a.ok() && (v.size != u.size || w.size != u.size)) a.fail("u, v and w must have one entry per control point");
    if (a.ok()) {
        // Adds up n + order over the curves: two curves of order 4 and 3 with 7 and 5 control
        // points need 11 + 8 = 19 knots in the one knot array.
        std::uint64_t knots = 0;
        for (std::size_t i = 0; i < order.size; ++i) {
            if (order[i] < 1) a.fail("an order below 1");
            // An order below 1 has already failed the request; clamping it only keeps the unsigned
            // sum from wrapping.
            knots += std::uint64_t(std::max(order[i], 0)) + std::uint64_t(n[i]);
        }
        if (a.ok() && knots != knot.size) a.fail("the knots must number n + order for every curve");
    }
    if (a.ok())
        RiTrimCurve(countOf(ncurves), ncurves.data, order.data, knot.data, min.data, max.data, n.data, u.data, v.data,
                    w.data);
}

// The quadrics: their own numbers, then parameters with the counts every quadric has.
void sphere(RequestArguments& a) {
    // Exactly four numbers precede the parameters. In Sphere 1 -1 1 "P" the string turns up where
    // the fourth number belongs, and the request fails there rather than taking the string as a
    // token.
    const RtFloat* v = a.reals(4);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiSphereV(v[0], v[1], v[2], v[3], p.n(), p.tokenArray(), p.valueArray());
}

void cone(RequestArguments& a) {
    const RtFloat* v = a.reals(3);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiConeV(v[0], v[1], v[2], p.n(), p.tokenArray(), p.valueArray());
}

void cylinder(RequestArguments& a) {
    const RtFloat* v = a.reals(4);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiCylinderV(v[0], v[1], v[2], v[3], p.n(), p.tokenArray(), p.valueArray());
}

void hyperboloid(RequestArguments& a) {
    // The seven numbers are two points and an angle: v and v + 3 point into one block, which stays
    // in place until the call is done.
    RtFloat* v = a.reals(7);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiHyperboloidV(v, v + 3, v[6], p.n(), p.tokenArray(), p.valueArray());
}

void paraboloid(RequestArguments& a) {
    const RtFloat* v = a.reals(4);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiParaboloidV(v[0], v[1], v[2], v[3], p.n(), p.tokenArray(), p.valueArray());
}

void disk(RequestArguments& a) {
    // Height, radius and sweep angle come first; what follows them must be parameter pairs.
    const RtFloat* v = a.reals(3);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiDiskV(v[0], v[1], v[2], p.n(), p.tokenArray(), p.valueArray());
}

void torus(RequestArguments& a) {
    // Five numbers here, one more than a sphere or cylinder takes; they are passed on in file
    // order.
    const RtFloat* v = a.reals(5);
    ParameterList& p = a.parameters(quadricCounts());
    if (a.ok()) RiTorusV(v[0], v[1], v[2], v[3], v[4], p.n(), p.tokenArray(), p.valueArray());
}

void generalPolygon(RequestArguments& a) {
    const Span<RtInt> nvertices = a.integerArray();
    std::string why;
    // There is no index array to compare with the loop counts. The vertices follow from the counts
    // alone, and the sizes of the parameters are what must agree with them.
    const auto counts = a.ok() ? generalPolygonCounts(countOf(nvertices), nvertices.data, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiGeneralPolygonV(countOf(nvertices), nvertices.data, p.n(), p.tokenArray(), p.valueArray());
}

// A texture request's filter, by its RIB name.
RtFilterFunc filterArgument(RequestArguments& a) {
    RtToken name = a.string();
    const RtFilterFunc filter = a.ok() ? filterNamed(name) : nullptr;
    if (a.ok() && !filter) a.fail(std::string("unknown filter \"") + name + "\"");
    return filter;
}

template <RtVoid (*Call)(RtString, RtString, RtToken, RtToken, RtFilterFunc, RtFloat, RtFloat, RtInt, RtToken[],
                         RtPointer[])>
void makeWrappedTexture(RequestArguments& a) {
    RtToken picture = a.string();
    RtToken texture = a.string();
    RtToken swrap = a.string();
    RtToken twrap = a.string();
    // The filter stands between the names and the widths in the file, so it has to be taken at
    // this point; moving the call would shift every argument after it.
    const RtFilterFunc filter = filterArgument(a);
    const RtFloat* widths = a.reals(2);
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok())
        Call(picture, texture, swrap, twrap, filter, widths[0], widths[1], p.n(), p.tokenArray(), p.valueArray());
}

void makeLatLongEnvironment(RequestArguments& a) {
    RtToken picture = a.string();
    RtToken texture = a.string();
    const RtFilterFunc filter = filterArgument(a);
    const RtFloat* widths = a.reals(2);
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok())
        RiMakeLatLongEnvironmentV(picture, texture, filter, widths[0], widths[1], p.n(), p.tokenArray(),
                                  p.valueArray());
}

void makeCubeFaceEnvironment(RequestArguments& a) {
    RtToken faces[6];
    // The faces are taken in file order and passed on in that order. Once one is missing, the rest
    // are filled with the empty text, so no entry is left uninitialized.
    for (RtToken& face : faces) face = a.string();
    RtToken texture = a.string();
    const RtFloat fov = a.real();
    const RtFilterFunc filter = filterArgument(a);
    const RtFloat* widths = a.reals(2);
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok())
        RiMakeCubeFaceEnvironmentV(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], texture, fov, filter,
                                   widths[0], widths[1], p.n(), p.tokenArray(), p.valueArray());
}

void archiveBegin(RequestArguments& a) {
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok()) RiArchiveBeginV(name, p.n(), p.tokenArray(), p.valueArray());
}

void blobby(RequestArguments& a) {
    const RtInt nleaf = a.integer();
    const Span<RtInt> code = a.integerArray();
    const Span<RtFloat> flt = a.realArray();
    const Span<RtToken> str = a.stringArray();
    std::string why;
    // The number of leaves alone sizes the parameters; the code, float and string arrays are
    // passed on with their own lengths.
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

// A subdivision mesh's tags: each has one argument count per kind of argument (integers,
// floats and, in the hierarchical mesh, strings), and the counts of each kind add up to
// the arguments of that kind that follow.
void checkTagArguments(RequestArguments& a, std::size_t tagCount, const Span<RtInt>& nargs,
                       std::initializer_list<std::size_t> argumentsOfKind) {
    // Two kinds for SubdivisionMesh, three for the hierarchical mesh. The array of totals below
    // has room for three, so a longer list must not be passed.
    const std::size_t kinds = argumentsOfKind.size();
    if (!a.ok()) return;
    // Two tags need 4 counts in the plain mesh and 6 in the hierarchical one. This also ensures
    // that the counts divide evenly among the tags.
    if (nargs.size != kinds * tagCount) {
        a.fail(kinds == 2 ? "expects two argument counts per tag" : "expects three argument counts per tag");
        return;
    }
    std::uint64_t taken[3] = {0, 0, 0};
    for (std::size_t i = 0; i < nargs.size; ++i) {
        if (nargs[i] < 0) a.fail("a negative tag argument count");
        // The counts are interleaved by tag, so the remainder gives the kind. For two tags with [0
        // 1 2 0], the integers total 0 + 2 = 2 and the floats 1 + 0 = 1. A negative count has
        // already failed the request and adds nothing.
        taken[i % kinds] += std::uint64_t(std::max(nargs[i], 0));
    }
    std::size_t kind = 0;
    // The sizes must be listed in the same order as the counts of one tag: integers, floats, then
    // strings.
    for (const std::size_t given : argumentsOfKind) {
        if (a.ok() && taken[kind] != given) a.fail("the tag argument counts do not match the arguments that follow");
        ++kind;
    }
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
        checkTagArguments(a, tags.size, nargs, {intargs.size, floatargs.size});
    }
    // Checked after the tags because their arrays are taken in between; an error in the tags is
    // thus reported first.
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
    // The times come as one argument, and the length of the array is the number of motion samples.
    const Span<RtFloat> times = a.realArray();
    a.expectEnd();
    if (a.ok()) RiMotionBeginV(static_cast<RtInt>(times.size), times.data);
}

void readArchive(RequestArguments& a) {
    RtToken name = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (!a.ok()) return;
    // Expanding, the archive's requests take its place, as a renderer reads them;
    // otherwise, or when it cannot be opened, the request is passed on as read for
    // whoever reads the stream.
    if (!expandsHere() || !readArchiveFile(name, "ReadArchive", nullptr))
        RiReadArchiveV(name, nullptr, p.n(), p.tokenArray(), p.valueArray());
}

// A path-tracing light: its handle is a name that Illuminate refers to.
void light(RequestArguments& a) {
    RtToken name = a.string();
    RtToken handle = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (!a.ok()) return;
    if (const RtLightHandle made = RiLightV(name, handle, p.n(), p.tokenArray(), p.valueArray()))
        currentHandles().light(RibHandles::nameId(handle), made);
}

void makeBrickMap(RequestArguments& a) {
    // The names come as one array, whose length becomes the first argument of the call.
    const Span<RtToken> clouds = a.stringArray();
    RtToken brickMap = a.string();
    ParameterList& p = a.parameters(ClassCounts{});
    if (a.ok())
        RiMakeBrickMapV(static_cast<RtInt>(clouds.size), clouds.data, brickMap, p.n(), p.tokenArray(), p.valueArray());
}

void hierarchicalSubdivisionMesh(RequestArguments& a) {
    RtToken scheme = a.string();
    const Span<RtInt> nvertices = a.integerArray();
    const Span<RtInt> vertices = a.integerArray();
    // The tag arrays are required here: a request without tags must still give all five, empty,
    // before its parameters.
    const Span<RtToken> tags = a.stringArray();
    const Span<RtInt> nargs = a.integerArray();
    const Span<RtInt> intargs = a.integerArray();
    const Span<RtFloat> floatargs = a.realArray();
    const Span<RtToken> stringargs = a.stringArray();
    // Each tag has three counts, so one tag with [1 2 0] needs 1 integer, 2 floats and no string.
    checkTagArguments(a, tags.size, nargs, {intargs.size, floatargs.size, stringargs.size});
    a.sumIs(nvertices, vertices.size, "the vertex counts");
    std::string why;
    const auto counts =
        a.ok() ? pointsPolygonsCounts(countOf(nvertices), nvertices.data, vertices.data, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok())
        RiHierarchicalSubdivisionMeshV(scheme, countOf(nvertices), nvertices.data, vertices.data,
                                       static_cast<RtInt>(tags.size), tags.data, nargs.data, intargs.data,
                                       floatargs.data, stringargs.data, p.n(), p.tokenArray(), p.valueArray());
}

void volume(RequestArguments& a) {
    RtToken type = a.string();
    RtFloat* bound = a.reals(6);
    const Span<RtInt> dimensions = a.integerArray();
    // Must come before volumeCounts(), which gets only a pointer and is told nothing of the
    // length.
    if (a.ok() && dimensions.size != 3) a.fail("expects three voxel counts");
    std::string why;
    const auto counts = a.ok() ? volumeCounts(dimensions.data, &why) : std::nullopt;
    withCounts(a, counts, why);
    if (!a.ok()) return;
    ParameterList& p = a.parameters(*counts);
    if (a.ok()) RiVolumeV(type, bound, dimensions.data, p.n(), p.tokenArray(), p.valueArray());
}

// The bound function is needed only when the request is written out; an expansion works from the
// generator and the parameters. The parameters are read first in both cases, so a faulty list
// fails the request before anything is expanded.
void procedural2(RequestArguments& a) {
    RtToken generator = a.string();
    RtToken boundFunction = a.string();
    ParameterList& p = a.parameters(ClassCounts{}, ParameterScope{"Procedural2", ""});
    // Expanding, the archive generators are read in place; the rest is written as read.
    if (a.ok() && !expandProcedural2(generator, p.n(), p.tokenArray(), p.valueArray()))
        RiProcedural2V(generator, boundFunction, p.n(), p.tokenArray(), p.valueArray());
}

// Built on the first call and then shared by later ones. The keys are views of string literals,
// which live as long as the program, so none dangles. Names are matched exactly, including case. A
// new request needs an entry here, and its function must check ok() before it calls anything.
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
        {"DepthOfField", depthOfField},
        {"Shutter", twoReals<RiShutter>},
        {"PixelSamples", twoReals<RiPixelSamples>},
        {"PixelFilter", pixelFilter},
        {"Exposure", twoReals<RiExposure>},
        {"Imager", namedList<RiImagerV>},
        {"Quantize", quantize},
        {"Display", display},
        {"DisplayChannel", namedList<RiDisplayChannelV>},
        {"Hider", namedList<RiHiderV, Scope::Request>},
        {"ColorSamples", colorSamples},
        {"RelativeDetail", oneReal<RiRelativeDetail>},
        {"Option", option},
        {"AttributeBegin", bare<RiAttributeBegin>},
        {"AttributeEnd", bare<RiAttributeEnd>},
        {"Color", color<RiColor>},
        {"Opacity", color<RiOpacity>},
        {"TextureCoordinates", textureCoordinates},
        {"LightSource", lightSource<Request::LightSource, RiLightSourceV>},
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
        {"Attribute", namedList<RiAttributeV, Scope::Category>},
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
        {"SolidBegin", oneString<RiSolidBegin>},
        {"SolidEnd", bare<RiSolidEnd>},
        {"ObjectBegin", objectBegin},
        {"ObjectEnd", bare<RiObjectEnd>},
        {"ObjectInstance", objectInstance},
        {"PixelVariance", oneReal<RiPixelVariance>},
        {"ClippingPlane", clippingPlane},
        {"AreaLightSource", lightSource<Request::AreaLightSource, RiAreaLightSourceV>},
        {"Illuminate", illuminate},
        {"Atmosphere", namedList<RiAtmosphereV>},
        {"Interior", namedList<RiInteriorV>},
        {"Exterior", namedList<RiExteriorV>},
        {"Deformation", namedList<RiDeformationV>},
        {"Orientation", oneString<RiOrientation>},
        {"GeometricApproximation", geometricApproximation},
        {"CoordSysTransform", oneString<RiCoordSysTransform>},
        {"GeneralPolygon", generalPolygon},
        {"Cone", cone},
        {"Cylinder", cylinder},
        {"Hyperboloid", hyperboloid},
        {"Paraboloid", paraboloid},
        {"Disk", disk},
        {"Torus", torus},
        {"MakeTexture", makeWrappedTexture<RiMakeTextureV>},
        {"MakeBump", makeWrappedTexture<RiMakeBumpV>},
        {"MakeLatLongEnvironment", makeLatLongEnvironment},
        {"MakeCubeFaceEnvironment", makeCubeFaceEnvironment},
        {"MakeShadow", twoNamesAndList<RiMakeShadowV>},
        {"ArchiveBegin", archiveBegin},
        {"ArchiveEnd", bare<RiArchiveEnd>},
        {"Resource", twoNamesAndList<RiResourceV>},
        {"ResourceBegin", bare<RiResourceBegin>},
        {"ResourceEnd", bare<RiResourceEnd>},
        {"IfBegin", oneString<RiIfBegin>},
        {"ElseIf", oneString<RiElseIf>},
        {"Else", bare<RiElse>},
        {"IfEnd", bare<RiIfEnd>},
        {"Camera", namedList<RiCameraV>},
        {"System", oneString<RiSystem>},
        {"Shader", twoNamesAndList<RiShaderV>},
        {"ShaderLayer", shaderLayer},
        {"ConnectShaderLayers", connectShaderLayers},
        {"VolumePixelSamples", twoReals<RiVolumePixelSamples>},
        {"ScopedCoordinateSystem", oneString<RiScopedCoordinateSystem>},
        {"Procedural2", procedural2},
        {"Bxdf", twoNamesAndList<RiBxdfV>},
        {"Pattern", twoNamesAndList<RiPatternV>},
        {"Integrator", twoNamesAndList<RiIntegratorV>},
        {"Light", light},
        {"LightFilter", twoNamesAndList<RiLightFilterV>},
        {"DisplayFilter", twoNamesAndList<RiDisplayFilterV>},
        {"SampleFilter", twoNamesAndList<RiSampleFilterV>},
        {"Displace", twoNamesAndList<RiDisplaceV>},
        {"HierarchicalSubdivisionMesh", hierarchicalSubdivisionMesh},
        {"Volume", volume},
        {"VPAtmosphere", namedList<RiVPAtmosphereV>},
        {"VPInterior", namedList<RiVPInteriorV>},
        {"VPSurface", namedList<RiVPSurfaceV>},
        {"PixelSampleImager", namedList<RiPixelSampleImagerV>},
        {"MakeBrickMap", makeBrickMap},
        {"EditBegin", namedList<RiEditBeginV>},
        {"EditEnd", bare<RiEditEnd>},
        {"EditAttributeBegin", oneString<RiEditAttributeBegin>},
        {"EditAttributeEnd", bare<RiEditAttributeEnd>},
        {"EditWorldBegin", namedList<RiEditWorldBeginV>},
        {"EditWorldEnd", bare<RiEditWorldEnd>},
    };
    return requests;
}

}  // namespace

// The result says only whether the name is known. A known request that failed still returns true,
// and its error is found in the arguments. For an unknown name nothing has been taken, so the
// caller can still use all the arguments.
bool replayRequest(const std::string& name, RequestArguments& arguments) {
    const auto found = table().find(name);
    if (found == table().end()) return false;
    // Has to be a named object: it then lives until the return and covers the whole replay, while
    // an unnamed temporary would be gone before the next statement.
    const BlocksAsRead keepingEveryBlock;
    found->second(arguments);
    return true;
}

}  // namespace ri::reader
