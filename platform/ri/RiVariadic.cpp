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

RtVoid RiProjection(RtToken name, ...) {
    RI_COLLECT(name);
    RiProjectionV(name, list.count(), list.tokens(), list.values());
}
RtVoid RiImager(RtToken name, ...) {
    RI_COLLECT(name);
    RiImagerV(name, list.count(), list.tokens(), list.values());
}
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
RtVoid RiPolygon(RtInt nvertices, ...) {
    RI_COLLECT(nvertices);
    RiPolygonV(nvertices, list.count(), list.tokens(), list.values());
}
RtVoid RiPointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) {
    RI_COLLECT(vertices);
    RiPointsPolygonsV(npolys, nvertices, vertices, list.count(), list.tokens(), list.values());
}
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
RtVoid RiReadArchive(RtToken name, RtVoid (*callback)(RtToken, char*, ...), ...) {
    RI_COLLECT(callback);
    RiReadArchiveV(name, callback, list.count(), list.tokens(), list.values());
}

RtVoid RiMotionBegin(RtInt n, ...) {
    // More times than any motion needs is a caller's mistake, not a reason to read on.
    constexpr RtInt kMaxTimes = 1024;
    if (n > kMaxTimes) {
        ri::report("RiMotionBegin", "%d times is more than the %d a motion block may have; ignored", n, kMaxTimes);
        return;
    }
    // The times travel as doubles through the variadic list.
    std::vector<RtFloat> times;
    va_list args;
    va_start(args, n);
    for (RtInt i = 0; i < n; ++i) times.push_back(static_cast<RtFloat>(va_arg(args, double)));
    va_end(args);
    RiMotionBeginV(n, times.empty() ? nullptr : times.data());
}
}
