/*
 * Stands in for a renderer: the interface functions append their name and arguments to one shared
 * record instead of rendering, and those with a result return a fixed value. Arguments are turned
 * into variant entries by small helpers: numbers by value, pointers by address, parameter lists as
 * copied arrays of addresses. A test clears the record, drives the bridge, then compares calls()
 * with expected entries built by the same helpers. Equality and printing support those comparisons
 * and their failure messages. The record has no lock, so calls must not overlap between threads.
 */
#include "RecordingRenderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace recording {

namespace {

// The one list behind add(), calls() and clear(). Being local to the function, it is constructed
// on first use, so a call made during static initialisation already finds it ready.
std::vector<Call>& record() {
    static std::vector<Call> all;
    return all;
}

void add(const char* name, std::vector<Arg> args = {}) { record().push_back(Call{name, std::move(args)}); }

// Makes an argument count as an address, not as the text or numbers behind it. Expected calls must
// therefore use the very same object; an equal string elsewhere in memory does not match.
const void* ptr(const void* p) { return p; }

// The pairs of a variadic list, read the way a renderer reads them.
Parameters pairsOf(va_list pairs) {
    Parameters p;
    // A null token ends the list and has no value after it, so the token is tested before its
    // value is fetched. Token, value, token, value, null gives two pairs and n = 2.
    for (RtToken token = va_arg(pairs, RtToken); token != nullptr; token = va_arg(pairs, RtToken)) {
        p.tokens.push_back(token);
        p.values.push_back(va_arg(pairs, RtPointer));
    }
    p.n = static_cast<RtInt>(p.tokens.size());
    // A variadic call has no arrays to be null, so an empty list is marked the way noParameters()
    // is, and the two compare equal.
    p.tokensNull = p.valuesNull = p.tokens.empty();
    return p;
}

// Only the address is used, as the handle that lightHandle() returns; the value is never changed.
int lightCount = 0;

}  // namespace

// The count and null flags are compared apart from the vectors, because counted() can keep a
// nonzero n while copying no pairs. Tokens and values are pointers and compare by address.
bool operator==(const Parameters& a, const Parameters& b) {
    return a.n == b.n && a.tokensNull == b.tokensNull && a.valuesNull == b.valuesNull && a.tokens == b.tokens &&
           a.values == b.values;
}
// Exact float comparison without tolerance; a matrix holding a NaN does not even equal itself.
bool operator==(const MatrixValues& a, const MatrixValues& b) { return a.m == b.m; }
bool operator==(const Text& a, const Text& b) { return a.text == b.text; }
// Two arguments are equal only if they hold the same variant alternative, so the integer 1 does
// not match the float 1.0f and a changed argument type shows up as a difference.
bool operator==(const Call& a, const Call& b) { return a.name == b.name && a.args == b.args; }

// GoogleTest finds these overloads by argument-dependent lookup when it prints a failed
// comparison, so they must stay in the namespace of the types they print.
void PrintTo(const Parameters& p, std::ostream* os) {
    *os << "n=" << p.n << (p.tokensNull ? " tokens=null" : "") << (p.valuesNull ? " values=null" : "") << " [";
    // A token is a char pointer, which a stream would print as text; the cast prints the address,
    // which is what equality looks at, and avoids reading memory that may be gone by then.
    for (size_t i = 0; i < p.tokens.size(); ++i)
        *os << (i ? ", " : "") << static_cast<const void*>(p.tokens[i]) << ":" << p.values[i];
    *os << "]";
}
void PrintTo(const MatrixValues& m, std::ostream* os) {
    *os << "matrix[";
    for (size_t i = 0; i < m.m.size(); ++i) *os << (i ? " " : "") << m.m[i];
    *os << "]";
}
void PrintTo(const Text& t, std::ostream* os) { *os << '"' << t.text << '"'; }
// Prints a call much as it would be written in source: RiFormat with 640, 480 and 1.0f appears as
// RiFormat(640, 480, 1).
void PrintTo(const Call& c, std::ostream* os) {
    *os << c.name << "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        *os << (i ? ", " : "");
        std::visit(
            [os](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The choice has to be made at compile time, since the struct alternatives have no
                // stream operator and the plain ones have no PrintTo here. A new struct
                // alternative in Arg needs its own PrintTo overload.
                if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, const void*>)
                    *os << v;
                else
                    PrintTo(v, os);
            },
            c.args[i]);
    }
    *os << ")";
}

// Returns the live list, not a snapshot: later calls appear in it and clear() empties it, so copy
// it to keep it.
const std::vector<Call>& calls() { return record(); }
void clear() { record().clear(); }

RtLightHandle lightHandle() { return &lightCount; }
// A bridge that replaced the result with 0 or 1 would not match this value.
int intResult() { return -41; }
const char* textResult() {
    // Static storage keeps the pointer valid after the return and identical on each call, so a
    // test can compare the address itself.
    static const char text[] = "recorded text";
    return text;
}
SloArg* argResult() {
    // One zero-initialised object shared by the three argument lookups; anything a caller writes
    // into it stays visible to later lookups.
    static SloArg arg{};
    return &arg;
}
PtcPointCloud cloudResult() {
    // Serves only as a distinct address. The point cloud functions here record the handle and
    // never read through it.
    static int cloud;
    return reinterpret_cast<PtcPointCloud>(&cloud);
}

// Used both by the recording functions and by tests building expected calls, so both sides follow
// the same rules. When neither array is null, each must hold at least n entries. The pointers are
// copied, not the data that the values point to.
Parameters counted(RtInt n, RtToken tokens[], RtPointer values[]) {
    Parameters p;
    // Keeps the count exactly as received, even if it disagrees with the arrays: n = 3 with null
    // values is recorded as 3, values null and no pairs.
    p.n = n;
    p.tokensNull = tokens == nullptr;
    p.valuesNull = values == nullptr;
    // Pairs are copied only when both arrays exist; a zero or negative n copies none.
    for (RtInt i = 0; i < n && tokens != nullptr && values != nullptr; ++i) {
        p.tokens.push_back(tokens[i]);
        p.values.push_back(values[i]);
    }
    return p;
}
Parameters noParameters() { return counted(0, nullptr, nullptr); }

MatrixValues matrixOf(const RtFloat* sixteen) {
    MatrixValues v;
    // Copies all 16 floats in one block, so the source must be 16 contiguous values, as a 4 by 4
    // matrix is.
    std::memcpy(v.m.data(), sixteen, sizeof(v.m));
    return v;
}

}  // namespace recording

using recording::add;
using recording::counted;
using recording::matrixOf;
using recording::ptr;

// The renderer library the bridge links is loaded too, and defines the same functions and
// token variables; ours take precedence by design. The address sanitizer would take that
// for an accidental duplicate definition and stop the program.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "detect_odr_violation=0";
}

// The cast is needed because RtToken points to non-const char, but the literal behind it must not
// be written to. The "recorded" prefix sets the texts apart from the usual token spellings, so a
// bridge using a string of its own instead of these variables differs in text as well as address.
#define RECORDED_TOKEN(variable, text) RtToken variable = const_cast<RtToken>(text)

extern "C" {

RECORDED_TOKEN(RI_FRAMEBUFFER, "recorded framebuffer");
RECORDED_TOKEN(RI_FILE, "recorded file");
RECORDED_TOKEN(RI_RGB, "recorded rgb");
RECORDED_TOKEN(RI_RGBA, "recorded rgba");
RECORDED_TOKEN(RI_RGBZ, "recorded rgbz");
RECORDED_TOKEN(RI_RGBAZ, "recorded rgbaz");
RECORDED_TOKEN(RI_A, "recorded a");
RECORDED_TOKEN(RI_Z, "recorded z");
RECORDED_TOKEN(RI_AZ, "recorded az");
RECORDED_TOKEN(RI_PERSPECTIVE, "recorded perspective");
RECORDED_TOKEN(RI_ORTHOGRAPHIC, "recorded orthographic");
RECORDED_TOKEN(RI_FOV, "recorded fov");
RECORDED_TOKEN(RI_P, "recorded P");
RECORDED_TOKEN(RI_BILINEAR, "recorded bilinear");
RECORDED_TOKEN(RI_BICUBIC, "recorded bicubic");
RECORDED_TOKEN(RI_LINEAR, "recorded linear");
RECORDED_TOKEN(RI_CUBIC, "recorded cubic");
RECORDED_TOKEN(RI_COMMENT, "recorded comment");
RECORDED_TOKEN(RI_STRUCTURE, "recorded structure");

// The filters and built-in procedurals are only compared by address.
RtFloat RiGaussianFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 1.0f; }
// Each filter returns a different constant, so no two bodies are the same. A linker that folds
// identical functions could otherwise give several filters one address, and comparing addresses
// would no longer tell them apart.
RtFloat RiBoxFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 2.0f; }
RtFloat RiTriangleFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 3.0f; }
RtFloat RiCatmullRomFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 4.0f; }
RtFloat RiSincFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 5.0f; }
RtFloat RiBesselFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 6.0f; }
RtFloat RiDiskFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 7.0f; }
// The built-in procedurals do record being run, so a bridge that called one instead of passing its
// address on would leave an extra entry.
RtVoid RiProcDelayedReadArchive(RtPointer data, RtFloat detail) { add("RiProcDelayedReadArchive", {data, detail}); }
RtVoid RiProcRunProgram(RtPointer data, RtFloat detail) { add("RiProcRunProgram", {data, detail}); }
RtVoid RiProcDynamicLoad(RtPointer data, RtFloat detail) { add("RiProcDynamicLoad", {data, detail}); }

RtVoid RiBegin(RtToken name) { add("RiBegin", {ptr(name)}); }
RtVoid RiEnd(void) { add("RiEnd"); }
RtVoid RiFrameBegin(RtInt frame) { add("RiFrameBegin", {frame}); }
RtVoid RiFrameEnd(void) { add("RiFrameEnd"); }
RtVoid RiWorldBegin(void) { add("RiWorldBegin"); }
RtVoid RiWorldEnd(void) { add("RiWorldEnd"); }
RtVoid RiFormat(RtInt x, RtInt y, RtFloat aspect) { add("RiFormat", {x, y, aspect}); }
RtVoid RiFrameAspectRatio(RtFloat aspect) { add("RiFrameAspectRatio", {aspect}); }
RtVoid RiScreenWindow(RtFloat l, RtFloat r, RtFloat b, RtFloat t) { add("RiScreenWindow", {l, r, b, t}); }
RtVoid RiCropWindow(RtFloat x0, RtFloat x1, RtFloat y0, RtFloat y1) { add("RiCropWindow", {x0, x1, y0, y1}); }
// In the V forms the count and the two parallel arrays become a single Parameters entry, so this
// call has two recorded arguments, not four.
RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiProjectionV", {ptr(name), counted(n, tokens, values)});
}
RtVoid RiClipping(RtFloat hither, RtFloat yon) { add("RiClipping", {hither, yon}); }
RtVoid RiDepthOfField(RtFloat fstop, RtFloat length, RtFloat distance) {
    add("RiDepthOfField", {fstop, length, distance});
}
RtVoid RiShutter(RtFloat open, RtFloat close) { add("RiShutter", {open, close}); }
RtVoid RiPixelSamples(RtFloat x, RtFloat y) { add("RiPixelSamples", {x, y}); }
// A function pointer does not convert implicitly to const void*, so it goes through address(); an
// expected call must do the same.
RtVoid RiPixelFilter(RtFilterFunc f, RtFloat x, RtFloat y) { add("RiPixelFilter", {recording::address(f), x, y}); }
RtVoid RiExposure(RtFloat gain, RtFloat gamma) { add("RiExposure", {gain, gamma}); }
RtVoid RiImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiImagerV", {ptr(name), counted(n, tokens, values)});
}
RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
    add("RiQuantize", {ptr(type), one, min, max, dither});
}
// Recorded under its own name, apart from RiDisplayV, so a test can tell which of the two forms
// the bridge called.
RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...) {
    va_list pairs;
    va_start(pairs, mode);
    // The braced list is evaluated before add() runs, so the variadic arguments have been read
    // into vectors by the time va_end is reached.
    add("RiDisplay", {ptr(name), ptr(type), ptr(mode), recording::pairsOf(pairs)});
    va_end(pairs);
}
RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiDisplayV", {ptr(name), ptr(type), ptr(mode), counted(n, tokens, values)});
}
RtVoid RiDisplayChannel(RtToken channel, ...) {
    va_list pairs;
    va_start(pairs, channel);
    add("RiDisplayChannel", {ptr(channel), recording::pairsOf(pairs)});
    va_end(pairs);
}
RtVoid RiDisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiDisplayChannelV", {ptr(channel), counted(n, tokens, values)});
}
RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiHiderV", {ptr(type), counted(n, tokens, values)});
}
// The two arrays are recorded by address only. Their contents are not copied, so a wrong number
// inside them does not show in the record.
RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) { add("RiColorSamples", {n, ptr(nRGB), ptr(RGBn)}); }
RtVoid RiRelativeDetail(RtFloat detail) { add("RiRelativeDetail", {detail}); }
RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiOptionV", {ptr(name), counted(n, tokens, values)});
}

RtVoid RiAttributeBegin(void) { add("RiAttributeBegin"); }
RtVoid RiAttributeEnd(void) { add("RiAttributeEnd"); }
// An array parameter arrives as a pointer to its first component, and that address is what is
// kept, not the colour values.
RtVoid RiColor(RtColor color) { add("RiColor", {ptr(color)}); }
RtVoid RiOpacity(RtColor color) { add("RiOpacity", {ptr(color)}); }
RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) {
    add("RiTextureCoordinates", {s1, t1, s2, t2, s3, t3, s4, t4});
}
// Each light gets the same handle, so a test can check that the handle comes back unchanged but
// cannot tell two lights apart by it.
RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiLightSourceV", {ptr(name), counted(n, tokens, values)});
    return recording::lightHandle();
}
RtVoid RiSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiSurfaceV", {ptr(name), counted(n, tokens, values)});
}
RtVoid RiDisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiDisplacementV", {ptr(name), counted(n, tokens, values)});
}
RtVoid RiShadingRate(RtFloat size) { add("RiShadingRate", {size}); }
RtVoid RiShadingInterpolation(RtToken type) { add("RiShadingInterpolation", {ptr(type)}); }
RtVoid RiMatte(RtBoolean onoff) { add("RiMatte", {onoff}); }
RtVoid RiBound(RtBound bound) { add("RiBound", {ptr(bound)}); }
RtVoid RiDetail(RtBound bound) { add("RiDetail", {ptr(bound)}); }
RtVoid RiDetailRange(RtFloat a, RtFloat b, RtFloat c, RtFloat d) { add("RiDetailRange", {a, b, c, d}); }
RtVoid RiReverseOrientation(void) { add("RiReverseOrientation"); }
RtVoid RiSides(RtInt sides) { add("RiSides", {sides}); }
// Unlike RiTransform, this keeps only the addresses of the matrices, not their values.
RtVoid RiBasis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
    add("RiBasis", {ptr(ubasis), ustep, ptr(vbasis), vstep});
}
RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiAttributeV", {ptr(name), counted(n, tokens, values)});
}

RtVoid RiIdentity(void) { add("RiIdentity"); }
// Records both the address and the 16 values held during the call, so later changes to the matrix
// do not alter the record. A match needs both to agree, and an expected call needs ptr() followed
// by matrixOf().
RtVoid RiTransform(RtMatrix transform) { add("RiTransform", {ptr(transform), matrixOf(&transform[0][0])}); }
RtVoid RiConcatTransform(RtMatrix transform) { add("RiConcatTransform", {ptr(transform), matrixOf(&transform[0][0])}); }
RtVoid RiPerspective(RtFloat fov) { add("RiPerspective", {fov}); }
RtVoid RiTranslate(RtFloat x, RtFloat y, RtFloat z) { add("RiTranslate", {x, y, z}); }
RtVoid RiRotate(RtFloat angle, RtFloat x, RtFloat y, RtFloat z) { add("RiRotate", {angle, x, y, z}); }
RtVoid RiScale(RtFloat x, RtFloat y, RtFloat z) { add("RiScale", {x, y, z}); }
RtVoid RiSkew(RtFloat angle, RtFloat x1, RtFloat y1, RtFloat z1, RtFloat x2, RtFloat y2, RtFloat z2) {
    add("RiSkew", {angle, x1, y1, z1, x2, y2, z2});
}
RtVoid RiCoordinateSystem(RtToken space) { add("RiCoordinateSystem", {ptr(space)}); }
RtVoid RiTransformBegin(void) { add("RiTransformBegin"); }
RtVoid RiTransformEnd(void) { add("RiTransformEnd"); }

RtVoid RiPolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiPolygonV", {nvertices, counted(n, tokens, values)});
}
RtVoid RiPointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) {
    add("RiPointsPolygonsV", {npolys, ptr(nvertices), ptr(vertices), counted(n, tokens, values)});
}
RtVoid RiPointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                RtToken tokens[], RtPointer values[]) {
    add("RiPointsGeneralPolygonsV", {npolys, ptr(nloops), ptr(nvertices), ptr(vertices), counted(n, tokens, values)});
}
RtVoid RiPatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiPatchV", {ptr(type), counted(n, tokens, values)});
}
RtVoid RiPatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                    RtPointer values[]) {
    add("RiPatchMeshV", {ptr(type), nu, ptr(uwrap), nv, ptr(vwrap), counted(n, tokens, values)});
}
// Knot vectors are kept by address, while the counts, orders and ranges are kept by value in
// signature order. An integer swapped with a float is noticed even when the numbers are equal.
RtVoid RiNuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                  RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiNuPatchV",
        {nu, uorder, ptr(uknot), umin, umax, nv, vorder, ptr(vknot), vmin, vmax, counted(n, tokens, values)});
}
// Here n is an array belonging to the curves, not the length of a parameter list, so it is
// recorded as an address and counted() is not used.
RtVoid RiTrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                   RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) {
    add("RiTrimCurve",
        {nloops, ptr(ncurves), ptr(order), ptr(knot), ptr(min), ptr(max), ptr(n), ptr(u), ptr(v), ptr(w)});
}
RtVoid RiSphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                 RtPointer values[]) {
    add("RiSphereV", {radius, zmin, zmax, thetamax, counted(n, tokens, values)});
}
RtVoid RiBlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], RtInt n,
                 RtToken tokens[], RtPointer values[]) {
    add("RiBlobbyV", {nleaf, ncode, ptr(code), nflt, ptr(flt), nstr, ptr(str), counted(n, tokens, values)});
}
RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) {
    add("RiCurvesV", {ptr(type), ncurves, ptr(nvertices), ptr(wrap), counted(n, tokens, values)});
}
RtVoid RiPointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiPointsV", {npoints, counted(n, tokens, values)});
}
RtVoid RiSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                          RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                          RtToken tokens[], RtPointer values[]) {
    add("RiSubdivisionMeshV", {ptr(scheme), nfaces, ptr(nvertices), ptr(vertices), ntags, ptr(tags), ptr(nargs),
                               ptr(intargs), ptr(floatargs), counted(n, tokens, values)});
}
// Neither callback is invoked, so nothing is subdivided and data is not released here; that stays
// with the caller.
RtVoid RiProcedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    add("RiProcedural", {data, ptr(bound), recording::address(subdivfunc), recording::address(freefunc)});
}
RtVoid RiGeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    add("RiGeometryV", {ptr(type), counted(n, tokens, values)});
}

// The count belongs to a single array of times, so the two are kept as separate arguments and not
// as a Parameters entry.
RtVoid RiMotionBeginV(RtInt n, RtFloat times[]) { add("RiMotionBeginV", {n, ptr(times)}); }
RtVoid RiMotionEnd(void) { add("RiMotionEnd"); }

// Formats as a renderer does, so the record shows what would reach the file.
RtVoid RiArchiveRecord(RtToken type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text is formatted twice, and the first pass uses up its argument list, so the second
    // needs a copy taken before it.
    va_list again;
    va_copy(again, args);
    // With no buffer, vsnprintf only returns the length without the terminator: "%d of %d" with 3
    // and 10 gives 7. A negative result means a formatting error and leads to an empty string
    // below.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own closing NUL; for a
    // length of 7, the limit is 8.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    // Wrapped in Text so that the formatted content is compared; the type stays an address.
    add("RiArchiveRecord", {ptr(type), recording::Text{text}});
}

// Leaves the output arguments untouched, so the caller's variables keep their earlier values; only
// their addresses are recorded.
int RxOption(const char* name, void* result, int resultsize, RxInfoType_t* resulttype, int* resultcount) {
    add("RxOption", {ptr(name), ptr(result), resultsize, ptr(resulttype), ptr(resultcount)});
    return recording::intResult();
}

int Slo_SetPath(const char* path) {
    add("Slo_SetPath", {ptr(path)});
    return recording::intResult();
}
const char* Slo_GetPath(void) {
    add("Slo_GetPath");
    return recording::textResult();
}
int Slo_SetShader(const char* name) {
    add("Slo_SetShader", {ptr(name)});
    return recording::intResult();
}
const char* Slo_GetName(void) {
    add("Slo_GetName");
    return recording::textResult();
}
int Slo_GetType(void) {
    add("Slo_GetType");
    return recording::intResult();
}
int Slo_GetNArgs(void) {
    add("Slo_GetNArgs");
    return recording::intResult();
}
SloArg* Slo_GetArgByName(const char* name) {
    add("Slo_GetArgByName", {ptr(name)});
    return recording::argResult();
}
SloArg* Slo_GetArgById(int id) {
    add("Slo_GetArgById", {id});
    return recording::argResult();
}
// Returns the same object as the lookups by name and by id, so only the recorded name and
// arguments tell the three apart.
SloArg* Slo_GetArrayArgElement(SloArg* arrayArg, int index) {
    add("Slo_GetArrayArgElement", {ptr(arrayArg), index});
    return recording::argResult();
}
void Slo_EndShader(void) { add("Slo_EndShader"); }
const char* Slo_TypetoStr(int type) {
    add("Slo_TypetoStr", {type});
    return recording::textResult();
}
const char* Slo_StortoStr(int storage) {
    add("Slo_StortoStr", {storage});
    return recording::textResult();
}
const char* Slo_DetailtoStr(int detail) {
    add("Slo_DetailtoStr", {detail});
    return recording::textResult();
}

// No file is created. The name, type lists and matrices are kept as addresses, and the handle is
// the same one that the open functions return.
PtcPointCloud PtcCreatePointCloudFile(const char* filename, int nvars, const char* const* types,
                                      const char* const* names, const float* world2eye, const float* world2ndc,
                                      const float* format) {
    add("PtcCreatePointCloudFile",
        {ptr(filename), nvars, ptr(types), ptr(names), ptr(world2eye), ptr(world2ndc), ptr(format)});
    return recording::cloudResult();
}
// The radius is passed by value here and recorded as a float, whereas PtcReadDataPoint takes a
// pointer to it and records an address.
int PtcWriteDataPoint(PtcPointCloud cloud, const float* point, const float* normal, float radius, const float* data) {
    add("PtcWriteDataPoint", {ptr(cloud), ptr(point), ptr(normal), radius, ptr(data)});
    return recording::intResult();
}
int PtcFinishPointCloudFile(PtcPointCloud cloud) {
    add("PtcFinishPointCloudFile", {ptr(cloud)});
    return recording::intResult();
}
// The count, types and names are not filled in, so a caller must not expect values in them after
// this returns.
PtcPointCloud PtcOpenPointCloudFile(const char* filename, int* nvars, const char*** types, const char*** names) {
    add("PtcOpenPointCloudFile", {ptr(filename), ptr(nvars), ptr(types), ptr(names)});
    return recording::cloudResult();
}
PtcPointCloud PtcSafeOpenPointCloudFile(const char* filename) {
    add("PtcSafeOpenPointCloudFile", {ptr(filename)});
    return recording::cloudResult();
}
int PtcGetPointCloudInfo(PtcPointCloud cloud, const char* request, void* result) {
    add("PtcGetPointCloudInfo", {ptr(cloud), ptr(request), ptr(result)});
    return recording::intResult();
}
int PtcReadDataPoint(PtcPointCloud cloud, float* point, float* normal, float* radius, float* data) {
    add("PtcReadDataPoint", {ptr(cloud), ptr(point), ptr(normal), ptr(radius), ptr(data)});
    return recording::intResult();
}
// Nothing is freed, since the handle refers to static storage; it may be recorded again
// afterwards.
void PtcClosePointCloudFile(PtcPointCloud cloud) { add("PtcClosePointCloudFile", {ptr(cloud)}); }

}  // extern "C"
