// The bridge: IPrman over the RenderMan Interface functions of whichever provider the
// library is linked against (see BridgeVariant.h). Each operation becomes the call of the
// same name; the bridge adds no rendering logic, keeps no record of the call sequence and
// prints nothing: the renderer checks and reports.
#include "BridgeVariant.h"
#include "CollectedParameters.h"
#include "os/Platform.h"
#include "ri.h"
#if RI_BRIDGE_FORWARDS_RXOPTION
#include "rx.h"
#endif
#if RI_BRIDGE_HAS_SHADER_INFO
#include "ISlo.h"
#endif
#if RI_BRIDGE_HAS_POINT_CLOUD
#include "IPointCloud.h"
#endif

#include <type_traits>

namespace {

// Turns each virtual call into the Ri call of the same name. Variadic methods gather their pairs
// into a local list and go out through the counted V form, because C++ cannot pass a variable
// argument list on to another variadic function. Counted methods hand over the caller's arrays as
// they are. Every method overrides a slot of IPrman, so the table order is set by that header and
// not by the order here.
class Prman_Impl final : public IPrman {
  public:
    // constexpr so that the library's object lies in its data image ready to use: valid
    // before any initialisation code runs and never torn down.
    constexpr Prman_Impl() : level(255) {}

    int GetVersion() override { return 1; }
    // The level is only stored and returned. No forwarded call in this class looks at it, so
    // changing it does not alter what the renderer receives.
    int GetLevel() override { return level; }
    // Takes any value without a range check: after SetLevel(3), GetLevel returns 3 for every user
    // of the one shared object.
    void SetLevel(int value) override { level = value; }

    // Read at every call: a renderer may change its token variables at any time.
    RtToken GetFramebufferToken() override { return RI_FRAMEBUFFER; }
    RtToken GetFileToken() override { return RI_FILE; }
    RtToken GetRGBToken() override { return RI_RGB; }
    RtToken GetRGBAToken() override { return RI_RGBA; }
    RtToken GetRGBZToken() override { return RI_RGBZ; }
    RtToken GetRGBAZToken() override { return RI_RGBAZ; }
    RtToken GetAToken() override { return RI_A; }
    RtToken GetZToken() override { return RI_Z; }
    RtToken GetAZToken() override { return RI_AZ; }
    RtToken GetPerspectiveToken() override { return RI_PERSPECTIVE; }
    RtToken GetOrthographicToken() override { return RI_ORTHOGRAPHIC; }
    RtToken GetFOVToken() override { return RI_FOV; }
    RtToken GetPToken() override { return RI_P; }
    RtToken GetBilinearToken() override { return RI_BILINEAR; }
    RtToken GetBicubicToken() override { return RI_BICUBIC; }
    RtToken GetLinearToken() override { return RI_LINEAR; }
    RtToken GetCubicToken() override { return RI_CUBIC; }
    RtToken GetCommentToken() override { return RI_COMMENT; }
    RtToken GetStructureToken() override { return RI_STRUCTURE; }
    // RI_NULL is the token that ends a variadic RenderMan parameter list, so callers of the
    // variadic methods below can take their terminator from here.
    RtToken GetNullToken() override { return RI_NULL; }

    // The filter getters return the address of the provider's own function. A caller passes it
    // back to PixelFilter, which hands the same address to RiPixelFilter.
    RtFilterFunc GetGaussianFilter() override { return RiGaussianFilter; }
    RtFilterFunc GetBoxFilter() override { return RiBoxFilter; }
    RtFilterFunc GetTriangleFilter() override { return RiTriangleFilter; }
    RtFilterFunc GetCatmullRomFilter() override { return RiCatmullRomFilter; }
    // The renderers we bridge offer no filters beyond the seven named ones.
    RtFilterFunc GetExtraFilter1() override { return nullptr; }
    // PixelFilter forwards its function without looking at it, so a caller has to test the result
    // of the extra getters for null before using it there.
    RtFilterFunc GetExtraFilter2() override { return nullptr; }
    RtFilterFunc GetExtraFilter3() override { return nullptr; }
    RtFilterFunc GetExtraFilter4() override { return nullptr; }
    RtFilterFunc GetSincFilter() override { return RiSincFilter; }
    RtFilterFunc GetBesselFilter() override { return RiBesselFilter; }
    RtFilterFunc GetDiskFilter() override { return RiDiskFilter; }

    // These three are meant as the subdivfunc argument of Procedural. The data given with them
    // must have the layout the chosen function expects, since Procedural passes it on untouched in
    // both of its modes.
    RtProcSubdivFunc GetProcDelayedReadArchive() override { return RiProcDelayedReadArchive; }
    RtProcSubdivFunc GetProcRunProgram() override { return RiProcRunProgram; }
    RtProcSubdivFunc GetProcDynamicLoad() override { return RiProcDynamicLoad; }

    void Begin(RtToken name) override { RiBegin(name); }
    void End() override { RiEnd(); }
    void FrameBegin(RtInt frame) override { RiFrameBegin(frame); }
    void FrameEnd() override { RiFrameEnd(); }
    void WorldBegin() override { RiWorldBegin(); }
    void WorldEnd() override { RiWorldEnd(); }
    void Format(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio) override {
        RiFormat(xresolution, yresolution, pixelaspectratio);
    }
    void FrameAspectRatio(RtFloat frameaspectratio) override { RiFrameAspectRatio(frameaspectratio); }
    void ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) override {
        RiScreenWindow(left, right, bottom, top);
    }
    void CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) override {
        RiCropWindow(xmin, xmax, ymin, ymax);
    }
    void Projection(RtToken name, ...) override {
        // The second macro argument is the last named parameter, where reading of the variable
        // arguments starts. Projection("perspective", "fov", &fov, RI_NULL) gives one pair, so
        // RiProjectionV gets a count of 1.
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        // The token and value arrays belong to the local list, which ends with this method, so
        // they may be used only during the Ri call.
        RiProjectionV(name, list.count(), list.tokens(), list.values());
    }
    // Here n counts token/value pairs, and both arrays must hold at least n entries. Nothing is
    // checked on the way: a wrong count or a null array reaches the renderer as given.
    void ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiProjectionV(name, n, tokens, values);
    }
    void Clipping(RtFloat hither, RtFloat yon) override { RiClipping(hither, yon); }
    void DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) override {
        RiDepthOfField(fstop, focallength, focaldistance);
    }
    void Shutter(RtFloat opentime, RtFloat closetime) override { RiShutter(opentime, closetime); }
    void PixelSamples(RtFloat xsamples, RtFloat ysamples) override { RiPixelSamples(xsamples, ysamples); }
    void PixelFilter(RtFilterFunc function, RtFloat xwidth, RtFloat ywidth) override {
        RiPixelFilter(function, xwidth, ywidth);
    }
    void Exposure(RtFloat gain, RtFloat gamma) override { RiExposure(gain, gamma); }
    void Imager(RtToken name, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        RiImagerV(name, list.count(), list.tokens(), list.values());
    }
    void ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiImagerV(name, n, tokens, values);
    }
    void Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude) override {
        RiQuantize(type, one, min, max, ditheramplitude);
    }
    // An empty list goes to the variadic call: a renderer may treat a display without
    // parameters differently from one with an empty counted list.
    void Display(RtToken name, RtToken type, RtToken mode, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, mode);
        // The closing RI_NULL is required in the variadic call, since it is what tells the
        // renderer that no pairs follow. Display("a.tif", "file", "rgb", RI_NULL) takes this
        // branch; with one pair added, the call goes to RiDisplayV with a count of 1.
        if (list.empty())
            RiDisplay(name, type, mode, RI_NULL);
        else
            RiDisplayV(name, type, mode, list.count(), list.tokens(), list.values());
    }
    // A count of 0 stays a counted call here, unlike in Display, so the two methods reach the
    // renderer differently when there are no parameters.
    void DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiDisplayV(name, type, mode, n, tokens, values);
    }
#if RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL
    void DisplayChannel(RtToken channel, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, channel);
        // Same split as in Display: no pairs means the variadic call with its terminator,
        // otherwise the counted one.
        if (list.empty())
            RiDisplayChannel(channel, RI_NULL);
        else
            RiDisplayChannelV(channel, list.count(), list.tokens(), list.values());
    }
    void DisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiDisplayChannelV(channel, n, tokens, values);
    }
#else
    // The list is not even read: there is nothing to hand it to.
    void DisplayChannel(RtToken, ...) override {}
    // Does nothing and reports nothing, so a caller cannot tell from the call that its channel was
    // dropped.
    void DisplayChannelV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
#endif
    void Hider(RtToken type, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, type);
        // An empty list is sent as a counted call with 0 pairs; the special case for empty lists
        // is kept to displays and display channels.
        RiHiderV(type, list.count(), list.tokens(), list.values());
    }
    void HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiHiderV(type, n, tokens, values);
    }
    // Both arrays are conversion matrices whose size follows from n: 3 * n floats each, so 12 each
    // for n = 4.
    void ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) override { RiColorSamples(n, nRGB, RGBn); }
    void RelativeDetail(RtFloat relativedetail) override { RiRelativeDetail(relativedetail); }
    // Options have no counted twin in this class, and neither do attributes, so the pairs must be
    // written out as arguments and closed with a null token.
    void Option(RtToken name, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        RiOptionV(name, list.count(), list.tokens(), list.values());
    }
    void AttributeBegin() override { RiAttributeBegin(); }
    void AttributeEnd() override { RiAttributeEnd(); }
    // RtColor is an array type, so the parameter is really a pointer to the caller's floats, and
    // that pointer is what the renderer receives.
    void Color(RtColor color) override { RiColor(color); }
    void Opacity(RtColor color) override { RiOpacity(color); }
    void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,
                            RtFloat t4) override {
        RiTextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
    }
    // The handle comes from the renderer and is returned unchanged. The bridge keeps no copy, so a
    // caller that wants to refer to the light later has to store it.
    RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
        return RiLightSourceV(name, n, tokens, values);
    }
    void Surface(RtToken name, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        RiSurfaceV(name, list.count(), list.tokens(), list.values());
    }
    void SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiSurfaceV(name, n, tokens, values);
    }
    void ShadingRate(RtFloat size) override { RiShadingRate(size); }
    void ShadingInterpolation(RtToken type) override { RiShadingInterpolation(type); }
    void Matte(RtBoolean onoff) override { RiMatte(onoff); }
    void Bound(RtBound bound) override { RiBound(bound); }
    void Detail(RtBound bound) override { RiDetail(bound); }
    void DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible) override {
        RiDetailRange(minvisible, lowertransition, uppertransition, maxvisible);
    }
    void ReverseOrientation() override { RiReverseOrientation(); }
    void Sides(RtInt sides) override { RiSides(sides); }
    void Identity() override { RiIdentity(); }
    void Transform(RtMatrix transform) override { RiTransform(transform); }
    // The matrix arrives as a const reference, while RiConcatTransform takes a writable RtMatrix,
    // so the sixteen elements are copied into a local one first.
    void ConcatMatrix(const Matrix4x4& m) override {
        RtMatrix transform;
        // Rows stay rows, with no transpose. RenderMan multiplies row vectors, so a translation
        // must already lie in m.m[3][0] to m.m[3][2] when it gets here.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) transform[i][j] = m.m[i][j];
        RiConcatTransform(transform);
    }
    void ConcatTransform(RtMatrix transform) override { RiConcatTransform(transform); }
    void Perspective(RtFloat fov) override { RiPerspective(fov); }
    void Translate(RtFloat dx, RtFloat dy, RtFloat dz) override { RiTranslate(dx, dy, dz); }
    void Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) override { RiRotate(angle, dx, dy, dz); }
    void Scale(RtFloat sx, RtFloat sy, RtFloat sz) override { RiScale(sx, sy, sz); }
    void Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2) override {
        RiSkew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
    }
    void Displacement(RtToken name, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        RiDisplacementV(name, list.count(), list.tokens(), list.values());
    }
    void DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiDisplacementV(name, n, tokens, values);
    }
    void TransformBegin() override { RiTransformBegin(); }
    void TransformEnd() override { RiTransformEnd(); }
    void Attribute(RtToken name, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, name);
        RiAttributeV(name, list.count(), list.tokens(), list.values());
    }
    // nvertices and n count different things: a triangle with only "P" has nvertices 3 and n 1,
    // and values[0] points at 9 floats.
    void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiPolygonV(nvertices, n, tokens, values);
    }
    // nvertices has one entry per polygon, and vertices holds as many indices as those entries add
    // up to. Two quads sharing an edge are npolys 2, nvertices {4, 4}, 8 indices and 6 points.
    void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override {
        RiPointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
    }
    // One level deeper than PointsPolygonsV: nloops has an entry per polygon and nvertices an
    // entry per loop. A quad with a square hole is npolys 1, nloops {2}, nvertices {4, 4} and 8
    // indices.
    void PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                RtToken tokens[], RtPointer values[]) override {
        RiPointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
    }
    void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override {
        RiBasis(ubasis, ustep, vbasis, vstep);
    }
    void Patch(RtToken type, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, type);
        RiPatchV(type, list.count(), list.tokens(), list.values());
    }
    void PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiPatchV(type, n, tokens, values);
    }
    void PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) override {
        // Collecting has to start after vwrap, the last named parameter, and not after type as in
        // Patch.
        RI_BRIDGE_COLLECT_PAIRS(list, vwrap);
        RiPatchMeshV(type, nu, uwrap, nv, vwrap, list.count(), list.tokens(), list.values());
    }
    void PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n, RtToken tokens[],
                    RtPointer values[]) override {
        RiPatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
    }
    void NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                 RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, vmax);
        RiNuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, list.count(), list.tokens(),
                   list.values());
    }
    // The knot arrays travel without a length of their own; the other counts imply it. With nu 4
    // and uorder 4, uknot must hold 8 floats.
    void NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder,
                  RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiNuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens, values);
    }
    void SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                 RtPointer values[]) override {
        RiSphereV(radius, zmin, zmax, thetamax, n, tokens, values);
    }
    void BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], RtInt n,
                 RtToken tokens[], RtPointer values[]) override {
        RiBlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
    }
    void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) override {
        RiCurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
    }
    void PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiPointsV(npoints, n, tokens, values);
    }
    // nargs holds two entries per tag, first the number of integers and then of floats it takes
    // from intargs and floatargs. A "crease" along two vertices with one sharpness is nargs {2,
    // 1}. The tags consume both arrays in order, so one wrong pair shifts the arguments of all
    // later tags.
    void SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                          RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                          RtToken tokens[], RtPointer values[]) override {
        RiSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n, tokens,
                           values);
    }
    // Here n is an array with the number of control points of each curve, not a count of parameter
    // pairs as in the V methods.
    void TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[],
                   RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) override {
        RiTrimCurve(nloops, ncurves, order, knot, min, max, n, u, v, w);
    }
    // Expanding at once lets a RIB writer put the procedural's geometry itself into the
    // file. A missing subdivide or free function is simply not called: there is nothing
    // to do for it, and calling through null would take the caller's process down.
    void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) override {
        // The switch is read at every call and no method of this class sets it. While it is off,
        // the renderer decides when to subdivide and free, so data must stay valid after this
        // method returns, and null functions are passed on as they are.
        if (!expandProcedurals) {
            RiProcedural(data, bound, subdivfunc, freefunc);
            return;
        }
        // The detail is fixed at 1 and bound is not used in this mode. A nested Procedural made
        // through this object is expanded at once too, again with detail 1, so a recursive
        // procedural must end by its own data rather than by a shrinking detail.
        if (subdivfunc != nullptr) subdivfunc(data, 1.0f);
        // Freeing comes last because the subdivide function reads data, and it happens even when
        // there was none to call. The caller must treat data as released once Procedural returns.
        if (freefunc != nullptr) freefunc(data);
    }
    void Geometry(RtToken type, ...) override {
        RI_BRIDGE_COLLECT_PAIRS(list, type);
        RiGeometryV(type, list.count(), list.tokens(), list.values());
    }
    void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
        RiGeometryV(type, n, tokens, values);
    }
    void MotionBeginV(RtInt n, RtFloat times[]) override { RiMotionBeginV(n, times); }
    void MotionEnd() override { RiMotionEnd(); }
    // The text is already formatted by the caller; handing it over as the one argument of
    // "%s" keeps a percent sign in it from being read as a directive. A missing text is
    // an empty record rather than a null string handed to the formatter.
    void ArchiveRecord(RtToken type, const char* text) override {
        // With the text "50%done" used as the format itself, "%d" would make the formatter look
        // for an integer that was never passed.
        RiArchiveRecord(type, "%s", text != nullptr ? text : "");
    }
    void CoordinateSystem(RtToken space) override { RiCoordinateSystem(space); }
#if RI_BRIDGE_FORWARDS_RXOPTION
    int RxOption(char* name, void* result, int resultsize, RxInfoType_t* resulttype, int* resultcount) override {
        // The leading :: is essential: without it the name would find this member function, and
        // the call would recurse instead of reaching the renderer.
        return ::RxOption(name, result, resultsize, resulttype, resultcount);
    }
#endif

  private:
    // The one field this class declares. Any field added here must keep the constructor constexpr
    // and need no destructor, or the static object loses its ready-made image and the assertion
    // below fails.
    RtInt level;
};

#if RI_BRIDGE_HAS_SHADER_INFO
// Whatever shader is open is the renderer library's state; this object keeps none.
class Slo_Impl final : public ISlo {
  public:
    int SetPath(const char* path) override { return Slo_SetPath(path); }
    const char* GetPath() override { return Slo_GetPath(); }
    // Returns 0 on success, and the status is passed back rather than acted on, so callers must
    // test it before asking about the shader. The getters below answer for the shader opened here.
    int SetShader(const char* name) override { return Slo_SetShader(name); }
    const char* GetName() override { return Slo_GetName(); }
    int GetType() override { return Slo_GetType(); }
    int GetNArgs() override { return Slo_GetNArgs(); }
    SloArg* GetArgByName(const char* name) override { return Slo_GetArgByName(name); }
    // Ids start at 1: a shader with 3 parameters has ids 1, 2 and 3, so a loop runs up to and
    // including GetNArgs().
    SloArg* GetArgById(int id) override { return Slo_GetArgById(id); }
    // The index starts at 0, unlike the ids of GetArgById; the last element of a float[4]
    // parameter is index 3.
    SloArg* GetArrayArgElement(SloArg* arrayArg, int index) override { return Slo_GetArrayArgElement(arrayArg, index); }
    // Closing ends the use of the records handed out by the lookups, so read what is needed from
    // them first.
    void EndShader() override { Slo_EndShader(); }
    const char* TypetoStr(int type) override { return Slo_TypetoStr(type); }
    const char* StortoStr(int storage) override { return Slo_StortoStr(storage); }
    const char* DetailtoStr(int detail) override { return Slo_DetailtoStr(detail); }
};
#endif

#if RI_BRIDGE_HAS_POINT_CLOUD
// Live clouds are handles of the renderer library, passed in and out by the caller.
class IPointCloud_impl final : public IPointCloud {
  public:
    // Starts the writing sequence: create, one WriteDataPoint per point, then
    // FinishPointCloudFile. The types and names arrays must have nvars entries each, matching by
    // position.
    PtcPointCloud CreatePointCloudFile(const char* filename, int nvars, const char* const* types,
                                       const char* const* names, const float* world2eye, const float* world2ndc,
                                       const float* format) override {
        return PtcCreatePointCloudFile(filename, nvars, types, names, world2eye, world2ndc, format);
    }
    // data holds the values of all variables one after another in the order they were declared:
    // for types {"float", "color"} that is 4 floats per point.
    int WriteDataPoint(PtcPointCloud cloud, const float* point, const float* normal, float radius,
                       const float* data) override {
        return PtcWriteDataPoint(cloud, point, normal, radius, data);
    }
    int FinishPointCloudFile(PtcPointCloud cloud) override { return PtcFinishPointCloudFile(cloud); }
    // Starts the reading sequence: open, one ReadDataPoint per point, then ClosePointCloudFile.
    // nvars, types and names are outputs.
    PtcPointCloud OpenPointCloudFile(const char* filename, int* nvars, const char*** types,
                                     const char*** names) override {
        return PtcOpenPointCloudFile(filename, nvars, types, names);
    }
    // Returns only the handle, so the variables have to be asked for through GetPointCloudInfo.
    PtcPointCloud SafeOpenPointCloudFile(const char* filename) override { return PtcSafeOpenPointCloudFile(filename); }
    // What result must point at depends on the request; the void pointer lets a wrong type or too
    // small a buffer through unnoticed by the compiler.
    int GetPointCloudInfo(PtcPointCloud cloud, const char* request, void* result) override {
        return PtcGetPointCloudInfo(cloud, request, result);
    }
    // The caller supplies the memory, and data needs room for all variables of one point, laid out
    // as in WriteDataPoint.
    int ReadDataPoint(PtcPointCloud cloud, float* point, float* normal, float* radius, float* data) override {
        return PtcReadDataPoint(cloud, point, normal, radius, data);
    }
    void ClosePointCloudFile(PtcPointCloud cloud) override { PtcClosePointCloudFile(cloud); }
};
#endif

// Nothing runs when the library is unloaded: the objects hold no resources.
static_assert(std::is_trivially_destructible_v<Prman_Impl>);

// In this order: the renderer object first, then shader info, then point clouds.
Prman_Impl prman;
#if RI_BRIDGE_HAS_SHADER_INFO
Slo_Impl slo;
#endif
#if RI_BRIDGE_HAS_POINT_CLOUD
IPointCloud_impl pointCloud;
#endif

}  // namespace

// Every call returns the same object, which the library owns: callers must not delete it, and the
// pointer is good only while the library stays loaded.
HAIR_EXPORT IPrman* getIPrman() { return &prman; }

#if RI_BRIDGE_HAS_SHADER_INFO
// This export exists only in variants with shader info, so a caller that looks it up by name at
// run time must expect not to find it.
HAIR_EXPORT ISlo* getISlo() { return &slo; }
#endif

#if RI_BRIDGE_HAS_POINT_CLOUD
// Shaped like the two exports but deliberately not exported: the library offers no way
// to reach its point-cloud object from outside.
extern "C" IPointCloud* getIPointCloud() { return &pointCloud; }
#endif
