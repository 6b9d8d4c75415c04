// An IPrman that writes into the RIB context the renderer host hands a generator, so
// that exporter code written against IPrman lands in the host's RIB stream for the
// node. It carries the calls that describe a node and drops those that would set up
// frames, worlds, cameras, displays and options: the host owns those.
#pragma once

#include "IPrman.h"
#include "RIBGenContext.h"

// An adapter with no RIB state of its own: it holds the borrowed host context and one stored
// number. Where an operation has both a variadic and a V form here, the two must agree on whether
// the call is forwarded or dropped. Being final, it is not meant to be extended; a different
// policy needs another IPrman.
class RibContext_Impl final : public IPrman {
  public:
    // Borrows the context and never deletes it. The pointer must not be null and has to outlive
    // this object, since the forwarding methods use it without a check.
    explicit RibContext_Impl(RIBGenContext* context) : context(context) {}

    int GetVersion() override;
    // Gives 0 until SetLevel has been called, then the last value set.
    int GetLevel() override;
    void SetLevel(int value) override;
    // The token getters from here to GetNullToken return null, so callers should pass parameter
    // and type names as plain strings.
    RtToken GetFramebufferToken() override;
    RtToken GetFileToken() override;
    RtToken GetRGBToken() override;
    RtToken GetRGBAToken() override;
    RtToken GetRGBZToken() override;
    RtToken GetRGBAZToken() override;
    RtToken GetAToken() override;
    RtToken GetZToken() override;
    RtToken GetAZToken() override;
    RtToken GetPerspectiveToken() override;
    RtToken GetOrthographicToken() override;
    RtToken GetFOVToken() override;
    RtToken GetPToken() override;
    RtToken GetBilinearToken() override;
    RtToken GetBicubicToken() override;
    RtToken GetLinearToken() override;
    RtToken GetCubicToken() override;
    RtToken GetCommentToken() override;
    RtToken GetStructureToken() override;
    RtToken GetNullToken() override;
    // The filter getters are answered by the host at each call, except GetExtraFilter3, which is
    // null.
    RtFilterFunc GetGaussianFilter() override;
    RtFilterFunc GetBoxFilter() override;
    RtFilterFunc GetTriangleFilter() override;
    RtFilterFunc GetCatmullRomFilter() override;
    RtFilterFunc GetExtraFilter1() override;
    RtFilterFunc GetExtraFilter2() override;
    // Callers must be ready for null here, which the other filter getters do not produce by
    // themselves.
    RtFilterFunc GetExtraFilter3() override;
    RtFilterFunc GetExtraFilter4() override;
    RtFilterFunc GetSincFilter() override;
    RtFilterFunc GetBesselFilter() override;
    RtFilterFunc GetDiskFilter() override;
    // The three procedural getters return host functions meant to be handed back through
    // Procedural.
    RtProcSubdivFunc GetProcDelayedReadArchive() override;
    RtProcSubdivFunc GetProcRunProgram() override;
    RtProcSubdivFunc GetProcDynamicLoad() override;
    // Forwarded, unlike the frame and world pairs that follow.
    void Begin(RtToken name) override;
    void End() override;
    // From here to ColorSamples the calls are accepted and have no effect, so exporter code that
    // also writes whole scenes can run unchanged.
    void FrameBegin(RtInt frame) override;
    void FrameEnd() override;
    void WorldBegin() override;
    void WorldEnd() override;
    void Format(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio) override;
    void FrameAspectRatio(RtFloat frameaspectratio) override;
    void ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) override;
    void CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) override;
    // For a dropped variadic call the trailing arguments are not even read.
    void Projection(RtToken name, ...) override;
    void ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void Clipping(RtFloat hither, RtFloat yon) override;
    void DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) override;
    void Shutter(RtFloat opentime, RtFloat closetime) override;
    void PixelSamples(RtFloat xsamples, RtFloat ysamples) override;
    void PixelFilter(RtFilterFunc function, RtFloat xwidth, RtFloat ywidth) override;
    void Exposure(RtFloat gain, RtFloat gamma) override;
    void Imager(RtToken name, ...) override;
    void ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude) override;
    void Display(RtToken name, RtToken type, RtToken mode, ...) override;
    void DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void DisplayChannel(RtToken channel, ...) override;
    void DisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void Hider(RtToken type, ...) override;
    void HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) override;
    // Forwarded, although its neighbours on both sides are dropped.
    void RelativeDetail(RtFloat relativedetail) override;
    // The only form of Option overridden here, and dropped whatever its name.
    void Option(RtToken name, ...) override;
    void AttributeBegin() override;
    void AttributeEnd() override;
    // An RtColor is an array type, so the parameter is really a pointer to the caller's
    // components; no copy is made by this class.
    void Color(RtColor color) override;
    void Opacity(RtColor color) override;
    void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) override;
    // Writes no light and returns a null handle, so the result must not be used as if it
    // identified a light.
    RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    // Trailing arguments are pairs of a token and a pointer to its value, never the value itself:
    // a float has to be passed as its address.
    void Surface(RtToken name, ...) override;
    // The form for lists built at run time, as the count is explicit.
    void SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void ShadingRate(RtFloat size) override;
    void ShadingInterpolation(RtToken type) override;
    void Matte(RtBoolean onoff) override;
    // Inside the class the name Bound means this method; the parameter type RtBound is an array of
    // six floats, received as a pointer.
    void Bound(RtBound bound) override;
    void Detail(RtBound bound) override;
    void DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible) override;
    void ReverseOrientation() override;
    void Sides(RtInt sides) override;
    void Identity() override;
    void Transform(RtMatrix transform) override;
    // Dropped, so a transformation given this way is lost; ConcatTransform is the one that reaches
    // the host.
    void ConcatMatrix(const Matrix4x4& m) override;
    void ConcatTransform(RtMatrix transform) override;
    void Perspective(RtFloat fov) override;
    void Translate(RtFloat dx, RtFloat dy, RtFloat dz) override;
    void Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) override;
    void Scale(RtFloat sx, RtFloat sy, RtFloat sz) override;
    void Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) override;
    void Displacement(RtToken name, ...) override;
    void DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void TransformBegin() override;
    void TransformEnd() override;
    void Attribute(RtToken name, ...) override;
    // Only the counted form is overridden for polygons, spheres, curves, points and subdivision
    // meshes; patches, NURBS patches and Geometry have both forms.
    void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override;
    void PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                RtToken tokens[], RtPointer values[]) override;
    void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;
    void Patch(RtToken type, ...) override;
    void PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) override;
    void PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                    RtPointer values[]) override;
    // The trailing pairs follow vmax. The two knot vectors carry no length of their own; it
    // follows from nu and uorder, and from nv and vorder.
    void NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                 RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) override;
    void NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                  RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) override;
    void SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
    // Accepted and dropped, the one geometry call here that leaves nothing in the stream.
    void BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], RtInt n,
                 RtToken tokens[], RtPointer values[]) override;
    void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
    void PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override;
    // The sizes of intargs and floatargs are not passed: they are the sums of the integer and
    // float counts held pairwise in nargs.
    void SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                          RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                          RtToken tokens[], RtPointer values[]) override;
    // Applies to NURBS patches issued after it, so it has to come before the NuPatch it trims.
    void TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                   RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) override;
    // data and freefunc go to the host together. This class never calls freefunc, so the data must
    // stay valid after the call returns.
    void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) override;
    void Geometry(RtToken type, ...) override;
    void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
    // Opens a block that MotionEnd must close; times needs n entries.
    void MotionBeginV(RtInt n, RtFloat times[]) override;
    void MotionEnd() override;
    // Takes finished text rather than a format with arguments, so a caller does its own formatting
    // first and need not double a percent sign.
    void ArchiveRecord(RtToken type, const char* text) override;
    void CoordinateSystem(RtToken space) override;

  private:
    // The pointer is fixed for the object's lifetime, so a new host context needs a new adapter.
    // The const also rules out assigning one adapter to another.
    RIBGenContext* const context;
    // Nobody in the system reads it; it only keeps what SetLevel was given.
    int level = 0;
};
