// The variadic forms of the calls: each collects its list and calls its V form.
#include <vector>

#include "ParameterCollector.h"
#include "Report.h"
#include "ri.h"

using ri::ParameterCollector;

// Declares the va_list of the call, collected into `list`, after the named argument.
#define RI_COLLECT(lastNamed)      \
    va_list args;                  \
    va_start(args, lastNamed);     \
    ParameterCollector list(args); \
    va_end(args)

extern "C" {

// Typical of the forms below. The macro is given the last parameter before the dots, which is
// where the list begins. The va_list is ended before the V form is called, so the collector has to
// do its reading while it is constructed; `list` itself lives until that call has returned.
// RiProjection("perspective", "fov", &fov, RI_NULL) passes on one token with one value.
RtVoid RiProjection(RtToken name, ...) {
    RI_COLLECT(name);
    RiProjectionV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiImager(RtToken name, ...) {
    RI_COLLECT(name);
    RiImagerV(name, list.count(), list.tokens(), list.values());
}
// With several named parameters it is the last one, mode, that the macro needs. Naming an earlier
// one would point the list at the wrong place.
RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...) {
    RI_COLLECT(mode);
    RiDisplayV(name, type, mode, list.count(), list.tokens(), list.values());
}
RtVoid RiDisplayChannel(RtToken channel, ...) {
    RI_COLLECT(channel);
    RiDisplayChannelV(channel, list.count(), list.tokens(), list.values());
}
RtVoid RiHider(RtToken type, ...) {
    RI_COLLECT(type);
    RiHiderV(type, list.count(), list.tokens(), list.values());
}
RtVoid RiOption(RtToken name, ...) {
    RI_COLLECT(name);
    RiOptionV(name, list.count(), list.tokens(), list.values());
}
// Returns the handle of the V form unchanged, so a light made through either form is referred to
// in the same way.
RtLightHandle RiLightSource(RtToken name, ...) {
    RI_COLLECT(name);
    return RiLightSourceV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiSurface(RtToken name, ...) {
    RI_COLLECT(name);
    RiSurfaceV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiDisplacement(RtToken name, ...) {
    RI_COLLECT(name);
    RiDisplacementV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiAttribute(RtToken name, ...) {
    RI_COLLECT(name);
    RiAttributeV(name, list.count(), list.tokens(), list.values());
}
// The vertex count is not used to read the arguments here; the list is collected without it.
// Whether the values suit that many vertices is for the V form to deal with.
RtVoid RiPolygon(RtInt nvertices, ...) {
    RI_COLLECT(nvertices);
    RiPolygonV(nvertices, list.count(), list.tokens(), list.values());
}
RtVoid RiPointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) {
    RI_COLLECT(vertices);
    RiPointsPolygonsV(npolys, nvertices, vertices, list.count(), list.tokens(), list.values());
}
// Adds one array to RiPointsPolygons: loops per polygon come first, then vertices per loop, then
// the vertex indices. The lengths are not compared here.
RtVoid RiPointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], ...) {
    RI_COLLECT(vertices);
    RiPointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, list.count(), list.tokens(), list.values());
}
RtVoid RiPatch(RtToken type, ...) {
    RI_COLLECT(type);
    RiPatchV(type, list.count(), list.tokens(), list.values());
}
RtVoid RiPatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) {
    RI_COLLECT(vwrap);
    RiPatchMeshV(type, nu, uwrap, nv, vwrap, list.count(), list.tokens(), list.values());
}
// The u group of five arguments comes whole before the v group. Both knot arrays are passed as
// bare pointers, without a length of their own.
RtVoid RiNuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                 RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) {
    RI_COLLECT(vmax);
    RiNuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, list.count(), list.tokens(),
               list.values());
}
RtVoid RiSphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiSphereV(radius, zmin, zmax, thetamax, list.count(), list.tokens(), list.values());
}
// Three arrays, each with its count just before it: codes, floats and strings. Only nleaf stands
// alone. A count and its array have to stay together when the call is changed.
RtVoid RiBlobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], ...) {
    RI_COLLECT(str);
    RiBlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, list.count(), list.tokens(), list.values());
}
RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) {
    RI_COLLECT(wrap);
    RiCurvesV(type, ncurves, nvertices, wrap, list.count(), list.tokens(), list.values());
}
RtVoid RiPoints(RtInt npoints, ...) {
    RI_COLLECT(npoints);
    RiPointsV(npoints, list.count(), list.tokens(), list.values());
}
// The tag arguments are spread over parallel arrays that ntags and nargs describe. There is no
// array for strings in this form; RiHierarchicalSubdivisionMesh has one.
RtVoid RiSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[],
                         RtInt nargs[], RtInt intargs[], RtFloat floatargs[], ...) {
    RI_COLLECT(floatargs);
    RiSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, list.count(),
                       list.tokens(), list.values());
}
RtVoid RiGeometry(RtToken type, ...) {
    RI_COLLECT(type);
    RiGeometryV(type, list.count(), list.tokens(), list.values());
}
// The callback is the last named argument and is itself variadic, but its dots have nothing to do
// with this list. It is passed on as given, null included.
RtVoid RiReadArchive(RtToken name, RtVoid (*callback)(RtToken, char*, ...), ...) {
    RI_COLLECT(callback);
    RiReadArchiveV(name, callback, list.count(), list.tokens(), list.values());
}

// As with RiLightSource, the handle comes from the V form and has to be returned, or the caller
// could not refer to the light.
RtLightHandle RiAreaLightSource(RtToken name, ...) {
    RI_COLLECT(name);
    return RiAreaLightSourceV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiAtmosphere(RtToken name, ...) {
    RI_COLLECT(name);
    RiAtmosphereV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiInterior(RtToken name, ...) {
    RI_COLLECT(name);
    RiInteriorV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiExterior(RtToken name, ...) {
    RI_COLLECT(name);
    RiExteriorV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiDeformation(RtToken name, ...) {
    RI_COLLECT(name);
    RiDeformationV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiCamera(RtToken name, ...) {
    RI_COLLECT(name);
    RiCameraV(name, list.count(), list.tokens(), list.values());
}
// The handle is a named argument and cannot be left out. Without it the caller's first token would
// be taken for the handle, and the rest of the list would be read one place off.
RtVoid RiShader(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiShaderV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiShaderLayer(RtToken type, RtToken name, RtToken layername, ...) {
    RI_COLLECT(layername);
    RiShaderLayerV(type, name, layername, list.count(), list.tokens(), list.values());
}
// Here the handle comes before the type, the other way round from RiShader, where it follows the
// name. The macro therefore takes type.
RtVoid RiResource(RtToken handle, RtToken type, ...) {
    RI_COLLECT(type);
    RiResourceV(handle, type, list.count(), list.tokens(), list.values());
}
// Returns what RiArchiveBeginV returns, including its null when the archive was refused.
RtArchiveHandle RiArchiveBegin(RtToken name, ...) {
    RI_COLLECT(name);
    return RiArchiveBeginV(name, list.count(), list.tokens(), list.values());
}
// The loop count has its array of vertices per loop as a named argument, so the list starts after
// the array and not after the count.
RtVoid RiGeneralPolygon(RtInt nloops, RtInt nvertices[], ...) {
    RI_COLLECT(nvertices);
    RiGeneralPolygonV(nloops, nvertices, list.count(), list.tokens(), list.values());
}
RtVoid RiCone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiConeV(height, radius, thetamax, list.count(), list.tokens(), list.values());
}
RtVoid RiCylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiCylinderV(radius, zmin, zmax, thetamax, list.count(), list.tokens(), list.values());
}
// The two points are array parameters and so arrive as pointers to the caller's coordinates, not
// as copies.
RtVoid RiHyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiHyperboloidV(point1, point2, thetamax, list.count(), list.tokens(), list.values());
}
RtVoid RiParaboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiParaboloidV(rmax, zmin, zmax, thetamax, list.count(), list.tokens(), list.values());
}
RtVoid RiDisk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiDiskV(height, radius, thetamax, list.count(), list.tokens(), list.values());
}
// Five numbers in the order of the V form: both radii, the phi range, then the sweep. They share
// one type, so a swapped pair would still compile.
RtVoid RiTorus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax, ...) {
    RI_COLLECT(thetamax);
    RiTorusV(majorradius, minorradius, phimin, phimax, thetamax, list.count(), list.tokens(), list.values());
}
// The filter is passed on as a function pointer. Turning it into a name, or refusing one that is
// not standard, happens behind RiMakeTextureV.
RtVoid RiMakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc,
                     RtFloat swidth, RtFloat twidth, ...) {
    RI_COLLECT(twidth);
    RiMakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, list.count(), list.tokens(),
                   list.values());
}
RtVoid RiMakeBump(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc,
                  RtFloat swidth, RtFloat twidth, ...) {
    RI_COLLECT(twidth);
    RiMakeBumpV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, list.count(), list.tokens(),
                list.values());
}
RtVoid RiMakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc, RtFloat swidth,
                                RtFloat twidth, ...) {
    RI_COLLECT(twidth);
    RiMakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, list.count(), list.tokens(),
                              list.values());
}
// All seven names share one type, so the compiler would not notice two faces changing places; the
// order has to match the V form exactly.
RtVoid RiMakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                                 RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                 RtFloat twidth, ...) {
    RI_COLLECT(twidth);
    RiMakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth, list.count(),
                               list.tokens(), list.values());
}
// This call has no filter or widths, so the list begins right after the texture name.
RtVoid RiMakeShadow(RtString picturename, RtString texturename, ...) {
    RI_COLLECT(texturename);
    RiMakeShadowV(picturename, texturename, list.count(), list.tokens(), list.values());
}

// Both names are passed on unchecked. The data of the procedural is the parameter list itself, so
// it needs no data pointer or free function as RiProcedural does.
RtVoid RiProcedural2(RtToken generator, RtToken boundfunction, ...) {
    RI_COLLECT(boundfunction);
    RiProcedural2V(generator, boundfunction, list.count(), list.tokens(), list.values());
}

// From here to RiLight the calls share one shape, a name and then a handle. Both are required
// arguments, and the parameter list starts after the handle.
RtVoid RiBxdf(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiBxdfV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiPattern(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiPatternV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiIntegrator(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiIntegratorV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiLightFilter(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiLightFilterV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiDisplayFilter(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiDisplayFilterV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiSampleFilter(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiSampleFilterV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiDisplace(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    RiDisplaceV(name, handle, list.count(), list.tokens(), list.values());
}
// The one call of this name-and-handle group that returns something: the light handle from
// RiLightV, in addition to the handle the caller supplied.
RtLightHandle RiLight(RtToken name, RtToken handle, ...) {
    RI_COLLECT(handle);
    return RiLightV(name, handle, list.count(), list.tokens(), list.values());
}
RtVoid RiVPAtmosphere(RtToken name, ...) {
    RI_COLLECT(name);
    RiVPAtmosphereV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiVPInterior(RtToken name, ...) {
    RI_COLLECT(name);
    RiVPInteriorV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiVPSurface(RtToken name, ...) {
    RI_COLLECT(name);
    RiVPSurfaceV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiPixelSampleImager(RtToken name, ...) {
    RI_COLLECT(name);
    RiPixelSampleImagerV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiEditWorldBegin(RtToken name, ...) {
    RI_COLLECT(name);
    RiEditWorldBeginV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiEditBegin(RtToken type, ...) {
    RI_COLLECT(type);
    RiEditBeginV(type, list.count(), list.tokens(), list.values());
}
// The point cloud names are an array with its count in front, followed by the single output name.
// That last name is the one the list follows.
RtVoid RiMakeBrickMap(RtInt nptc, RtString ptcnames[], RtString bkmname, ...) {
    RI_COLLECT(bkmname);
    RiMakeBrickMapV(nptc, ptcnames, bkmname, list.count(), list.tokens(), list.values());
}
// Takes the arguments of RiSubdivisionMesh and one more array, stringargs, after the floats. Being
// last, it is the one given to the macro.
RtVoid RiHierarchicalSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                     RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                     RtToken stringargs[], ...) {
    RI_COLLECT(stringargs);
    RiHierarchicalSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs,
                                   stringargs, list.count(), list.tokens(), list.values());
}
// The 3 in the parameter is not enforced: to the compiler dimensions is a plain pointer, so the
// caller has to supply three integers.
RtVoid RiVolume(RtToken type, RtBound bound, RtInt dimensions[3], ...) {
    RI_COLLECT(dimensions);
    RiVolumeV(type, bound, dimensions, list.count(), list.tokens(), list.values());
}

// Does not use RI_COLLECT, because what follows n is plain numbers and not pairs of token and
// value. Nothing marks their end, so n alone says how many to read.
RtVoid RiMotionBegin(RtInt n, ...) {
    // More times than any motion needs is a caller's mistake, not a reason to read on.
    constexpr RtInt kMaxTimes = 1024;
    // Comes before va_start, so returning here leaves no va_list to end. A count of 1024 is still
    // accepted and 1025 is refused.
    if (n > kMaxTimes) {
        ri::report("RiMotionBegin", "%d times is more than the %d a motion block may have; ignored", n, kMaxTimes);
        return;
    }
    // The times travel as doubles through the variadic list.
    std::vector<RtFloat> times;
    va_list args;
    va_start(args, n);
    // Reading RtFloat directly would be wrong, since a float passed through the dots arrives as a
    // double. For the same reason a caller must write 0.0 and not 0, which would arrive as an int.
    // With n = 2 and the times 0.0 and 0.5, two doubles are read and narrowed. With n zero or
    // negative nothing is read.
    for (RtInt i = 0; i < n; ++i) times.push_back(static_cast<RtFloat>(va_arg(args, double)));
    va_end(args);
    // An empty vector is passed as null, and the original n goes with it. For n = -3
    // RiMotionBeginV then makes its usual report that at least one time is needed, so that case
    // needs no message here.
    RiMotionBeginV(n, times.empty() ? nullptr : times.data());
}
}
