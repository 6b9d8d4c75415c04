// A host RIB context that answers with settings a test chooses and writes every RIB
// call, lookup and message it receives into a log, in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "RIBGenContext.h"

namespace ribgen_test {

// The defaults describe a host for which a generation can succeed, so a test changes just the
// members it is about. Changes made between two generations count for the second.
struct HostSettings {
    // MirrelRibGen refuses an empty name and answers -1 without a message.
    std::string objectName = "hairShape1";
    // 12 frames at 24 fps is exactly half a second, so the generator's frame / fps * fps gives
    // back 12 without a rounding error.
    RtInt frame = 12;
    int pass = kPassFinal;
    // Any value but 0 makes MirrelRibGen report an error and stop before it exports.
    RtBoolean decl = 0;
    // Not the last word on blur: MirrelRibGen turns it off when the two shutter times are equal.
    RtBoolean motionBlur = 1;
    RtFloat shutterOpen = 0.0f, shutterClose = 0.5f;
    // The frame rate also sets how far MirrelRibGen extends the shutter when subframeMotion is 0:
    // by 1/24 at this default.
    RtFloat shutterAngle = 180.0f, fps = 24.0f;
    // At 0, MirrelRibGen replaces the close time with the open time plus one frame.
    RtBoolean subframeMotion = 1, blurCamera = 0;
    RtInt shutterTiming = 0, shutterConfig = 0;
    // The identity, stored row by row; index 13 is row 3, column 1, counted from zero.
    RtFloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// What a host filter or procedural lookup answers for identifier `id`: a function of
// its own for each identifier, so that a test sees which one came back.
RtFilterFunc recordedFilter(int id);
// Answers for 0 to 2 and gives null for anything else, while recordedFilter covers 0 to 10.
RtProcSubdivFunc recordedProcedural(int id);

// What one Procedural call handed over, kept after the call so that a test can look at it or run
// it.
struct RecordedProcedural {
    // Belongs to the caller until the context's destructor passes it to free.
    RtPointer data;
    // A copy of the caller's bound, or all zeros if the call passed null.
    RtFloat bound[6];
    RtProcSubdivFunc subdivide;
    // May be null, in which case nothing is done with data.
    RtProcFreeFunc free;
};

// Calls and messages go to separate lists, so the order is kept within each list but not between
// the two. Both start empty and are never cleared here, which is why tests of several cases make a
// new context for each.
class RecordingContext final : public RIBGenContext {
  public:
    ~RecordingContext();  // frees the procedural records it was handed, as a host does

    // Read afresh by each query, not copied when a generation starts.
    HostSettings settings;
    // One line of text for each RIB call, and for each matrix, filter or procedural lookup. The
    // remaining queries add nothing, so they don't disturb an exact comparison.
    std::vector<std::string> calls;
    // The level and the formatted text, kept as sent, including any leading line break.
    std::vector<std::pair<int, std::string>> messages;
    std::vector<RecordedProcedural> procedurals;

    // Writes through both pointers without a check.
    void GetRenderingPass(int* pass, RtBoolean* decl) override;
    RtBoolean GetMotionBlur() override;
    RtInt GetFrame() override;
    void GetShutter(RtFloat* shutterOpen, RtFloat* shutterClose) override;
    const char* GetObjectName() override;
    // Copies the matrix from the settings, whatever selector is asked for.
    void GetMatrix(RtFloat out[16], int which) override;
    void ReportMessage(int level, const char* format, ...) override;
    void GetShutterSettings(RtFloat* shutterAngle, RtFloat* fps, RtBoolean* subframeMotion, RtBoolean* blurCamera,
                            RtInt* shutterTiming, RtInt* shutterConfig) override;
    // Hands back a function that returns its own identifier, or null when the identifier is out of
    // range.
    RtFilterFunc GetFilterFunction(int id) override;
    RtProcSubdivFunc GetProcSubdivFunction(int id) override;

    void Begin(RtToken name) override;
    void End() override;
    void RelativeDetail(RtFloat relativedetail) override;
    void AttributeBegin() override;
    void AttributeEnd() override;
    void Color(RtColor color) override;
    void Opacity(RtColor color) override;
    void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) override;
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
    // Reads the values of "int", "float" and "string" parameters into the log, since
    // they may not outlive the call.
    void Attribute(RtToken name, ...) override;
    // Takes a count and two parallel arrays, so unlike Attribute it needs no closing null token.
    void AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override;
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
    // Makes the context responsible for the data, which it frees in its destructor and no sooner.
    void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) override;
    void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void MotionBeginV(RtInt n, RtFloat times[]) override;
    void MotionEnd() override;
    void CoordinateSystem(RtToken space) override;
    // Formats in the manner of printf, so literal text that contains a percent sign has to be
    // escaped or sent through "%s".
    void ArchiveRecord(RtToken type, const char* format, ...) override;
};

}  // namespace ribgen_test
