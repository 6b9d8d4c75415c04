// The RIB context the renderer host hands a generator: the node's render settings,
// messages to the user, and RenderMan Interface calls that land in the RIB stream the
// host is writing for the node. Operations keep the host's table order.
#pragma once

#include <cstdio>

#include "ritypes.h"

// On MinGW the host formats with MinGW's own C99 printf, which takes %zu; the check
// follows it.
#if defined(__MINGW_PRINTF_FORMAT)
#define RIBGEN_PRINTF(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define RIBGEN_PRINTF(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define RIBGEN_PRINTF(formatIndex, firstArgument)
#endif

// Rendering pass codes of GetRenderingPass.
enum RenderingPass : int {
    kPassInvalid = 0,
    kPassTraverseOnly = 1,
    kPassFinal = 2,
    kPassShadow = 3,
    kPassReflection = 4,
    kPassEnvironment = 5,
    kPassDepth = 6,
    kPassReference = 7,
    kPassArchive = 8,
    kPassPhoton = 9,
};

// Identifiers of GetFilterFunction and GetProcSubdivFunction.
enum HostFilter : int {
    kHostGaussianFilter = 1,
    kHostBoxFilter = 2,
    kHostTriangleFilter = 3,
    kHostCatmullRomFilter = 4,
    kHostSincFilter = 5,
    kHostDiskFilter = 6,
    kHostBesselFilter = 7,
    // Further pixel filters the host may offer.
    kHostFirstExtraFilter = 8,
    kHostSecondExtraFilter = 9,
    kHostThirdExtraFilter = 10,
};
enum HostProcedural : int {
    kHostDelayedReadArchive = 0,
    kHostRunProgram = 1,
    kHostDynamicLoad = 2,
};

// GetMatrix block that generators ask for and hand on unread.
constexpr int kObjectMatrix = 1;

class RIBGenContext {
  public:
    // A nonzero decl means the host only wants declarations: generators then refuse.
    virtual void GetRenderingPass(int* pass, RtBoolean* decl) = 0;
    virtual RtBoolean GetMotionBlur() = 0;
    virtual RtInt GetFrame() = 0;
    virtual void GetShutter(RtFloat* shutterOpen, RtFloat* shutterClose) = 0;
    // The node's name; empty when there is nothing to generate.
    virtual const char* GetObjectName() = 0;
    virtual void GetMatrix(RtFloat out[16], int which) = 0;
    // Level 0 for progress and most failures, 2 for refused settings.
    virtual void ReportMessage(int level, const char* format, ...) RIBGEN_PRINTF(3, 4) = 0;
    virtual void GetShutterSettings(RtFloat* shutterAngle, RtFloat* fps, RtBoolean* subframeMotion,
                                    RtBoolean* blurCamera, RtInt* shutterTiming, RtInt* shutterConfig) = 0;
    virtual RtFilterFunc GetFilterFunction(int id) = 0;
    virtual RtProcSubdivFunc GetProcSubdivFunction(int id) = 0;

    // RenderMan Interface calls into the node's RIB, named after the call without "Ri".
    virtual void Begin(RtToken name) = 0;
    virtual void End() = 0;
    virtual void RelativeDetail(RtFloat relativedetail) = 0;
    virtual void AttributeBegin() = 0;
    virtual void AttributeEnd() = 0;
    virtual void Color(RtColor color) = 0;
    virtual void Opacity(RtColor color) = 0;
    virtual void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                                    RtFloat t4) = 0;
    virtual void SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void ShadingRate(RtFloat size) = 0;
    virtual void ShadingInterpolation(RtToken type) = 0;
    virtual void Matte(RtBoolean onoff) = 0;
    virtual void Bound(RtBound bound) = 0;
    virtual void Detail(RtBound bound) = 0;
    virtual void DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                             RtFloat maxvisible) = 0;
    virtual void ReverseOrientation() = 0;
    virtual void Sides(RtInt sides) = 0;
    virtual void Identity() = 0;
    virtual void Transform(RtMatrix transform) = 0;
    virtual void ConcatTransform(RtMatrix transform) = 0;
    virtual void Perspective(RtFloat fov) = 0;
    virtual void Translate(RtFloat dx, RtFloat dy, RtFloat dz) = 0;
    virtual void Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) = 0;
    virtual void Scale(RtFloat sx, RtFloat sy, RtFloat sz) = 0;
    virtual void Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) = 0;
    virtual void DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void TransformBegin() = 0;
    virtual void TransformEnd() = 0;
    virtual void Attribute(RtToken name, ...) = 0;
    virtual void AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                 RtPointer values[]) = 0;
    virtual void PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                        RtToken tokens[], RtPointer values[]) = 0;
    virtual void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) = 0;
    virtual void PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                            RtPointer values[]) = 0;
    virtual void NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                          RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[],
                          RtPointer values[]) = 0;
    virtual void SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;
    virtual void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;
    virtual void PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                  RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                  RtToken tokens[], RtPointer values[]) = 0;
    virtual void TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                           RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) = 0;
    // The host owns `data` from this call on and gives it back through `freefunc`.
    virtual void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) = 0;
    virtual void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
    virtual void MotionBeginV(RtInt n, RtFloat times[]) = 0;
    virtual void MotionEnd() = 0;
    virtual void CoordinateSystem(RtToken space) = 0;
    // printf-style: the record's text is the formatted result.
    virtual void ArchiveRecord(RtToken type, const char* format, ...) RIBGEN_PRINTF(3, 4) = 0;

  protected:
    // The host owns its context; nobody deletes one through this type.
    ~RIBGenContext() = default;
};
