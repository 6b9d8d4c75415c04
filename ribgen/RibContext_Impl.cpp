/*
 * Forwards IPrman calls to the host's RIBGenContext, answers them with fixed or host-supplied
 * values, or drops them. A variadic call that is forwarded has its token and value pairs gathered
 * into a ParameterList first and then goes to the host's counted form, the same one its V-suffixed
 * counterpart uses where there is one. Apart from the stored level no state is kept here: calls
 * reach the host in the order they are made, and pairing each Begin with its End is left to the
 * caller. Arguments are passed on unchecked.
 */
#include "RibContext_Impl.h"

#include <cstdarg>

#include "ParameterList.h"

using ribgen::ParameterList;

// Each variadic operation collects its list once and hands the host the counted form.
#define RIBGEN_COLLECT(lastNamed, list) \
    va_list pairs;                      \
    va_start(pairs, lastNamed);         \
    ParameterList list(pairs);          \
    va_end(pairs)

// A constant, independent of both the host and the level set below.
int RibContext_Impl::GetVersion() { return 1; }
int RibContext_Impl::GetLevel() { return level; }
// The value is stored as given, with no range check, and it changes no other method here:
// forwarding and dropping work the same at each level.
void RibContext_Impl::SetLevel(int value) { level = value; }

// The host hands out no token variables: a generator writes into its stream by name.
RtToken RibContext_Impl::GetFramebufferToken() { return nullptr; }
// Each token getter down to GetNullToken answers null. Code that needs a token has to pass the
// name as a string itself, since a result from here carries no name.
RtToken RibContext_Impl::GetFileToken() { return nullptr; }
RtToken RibContext_Impl::GetRGBToken() { return nullptr; }
RtToken RibContext_Impl::GetRGBAToken() { return nullptr; }
RtToken RibContext_Impl::GetRGBZToken() { return nullptr; }
RtToken RibContext_Impl::GetRGBAZToken() { return nullptr; }
RtToken RibContext_Impl::GetAToken() { return nullptr; }
RtToken RibContext_Impl::GetZToken() { return nullptr; }
RtToken RibContext_Impl::GetAZToken() { return nullptr; }
RtToken RibContext_Impl::GetPerspectiveToken() { return nullptr; }
RtToken RibContext_Impl::GetOrthographicToken() { return nullptr; }
RtToken RibContext_Impl::GetFOVToken() { return nullptr; }
RtToken RibContext_Impl::GetPToken() { return nullptr; }
RtToken RibContext_Impl::GetBilinearToken() { return nullptr; }
RtToken RibContext_Impl::GetBicubicToken() { return nullptr; }
RtToken RibContext_Impl::GetLinearToken() { return nullptr; }
RtToken RibContext_Impl::GetCubicToken() { return nullptr; }
RtToken RibContext_Impl::GetCommentToken() { return nullptr; }
RtToken RibContext_Impl::GetStructureToken() { return nullptr; }
// Null is the right answer here even in the ordinary RenderMan binding, where RI_NULL is a null
// token; the getters above merely share its value.
RtToken RibContext_Impl::GetNullToken() { return nullptr; }

// The filter getters ask the host at each call and keep nothing, so the pointer a caller receives
// is whatever the host returns at that moment.
RtFilterFunc RibContext_Impl::GetGaussianFilter() { return context->GetFilterFunction(kHostGaussianFilter); }
RtFilterFunc RibContext_Impl::GetBoxFilter() { return context->GetFilterFunction(kHostBoxFilter); }
RtFilterFunc RibContext_Impl::GetTriangleFilter() { return context->GetFilterFunction(kHostTriangleFilter); }
RtFilterFunc RibContext_Impl::GetCatmullRomFilter() { return context->GetFilterFunction(kHostCatmullRomFilter); }
// The four extra slots do not line up with the host's three by number: slots 1 and 2 take the
// first and second, slot 3 is null, and slot 4 takes the third.
RtFilterFunc RibContext_Impl::GetExtraFilter1() { return context->GetFilterFunction(kHostFirstExtraFilter); }
RtFilterFunc RibContext_Impl::GetExtraFilter2() { return context->GetFilterFunction(kHostSecondExtraFilter); }
// The host has no fourth further filter to stand for this slot.
RtFilterFunc RibContext_Impl::GetExtraFilter3() { return nullptr; }
// Slot 4 maps to the host's third filter because slot 3 has no counterpart. Renumbering this to
// follow the slot would break callers that ask for slot 4.
RtFilterFunc RibContext_Impl::GetExtraFilter4() { return context->GetFilterFunction(kHostThirdExtraFilter); }
RtFilterFunc RibContext_Impl::GetSincFilter() { return context->GetFilterFunction(kHostSincFilter); }
RtFilterFunc RibContext_Impl::GetBesselFilter() { return context->GetFilterFunction(kHostBesselFilter); }
RtFilterFunc RibContext_Impl::GetDiskFilter() { return context->GetFilterFunction(kHostDiskFilter); }
// This and the next two return the host's own subdivision functions, suitable as the subdivfunc
// argument of Procedural below.
RtProcSubdivFunc RibContext_Impl::GetProcDelayedReadArchive() {
    return context->GetProcSubdivFunction(kHostDelayedReadArchive);
}
RtProcSubdivFunc RibContext_Impl::GetProcRunProgram() { return context->GetProcSubdivFunction(kHostRunProgram); }
RtProcSubdivFunc RibContext_Impl::GetProcDynamicLoad() { return context->GetProcSubdivFunction(kHostDynamicLoad); }

// Unlike the frame and world blocks below, this outer pair is forwarded, so a caller that issues
// Begin must also issue End.
void RibContext_Impl::Begin(RtToken name) { context->Begin(name); }
void RibContext_Impl::End() { context->End(); }

// Frames, worlds, cameras, displays and options belong to the host's own RIB: a node
// must not set them up, so these are accepted and dropped.
void RibContext_Impl::FrameBegin(RtInt) {}
// Dropped together with FrameBegin: forwarding only one half of the pair would leave the host's
// stream unbalanced.
void RibContext_Impl::FrameEnd() {}
void RibContext_Impl::WorldBegin() {}
// Has to stay dropped as long as WorldBegin is, for the same reason of balance.
void RibContext_Impl::WorldEnd() {}
void RibContext_Impl::Format(RtInt, RtInt, RtFloat) {}
void RibContext_Impl::FrameAspectRatio(RtFloat) {}
void RibContext_Impl::ScreenWindow(RtFloat, RtFloat, RtFloat, RtFloat) {}
void RibContext_Impl::CropWindow(RtFloat, RtFloat, RtFloat, RtFloat) {}
// The variable arguments are never read, so no list is collected for a call that is dropped.
void RibContext_Impl::Projection(RtToken, ...) {}
// Dropped like the variadic form. The two must be treated alike, or the outcome would depend on
// which form the exporter happened to use.
void RibContext_Impl::ProjectionV(RtToken, RtInt, RtToken[], RtPointer[]) {}
void RibContext_Impl::Clipping(RtFloat, RtFloat) {}
void RibContext_Impl::DepthOfField(RtFloat, RtFloat, RtFloat) {}
void RibContext_Impl::Shutter(RtFloat, RtFloat) {}
void RibContext_Impl::PixelSamples(RtFloat, RtFloat) {}
// The filter getters above do return host functions, but choosing one here has no effect on the
// image settings.
void RibContext_Impl::PixelFilter(RtFilterFunc, RtFloat, RtFloat) {}
void RibContext_Impl::Exposure(RtFloat, RtFloat) {}
void RibContext_Impl::Imager(RtToken, ...) {}
void RibContext_Impl::ImagerV(RtToken, RtInt, RtToken[], RtPointer[]) {}
void RibContext_Impl::Quantize(RtToken, RtInt, RtInt, RtInt, RtFloat) {}
void RibContext_Impl::Display(RtToken, RtToken, RtToken, ...) {}
void RibContext_Impl::DisplayV(RtToken, RtToken, RtToken, RtInt, RtToken[], RtPointer[]) {}
void RibContext_Impl::DisplayChannel(RtToken, ...) {}
void RibContext_Impl::DisplayChannelV(RtToken, RtInt, RtToken[], RtPointer[]) {}
void RibContext_Impl::Hider(RtToken, ...) {}
void RibContext_Impl::HiderV(RtToken, RtInt, RtToken[], RtPointer[]) {}
// Because this is dropped, a caller cannot change the number of colour components for the Color
// and Opacity calls that are forwarded.
void RibContext_Impl::ColorSamples(RtInt, RtFloat[], RtFloat[]) {}
// Dropped whatever the option's name is. Settings that belong to the node go through Attribute
// instead, which is forwarded.
void RibContext_Impl::Option(RtToken, ...) {}
// Lights belong to the host's scene, not to one node.
RtLightHandle RibContext_Impl::LightSourceV(RtToken, RtInt, RtToken[], RtPointer[]) { return nullptr; }
// The host offers no counterparts for these two.
void RibContext_Impl::ConcatMatrix(const Matrix4x4&) {}
// The shape is left out of the stream and nothing is reported, so an exporter cannot tell from
// this call that it had no effect.
void RibContext_Impl::BlobbyV(RtInt, RtInt, RtInt[], RtInt, RtFloat[], RtInt, RtToken[], RtInt, RtToken[],
                              RtPointer[]) {}

// Forwarded although it stands among the option calls in the RenderMan interface; it is an
// exception to the dropped group above.
void RibContext_Impl::RelativeDetail(RtFloat relativedetail) { context->RelativeDetail(relativedetail); }
// No depth is counted here, so an AttributeBegin without its AttributeEnd goes to the host just as
// unbalanced as it was issued.
void RibContext_Impl::AttributeBegin() { context->AttributeBegin(); }
void RibContext_Impl::AttributeEnd() { context->AttributeEnd(); }
void RibContext_Impl::Color(RtColor color) { context->Color(color); }
void RibContext_Impl::Opacity(RtColor color) { context->Opacity(color); }
void RibContext_Impl::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                                         RtFloat s4, RtFloat t4) {
    context->TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
}
// The pattern for the forwarded variadic calls: collect the pairs, then call the host's counted
// form. The list is a local that ends with this method, so the arrays it supplies must not be
// relied on after the host call returns.
void RibContext_Impl::Surface(RtToken name, ...) {
    RIBGEN_COLLECT(name, list);
    context->SurfaceV(name, list.count(), list.tokens(), list.values());
}
// Already counted, so the caller's arrays go straight through without a ParameterList. tokens[i]
// belongs with values[i], and both need n entries.
void RibContext_Impl::SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->SurfaceV(name, n, tokens, values);
}
void RibContext_Impl::ShadingRate(RtFloat size) { context->ShadingRate(size); }
void RibContext_Impl::ShadingInterpolation(RtToken type) { context->ShadingInterpolation(type); }
void RibContext_Impl::Matte(RtBoolean onoff) { context->Matte(onoff); }
void RibContext_Impl::Bound(RtBound bound) { context->Bound(bound); }
void RibContext_Impl::Detail(RtBound bound) { context->Detail(bound); }
// The four distances are expected in rising order, as in 0, 10, 50, 100; they are passed on
// without being sorted or checked.
void RibContext_Impl::DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                                  RtFloat maxvisible) {
    context->DetailRange(minvisible, lowertransition, uppertransition, maxvisible);
}
void RibContext_Impl::ReverseOrientation() { context->ReverseOrientation(); }
void RibContext_Impl::Sides(RtInt sides) { context->Sides(sides); }
void RibContext_Impl::Identity() { context->Identity(); }
// Replaces the current transformation, whereas ConcatTransform adds to it; swapping the two would
// discard the transformation already in force.
void RibContext_Impl::Transform(RtMatrix transform) { context->Transform(transform); }
// The matrix call to use when adding to the current transformation: ConcatMatrix, which takes a
// Matrix4x4, is dropped above, while this one reaches the host.
void RibContext_Impl::ConcatTransform(RtMatrix transform) { context->ConcatTransform(transform); }
void RibContext_Impl::Perspective(RtFloat fov) { context->Perspective(fov); }
void RibContext_Impl::Translate(RtFloat dx, RtFloat dy, RtFloat dz) { context->Translate(dx, dy, dz); }
void RibContext_Impl::Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) { context->Rotate(angle, dx, dy, dz); }
void RibContext_Impl::Scale(RtFloat sx, RtFloat sy, RtFloat sz) { context->Scale(sx, sy, sz); }
void RibContext_Impl::Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
                           RtFloat dz2) {
    context->Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
}
// The macro must be given the last named parameter, here name, because va_start begins reading
// right after it.
void RibContext_Impl::Displacement(RtToken name, ...) {
    RIBGEN_COLLECT(name, list);
    context->DisplacementV(name, list.count(), list.tokens(), list.values());
}
void RibContext_Impl::DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->DisplacementV(name, n, tokens, values);
}
void RibContext_Impl::TransformBegin() { context->TransformBegin(); }
void RibContext_Impl::TransformEnd() { context->TransformEnd(); }
// This class has only the variadic form of Attribute, yet the host still receives the counted one,
// AttributeV.
void RibContext_Impl::Attribute(RtToken name, ...) {
    RIBGEN_COLLECT(name, list);
    context->AttributeV(name, list.count(), list.tokens(), list.values());
}
void RibContext_Impl::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->PolygonV(nvertices, n, tokens, values);
}
// nvertices has npolys entries and vertices has as many as their sum: two polygons with nvertices
// {4, 3} need 7 indices.
void RibContext_Impl::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                      RtPointer values[]) {
    context->PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}
// One level deeper than PointsPolygonsV: nloops {2, 1} means 3 entries in nvertices, and if those
// are {4, 4, 3}, then 11 in vertices.
void RibContext_Impl::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                             RtToken tokens[], RtPointer values[]) {
    context->PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}
// Sets state for the bicubic patches that follow, so it has to be issued before the Patch or
// PatchMesh calls that depend on it.
void RibContext_Impl::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
    context->Basis(ubasis, ustep, vbasis, vstep);
}
void RibContext_Impl::Patch(RtToken type, ...) {
    RIBGEN_COLLECT(type, list);
    context->PatchV(type, list.count(), list.tokens(), list.values());
}
void RibContext_Impl::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->PatchV(type, n, tokens, values);
}
// The pairs start after vwrap. Adding a named parameter behind it would mean changing the macro's
// argument as well.
void RibContext_Impl::PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) {
    RIBGEN_COLLECT(vwrap, list);
    context->PatchMeshV(type, nu, uwrap, nv, vwrap, list.count(), list.tokens(), list.values());
}
void RibContext_Impl::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                                 RtToken tokens[], RtPointer values[]) {
    context->PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}
void RibContext_Impl::NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                              RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) {
    RIBGEN_COLLECT(vmax, list);
    context->NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, list.count(), list.tokens(),
                      list.values());
}
// A knot vector holds the number of control points plus the order in its direction, so nu = 4 with
// uorder = 4 needs 8 values in uknot.
void RibContext_Impl::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                               RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[],
                               RtPointer values[]) {
    context->NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens, values);
}
void RibContext_Impl::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                              RtPointer values[]) {
    context->SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}
// nvertices has one entry for each of the ncurves curves, not one total for the whole set.
void RibContext_Impl::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                              RtPointer values[]) {
    context->CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}
void RibContext_Impl::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->PointsV(npoints, n, tokens, values);
}
// nargs holds two counts for each tag, integers first and then floats. For one crease tag along a
// single edge, nargs {2, 1} takes two entries of intargs and one of floatargs.
void RibContext_Impl::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                       RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                       RtToken tokens[], RtPointer values[]) {
    context->SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n, tokens,
                              values);
}
// ncurves has nloops entries; order, min, max and n have one for each curve over all loops. With
// ncurves {1, 2} that makes 3 entries each.
void RibContext_Impl::TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                                RtFloat max[], RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) {
    context->TrimCurve(nloops, ncurves, order, knot, min, max, n, u, v, w);
}
// The host decides when to expand a procedural, so expandProcedurals is not consulted.
void RibContext_Impl::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    context->Procedural(data, bound, subdivfunc, freefunc);
}
// Both forms of Geometry end in the host's GeometryV, so a change in how geometry is passed on has
// to be made in both.
void RibContext_Impl::Geometry(RtToken type, ...) {
    RIBGEN_COLLECT(type, list);
    context->GeometryV(type, list.count(), list.tokens(), list.values());
}
void RibContext_Impl::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    context->GeometryV(type, n, tokens, values);
}
// The caller follows this with one call for each of the n times, then MotionEnd. A call that this
// class drops would not count as one of them for the host.
void RibContext_Impl::MotionBeginV(RtInt n, RtFloat times[]) { context->MotionBeginV(n, times); }
void RibContext_Impl::MotionEnd() { context->MotionEnd(); }
// The text is finished already: passing it as the argument of "%s" keeps a percent
// sign in it from being read as a directive.
void RibContext_Impl::ArchiveRecord(RtToken type, const char* text) { context->ArchiveRecord(type, "%s", text); }
// The name goes to the host as it is, and the host binds it to the transformation current at this
// point, so its order among the transform calls matters.
void RibContext_Impl::CoordinateSystem(RtToken space) { context->CoordinateSystem(space); }
