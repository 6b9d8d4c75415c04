/*
 * Answers a RIB generator's questions from the settings member and passes its drawing calls on to
 * the Ri functions of the same name. Nothing is queued or reordered, so what the generator emits
 * reaches the current Ri context in call order. Token and value arrays are handed on as they are;
 * the variadic calls first need their arguments gathered or formatted. Whoever runs a generator
 * must fill settings beforehand, because the queries return those values unchecked.
 */
#include "RibGenHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ParameterList.h"
#include "ri.h"

namespace {

// The text a printf-style format makes, however long.
std::string formatted(const char* format, va_list arguments) {
    // Measuring uses up a va_list, so it works on a copy and leaves arguments fresh for the second
    // vsnprintf.
    va_list measure;
    va_copy(measure, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Zero means empty text and a negative size a formatting error; both give an empty string.
    if (size <= 0) return std::string();
    // The size leaves out the terminating zero: "abc" measures 3, needs 4 bytes here and becomes a
    // string of 3.
    std::vector<char> text(size_t(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return std::string(text.data(), size_t(size));
}

}  // namespace

// Both pointers are written without a check, so the caller must supply them; the same holds for
// the shutter queries.
void RibGenHost::GetRenderingPass(int* pass, RtBoolean* decl) {
    *pass = settings.pass;
    *decl = settings.declarationsOnly ? 1 : 0;
}
RtBoolean RibGenHost::GetMotionBlur() { return settings.motionBlur ? 1 : 0; }
RtInt RibGenHost::GetFrame() { return settings.frame; }
void RibGenHost::GetShutter(RtFloat* shutterOpen, RtFloat* shutterClose) {
    *shutterOpen = settings.shutterOpen;
    *shutterClose = settings.shutterClose;
}
// Hands out the pointer held in settings, not a copy, so it is good only as long as that text is.
const char* RibGenHost::GetObjectName() { return settings.objectName; }
// The size is taken from settings.matrix because out, as an array parameter, is really a pointer
// and sizeof would give the pointer's size. The int argument has no effect on the result.
void RibGenHost::GetMatrix(RtFloat out[16], int) { std::memcpy(out, settings.matrix, sizeof settings.matrix); }

// Messages of each level go to stderr alike; the level is printed but filters nothing, and the
// line break is added here.
void RibGenHost::ReportMessage(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatted(format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "level %d: %s\n", level, text.c_str());
}

// Nothing here derives the shutter times from angle and fps; whoever fills settings must keep them
// in step with what GetShutter returns.
void RibGenHost::GetShutterSettings(RtFloat* shutterAngle, RtFloat* fps, RtBoolean* subframeMotion,
                                    RtBoolean* blurCamera, RtInt* shutterTiming, RtInt* shutterConfig) {
    *shutterAngle = settings.shutterAngle;
    *fps = settings.fps;
    *subframeMotion = settings.subframeMotion ? 1 : 0;
    *blurCamera = settings.blurCamera ? 1 : 0;
    *shutterTiming = settings.shutterTiming;
    *shutterConfig = settings.shutterConfig;
}

// Generators name a filter by the host's number and get the Ri function itself. An unknown id
// gives null, which the caller must check before using the result.
RtFilterFunc RibGenHost::GetFilterFunction(int id) {
    switch (id) {
        case kHostGaussianFilter:
            return RiGaussianFilter;
        case kHostBoxFilter:
            return RiBoxFilter;
        case kHostTriangleFilter:
            return RiTriangleFilter;
        case kHostCatmullRomFilter:
            return RiCatmullRomFilter;
        case kHostSincFilter:
            return RiSincFilter;
        case kHostDiskFilter:
            return RiDiskFilter;
        case kHostBesselFilter:
            return RiBesselFilter;
        default:
            return nullptr;
    }
}

// Works like GetFilterFunction, for the built-in procedurals; the result is meant as the
// subdivfunc of Procedural.
RtProcSubdivFunc RibGenHost::GetProcSubdivFunction(int id) {
    switch (id) {
        case kHostDelayedReadArchive:
            return RiProcDelayedReadArchive;
        case kHostRunProgram:
            return RiProcRunProgram;
        case kHostDynamicLoad:
            return RiProcDynamicLoad;
        default:
            return nullptr;
    }
}

// Begin and End do nothing, so a generator that calls them neither opens nor closes the Ri context
// its other calls go into.
void RibGenHost::Begin(RtToken) {}
void RibGenHost::End() {}
void RibGenHost::RelativeDetail(RtFloat relativedetail) { RiRelativeDetail(relativedetail); }
// Begin and end calls are not counted here, so a generator must balance its own attribute,
// transform and motion blocks.
void RibGenHost::AttributeBegin() { RiAttributeBegin(); }
void RibGenHost::AttributeEnd() { RiAttributeEnd(); }
void RibGenHost::Color(RtColor color) { RiColor(color); }
void RibGenHost::Opacity(RtColor color) { RiOpacity(color); }
void RibGenHost::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                                    RtFloat t4) {
    RiTextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
}
// In this and the other V calls, tokens and values are parallel arrays of n entries.
void RibGenHost::SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiSurfaceV(name, n, tokens, values);
}
void RibGenHost::ShadingRate(RtFloat size) { RiShadingRate(size); }
void RibGenHost::ShadingInterpolation(RtToken type) { RiShadingInterpolation(type); }
void RibGenHost::Matte(RtBoolean onoff) { RiMatte(onoff); }
void RibGenHost::Bound(RtBound bound) { RiBound(bound); }
void RibGenHost::Detail(RtBound bound) { RiDetail(bound); }
void RibGenHost::DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible) {
    RiDetailRange(minvisible, lowertransition, uppertransition, maxvisible);
}
void RibGenHost::ReverseOrientation() { RiReverseOrientation(); }
void RibGenHost::Sides(RtInt sides) { RiSides(sides); }
void RibGenHost::Identity() { RiIdentity(); }
// Transform replaces the current transformation, while ConcatTransform adds to it; swapping them
// would lose or double the placement already in force.
void RibGenHost::Transform(RtMatrix transform) { RiTransform(transform); }
void RibGenHost::ConcatTransform(RtMatrix transform) { RiConcatTransform(transform); }
void RibGenHost::Perspective(RtFloat fov) { RiPerspective(fov); }
void RibGenHost::Translate(RtFloat dx, RtFloat dy, RtFloat dz) { RiTranslate(dx, dy, dz); }
void RibGenHost::Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) { RiRotate(angle, dx, dy, dz); }
void RibGenHost::Scale(RtFloat sx, RtFloat sy, RtFloat sz) { RiScale(sx, sy, sz); }
void RibGenHost::Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) {
    RiSkew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
}
void RibGenHost::DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiDisplacementV(name, n, tokens, values);
}
void RibGenHost::TransformBegin() { RiTransformBegin(); }
void RibGenHost::TransformEnd() { RiTransformEnd(); }
// C++ cannot pass a variadic list on to another variadic function, so the pairs are gathered into
// arrays for the V form. The caller must end the list with a null token.
void RibGenHost::Attribute(RtToken name, ...) {
    va_list pairs;
    va_start(pairs, name);
    // The list has to take in the pairs while it is constructed, since va_end follows at once. It
    // must also stay alive through RiAttributeV, which reads its arrays.
    ribgen::ParameterList list(pairs);
    va_end(pairs);
    RiAttributeV(name, list.count(), list.tokens(), list.values());
}
void RibGenHost::AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiAttributeV(name, n, tokens, values);
}
void RibGenHost::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiPolygonV(nvertices, n, tokens, values);
}
// nvertices holds one count per polygon and vertices their sum in indices: a cube has 6 counts of
// 4 and so 24 indices.
void RibGenHost::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                 RtPointer values[]) {
    RiPointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}
// One level more than PointsPolygonsV: nloops counts loops per polygon and nvertices points per
// loop. A square with a square hole has nloops {2}, nvertices {4, 4} and 8 indices.
void RibGenHost::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                        RtToken tokens[], RtPointer values[]) {
    RiPointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}
void RibGenHost::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
    RiBasis(ubasis, ustep, vbasis, vstep);
}
void RibGenHost::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiPatchV(type, n, tokens, values);
}
void RibGenHost::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                            RtPointer values[]) {
    RiPatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}
// Each knot array holds the point count plus the order: 4 points of order 4 in u need 8 values in
// uknot.
void RibGenHost::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                          RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiNuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens, values);
}
void RibGenHost::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                         RtPointer values[]) {
    RiSphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}
void RibGenHost::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                         RtPointer values[]) {
    RiCurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}
void RibGenHost::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiPointsV(npoints, n, tokens, values);
}
// nargs holds two counts per tag, integers first and then floats, so 2 tags need 4 entries;
// intargs and floatargs hold the arguments of the tags one after another.
void RibGenHost::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                  RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
    RiSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n, tokens, values);
}
// Trims the NuPatchV that follows, so it has to be called before the patch. ncurves has one entry
// per loop, while order, min, max and n have one per curve over all loops.
void RibGenHost::TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                           RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) {
    RiTrimCurve(nloops, ncurves, order, knot, min, max, n, u, v, w);
}
// data may be used after this call returns, until the renderer passes it to freefunc, so it must
// not point to the generator's local variables.
void RibGenHost::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    RiProcedural(data, bound, subdivfunc, freefunc);
}
void RibGenHost::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    RiGeometryV(type, n, tokens, values);
}
// Has to be followed by one call per time, all of the same kind, before MotionEnd: two times need
// two.
void RibGenHost::MotionBeginV(RtInt n, RtFloat times[]) { RiMotionBeginV(n, times); }
void RibGenHost::MotionEnd() { RiMotionEnd(); }
void RibGenHost::CoordinateSystem(RtToken space) { RiCoordinateSystem(space); }
void RibGenHost::ArchiveRecord(RtToken type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatted(format, arguments);
    va_end(arguments);
    // The text is already formatted, so it goes through "%s": a generator's "%d%%" with 50 becomes
    // "50%", whose percent sign would otherwise be read as a new format.
    RiArchiveRecord(type, "%s", text.c_str());
}
