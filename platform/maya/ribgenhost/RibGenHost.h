// A renderer host's RIB context for running a generator outside Maya: it answers with
// render settings its caller chooses, writes the generator's RenderMan Interface calls
// into the current RIB stream of our Ri library, and prints the generator's messages
// on the standard error stream.
#pragma once

#include "RIBGenContext.h"

struct RibGenHostSettings {
    // Only the pointer is kept here, so the characters must stay alive as long as a host may read
    // these settings. The default is an empty string rather than null.
    const char* objectName = "";
    RtInt frame = 1;
    int pass = kPassFinal;
    bool declarationsOnly = false;
    bool motionBlur = false;
    // The shutter times and the angle and rate below are separate values, and nothing here derives
    // one from the other. The defaults agree if the times count frames: 180 / 360 degrees is half
    // a frame, from 0 to 0.5. Change one and the other has to be changed by hand.
    RtFloat shutterOpen = 0.0f, shutterClose = 0.5f;
    RtFloat shutterAngle = 180.0f, fps = 24.0f;
    bool subframeMotion = false, blurCamera = false;
    RtInt shutterTiming = 0, shutterConfig = 0;
    // The identity by default. In RenderMan's row-vector layout a translation sits in elements 12
    // to 14, so a shift by 2 along x sets matrix[12] to 2.
    RtFloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class RibGenHost final : public RIBGenContext {
  public:
    // The settings are borrowed and read at every call.
    explicit RibGenHost(const RibGenHostSettings& settings) : settings(settings) {}

    void GetRenderingPass(int* pass, RtBoolean* decl) override;
    RtBoolean GetMotionBlur() override;
    RtInt GetFrame() override;
    void GetShutter(RtFloat* shutterOpen, RtFloat* shutterClose) override;
    const char* GetObjectName() override;
    // The same matrix, the node's, whatever block is asked for.
    void GetMatrix(RtFloat out[16], int which) override;
    // The arguments follow printf rules: each must match its conversion in the format, since the
    // callee has no other way to learn their types.
    void ReportMessage(int level, const char* format, ...) override;
    void GetShutterSettings(RtFloat* shutterAngle, RtFloat* fps, RtBoolean* subframeMotion, RtBoolean* blurCamera,
                            RtInt* shutterTiming, RtInt* shutterConfig) override;
    // Null for identifiers the Ri library has no function for.
    RtFilterFunc GetFilterFunction(int id) override;
    // The result fits the subdivfunc argument of Procedural, but has to be tested for null first.
    RtProcSubdivFunc GetProcSubdivFunction(int id) override;

    // The stream belongs to whoever runs the host: a generator may neither open another
    // nor close this one, so these write nothing.
    void Begin(RtToken name) override;
    void End() override;
    void RelativeDetail(RtFloat relativedetail) override;
    // The class holds nothing but the settings reference, so it keeps no count of open blocks. A
    // generator has to close each block it opens, or whatever the caller writes next lands inside
    // it.
    void AttributeBegin() override;
    void AttributeEnd() override;
    void Color(RtColor color) override;
    void Opacity(RtColor color) override;
    void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) override;
    // In the V forms n counts pairs: tokens[i] names the data that values[i] points to. With n at
    // 0 neither array has an element to read.
    void SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void ShadingRate(RtFloat size) override;
    void ShadingInterpolation(RtToken type) override;
    void Matte(RtBoolean onoff) override;
    void Bound(RtBound bound) override;
    void Detail(RtBound bound) override;
    void DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible) override;
    void ReverseOrientation() override;
    void Sides(RtInt sides) override;
    void Identity() override;
    // Replaces the current transformation, including any placement set before the generator ran;
    // ConcatTransform adds to it instead.
    void Transform(RtMatrix transform) override;
    void ConcatTransform(RtMatrix transform) override;
    void Perspective(RtFloat fov) override;
    void Translate(RtFloat dx, RtFloat dy, RtFloat dz) override;
    void Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) override;
    void Scale(RtFloat sx, RtFloat sy, RtFloat sz) override;
    void Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) override;
    void DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void TransformBegin() override;
    void TransformEnd() override;
    // The unnamed arguments are token and pointer pairs ended by RI_NULL. They carry no count, so
    // the end marker is what stops the reading.
    void Attribute(RtToken name, ...) override;
    void AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override;
    // Each array sizes the next: one square with a square hole has npolys 1, nloops {2}, nvertices
    // {4, 4} and eight entries in vertices.
    void PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                RtToken tokens[], RtPointer values[]) override;
    void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;
    void PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                    RtPointer values[]) override;
    void NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                  RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
    void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
    void PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                          RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                          RtToken tokens[], RtPointer values[]) override;
    void TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                   RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) override;
    // The data must suit the free function passed with it: RiProcFree hands it to free, so it then
    // has to come from malloc.
    void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) override;
    void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    // The n times call for n versions of the same request before MotionEnd, one for each time.
    void MotionBeginV(RtInt n, RtFloat times[]) override;
    void MotionEnd() override;
    void CoordinateSystem(RtToken space) override;
    // The format follows printf rules, so a literal percent sign in the record is written as two.
    void ArchiveRecord(RtToken type, const char* format, ...) override;

  private:
    // A reference, not a copy: the settings object must outlive the host, so a temporary must not
    // be passed to the constructor. Changes the caller makes between calls show in the next
    // answer.
    const RibGenHostSettings& settings;
};
