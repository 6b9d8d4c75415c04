// IPrman: the one interface through which hair code issues RenderMan Interface calls.
//
// The table of virtual operations is a binary contract with libraries built apart:
// slots never move, and new operations are only appended. A build without RxOption
// (the static RIB client build) defines IPRMAN_WITHOUT_RXOPTION and ends at
// CoordinateSystem. No virtual destructor: nobody deletes an IPrman through this type.
#pragma once

#include "ritypes.h"

// A 4x4 float matrix, row-major; m[i][j] is row i, column j, laid out as an RtMatrix.
struct Matrix4x4 {
    // Sixteen floats in one block, rows first, so &m[0][0] can be read as the start of an
    // RtMatrix. By RenderMan's row-vector convention a translation sits in the last row, m[3][0]
    // to m[3][2].
    RtFloat m[4][4];
};

// The number after each operation is its place in the virtual table, which follows from
// declaration order alone: an operation inserted at 48 would make a library built earlier call the
// wrong function from there on. Keep the names distinct too, because MSVC groups overloads of one
// name in the table. A name ending in V takes a counted list; the form without V, where there is
// one, takes pairs ended by a null token.
struct IPrman {
    // constexpr so that a static implementation can be constant-initialised.
    constexpr IPrman() : expandProcedurals(false) {}

    // Being slot 0, it can be asked before a caller relies on any later slot. The bridge tests
    // expect 1.
    virtual int GetVersion() = 0;                         // 0
    // The level is a setting kept by the bridge itself: it starts at 255 in the tests, SetLevel
    // stores negative values as they are, and neither operation causes a renderer call.
    virtual int GetLevel() = 0;                           // 1
    virtual void SetLevel(int value) = 0;                 // 2
    // Slots 3 to 21 return the current value of a renderer variable, read anew at each call. The
    // tests swap such a variable and expect the new pointer at once, so an implementation must not
    // cache them.
    virtual RtToken GetFramebufferToken() = 0;            // 3
    virtual RtToken GetFileToken() = 0;                   // 4
    virtual RtToken GetRGBToken() = 0;                    // 5
    virtual RtToken GetRGBAToken() = 0;                   // 6
    virtual RtToken GetRGBZToken() = 0;                   // 7
    virtual RtToken GetRGBAZToken() = 0;                  // 8
    virtual RtToken GetAToken() = 0;                      // 9
    virtual RtToken GetZToken() = 0;                      // 10
    virtual RtToken GetAZToken() = 0;                     // 11
    virtual RtToken GetPerspectiveToken() = 0;            // 12
    virtual RtToken GetOrthographicToken() = 0;           // 13
    virtual RtToken GetFOVToken() = 0;                    // 14
    virtual RtToken GetPToken() = 0;                      // 15
    virtual RtToken GetBilinearToken() = 0;               // 16
    virtual RtToken GetBicubicToken() = 0;                // 17
    virtual RtToken GetLinearToken() = 0;                 // 18
    virtual RtToken GetCubicToken() = 0;                  // 19
    virtual RtToken GetCommentToken() = 0;                // 20
    virtual RtToken GetStructureToken() = 0;              // 21
    // The token that ends a variadic list. It has pointer type, which matters after the dots: a
    // plain 0 would be passed as an int and read back as a pointer.
    virtual RtToken GetNullToken() = 0;                   // 22
    // Slots 23 to 33 give the address of a filter function, without calling it, for use as the
    // first argument of PixelFilter.
    virtual RtFilterFunc GetGaussianFilter() = 0;         // 23
    virtual RtFilterFunc GetBoxFilter() = 0;              // 24
    virtual RtFilterFunc GetTriangleFilter() = 0;         // 25
    virtual RtFilterFunc GetCatmullRomFilter() = 0;       // 26
    // The tests expect null from the four extra filters, slots 27 to 30, so a caller has to check
    // the result before handing it to PixelFilter.
    virtual RtFilterFunc GetExtraFilter1() = 0;           // 27
    virtual RtFilterFunc GetExtraFilter2() = 0;           // 28
    virtual RtFilterFunc GetExtraFilter3() = 0;           // 29
    virtual RtFilterFunc GetExtraFilter4() = 0;           // 30
    virtual RtFilterFunc GetSincFilter() = 0;             // 31
    virtual RtFilterFunc GetBesselFilter() = 0;           // 32
    virtual RtFilterFunc GetDiskFilter() = 0;             // 33
    // Slots 34 to 36 give the renderer's own subdivision functions, meant as the subdivfunc
    // argument of Procedural.
    virtual RtProcSubdivFunc GetProcDelayedReadArchive() = 0;  // 34
    virtual RtProcSubdivFunc GetProcRunProgram() = 0;          // 35
    virtual RtProcSubdivFunc GetProcDynamicLoad() = 0;         // 36
    // The renderer tests pass a file path here and find the requests in that file once End has
    // returned.
    virtual void Begin(RtToken name) = 0;                      // 37
    virtual void End() = 0;                                    // 38
    virtual void FrameBegin(RtInt frame) = 0;                  // 39
    virtual void FrameEnd() = 0;                               // 40
    virtual void WorldBegin() = 0;                             // 41
    virtual void WorldEnd() = 0;                               // 42
    virtual void Format(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio) = 0;  // 43
    virtual void FrameAspectRatio(RtFloat frameaspectratio) = 0;                             // 44
    virtual void ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) = 0;  // 45
    virtual void CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) = 0;      // 46
    // After the named arguments come a token and a pointer to its value, repeated, then a null
    // token. Values go by address, so a float is passed as &width and a string as the address of a
    // char*. Without the closing null the collector keeps reading past the arguments that were
    // passed.
    virtual void Projection(RtToken name, ...) = 0;                                           // 47
    // tokens[i] belongs to values[i] for i from 0 to n - 1. With n 0 both arrays may be null,
    // which is also what the variadic form produces for an empty list.
    virtual void ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 48
    virtual void Clipping(RtFloat hither, RtFloat yon) = 0;                                     // 49
    virtual void DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) = 0;   // 50
    virtual void Shutter(RtFloat opentime, RtFloat closetime) = 0;                              // 51
    virtual void PixelSamples(RtFloat xsamples, RtFloat ysamples) = 0;                          // 52
    virtual void PixelFilter(RtFilterFunc function, RtFloat xwidth, RtFloat ywidth) = 0;        // 53
    virtual void Exposure(RtFloat gain, RtFloat gamma) = 0;                                     // 54
    virtual void Imager(RtToken name, ...) = 0;                                                 // 55
    virtual void ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;      // 56
    virtual void Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude) = 0;  // 57
    // The tests tell two cases apart: with no pairs the renderer gets its variadic display call,
    // with at least one pair it gets the counted one.
    virtual void Display(RtToken name, RtToken type, RtToken mode, ...) = 0;                            // 58
    virtual void DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                          RtPointer values[]) = 0;                                                     // 59
    // Whether display channels reach the renderer depends on the bridge build. Where they are not
    // forwarded, both forms drop the call, and since they return nothing the caller gets no sign
    // of it.
    virtual void DisplayChannel(RtToken channel, ...) = 0;                                             // 60
    virtual void DisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 61
    virtual void Hider(RtToken type, ...) = 0;                                                         // 62
    virtual void HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;              // 63
    // Both arrays hold 3 * n floats: n rows of three in nRGB, three rows of n in RGBn. With n 3
    // that is 9 floats each.
    virtual void ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) = 0;                            // 64
    virtual void RelativeDetail(RtFloat relativedetail) = 0;                                           // 65
    // Options have no counted form in this table, and neither do attributes at slot 96, so the
    // number of pairs must be fixed where the call is written.
    virtual void Option(RtToken name, ...) = 0;                                                        // 66
    virtual void AttributeBegin() = 0;                                                                 // 67
    virtual void AttributeEnd() = 0;                                                                   // 68
    // RtColor is an array type, so the parameter is really a pointer to the caller's floats; the
    // tests expect that same address to arrive at the renderer. RtBound and RtMatrix parameters
    // behave alike.
    virtual void Color(RtColor color) = 0;                                                             // 69
    virtual void Opacity(RtColor color) = 0;                                                           // 70
    virtual void TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                                    RtFloat s4, RtFloat t4) = 0;                                       // 71
    // Returns the handle the renderer gave for the light, unchanged. There is no variadic form of
    // this operation.
    virtual RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 72
    virtual void Surface(RtToken name, ...) = 0;                                                          // 73
    virtual void SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;               // 74
    virtual void ShadingRate(RtFloat size) = 0;                                                           // 75
    virtual void ShadingInterpolation(RtToken type) = 0;                                                  // 76
    virtual void Matte(RtBoolean onoff) = 0;                                                              // 77
    virtual void Bound(RtBound bound) = 0;                                                                // 78
    virtual void Detail(RtBound bound) = 0;                                                               // 79
    virtual void DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                             RtFloat maxvisible) = 0;                                                     // 80
    virtual void ReverseOrientation() = 0;                                                                // 81
    virtual void Sides(RtInt sides) = 0;                                                                  // 82
    virtual void Identity() = 0;                                                                          // 83
    virtual void Transform(RtMatrix transform) = 0;                                                       // 84
    // Has the effect of ConcatTransform for a matrix the caller holds as const. Element m[i][j]
    // must arrive as transform[i][j]; a transposed copy would move the translation from the last
    // row to the last column.
    virtual void ConcatMatrix(const Matrix4x4& m) = 0;                                                    // 85
    virtual void ConcatTransform(RtMatrix transform) = 0;                                                 // 86
    virtual void Perspective(RtFloat fov) = 0;                                                            // 87
    virtual void Translate(RtFloat dx, RtFloat dy, RtFloat dz) = 0;                                       // 88
    virtual void Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) = 0;                           // 89
    virtual void Scale(RtFloat sx, RtFloat sy, RtFloat sz) = 0;                                           // 90
    virtual void Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
                      RtFloat dz2) = 0;                                                                   // 91
    virtual void Displacement(RtToken name, ...) = 0;                                                     // 92
    virtual void DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;          // 93
    virtual void TransformBegin() = 0;                                                                    // 94
    virtual void TransformEnd() = 0;                                                                      // 95
    virtual void Attribute(RtToken name, ...) = 0;                                                        // 96
    virtual void PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) = 0;           // 97
    // nvertices has one count per polygon and vertices has their sum. Two polygons with counts 4
    // and 3 need 7 indices.
    virtual void PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[],
                                 RtPointer values[]) = 0;  // 98
    // One level deeper than PointsPolygonsV: nloops has one entry per polygon, nvertices one per
    // loop, vertices one per loop corner. Two polygons with 1 and 2 loops need 3 entries in
    // nvertices.
    virtual void PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n,
                                        RtToken tokens[], RtPointer values[]) = 0;  // 99
    // The steps say how many control points to advance from one patch to the next, so they must
    // suit the basis: 3 for Bezier, 1 for B-spline.
    virtual void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) = 0;  // 100
    virtual void Patch(RtToken type, ...) = 0;                                         // 101
    virtual void PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 102
    virtual void PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) = 0;  // 103
    virtual void PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                            RtToken tokens[], RtPointer values[]) = 0;  // 104
    // A knot array has as many entries as control points plus order in that direction: nu 4 with
    // uorder 2 needs 6 values in uknot.
    virtual void NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                         RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) = 0;  // 105
    virtual void NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                          RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[],
                          RtPointer values[]) = 0;  // 106
    virtual void SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;  // 107
    virtual void BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                         RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 108
    // nvertices has ncurves entries, and a per-vertex parameter such as P needs a value for each
    // point of all curves: one curve of 4 points takes 12 floats.
    virtual void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;  // 109
    virtual void PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 110
    // nargs holds two counts per tag, first the integers, then the floats that the tag takes from
    // intargs and floatargs. One tag therefore needs 2 entries, and two tags need 4.
    virtual void SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                  RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n,
                                  RtToken tokens[], RtPointer values[]) = 0;  // 111
    // ncurves has one entry per loop; order, min, max and n have one per curve over all loops. u,
    // v and w are as long as the sum of n, and knot as the sum of n plus order.
    virtual void TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                           RtFloat max[], RtInt n[], RtFloat u[], RtFloat v[], RtFloat w[]) = 0;  // 112
    // What happens to data depends on expandProcedurals. When it is set, both functions run before
    // this call returns, so data may be gone afterwards; the bound is then not needed, and either
    // function may be null. Otherwise the four arguments go to the renderer, which decides when to
    // call them.
    virtual void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                            RtProcFreeFunc freefunc) = 0;                                     // 113
    virtual void Geometry(RtToken type, ...) = 0;                                             // 114
    virtual void GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;  // 115
    // Begins a motion block with n sample times, and the request that follows is given once per
    // time before MotionEnd.
    virtual void MotionBeginV(RtInt n, RtFloat times[]) = 0;                                  // 116
    virtual void MotionEnd() = 0;                                                             // 117
    // The text is finished text, not a format: "100% hair" must come out with its percent sign.
    // The tests expect a null text to count as an empty one.
    virtual void ArchiveRecord(RtToken type, const char* text) = 0;                           // 118
    virtual void CoordinateSystem(RtToken space) = 0;                                         // 119
#if !defined(IPRMAN_WITHOUT_RXOPTION)
    // Query of a renderer option by name. Only the build over the Maya renderer plug-in
    // answers it; elsewhere it leaves the outputs untouched and says the option is
    // unknown (-1, as the renderer's own RxOption does): 0 would claim an answer.
    virtual int RxOption(char* name, void* result, int resultsize, RxInfoType_t* resulttype,
                         int* resultcount) {  // 120
        (void)name, (void)result, (void)resultsize, (void)resulttype, (void)resultcount;
        // A body here instead of a pure virtual lets an implementation without an answer still
        // fill slot 120.
        return -1;
    }
#endif

    // When true, Procedural expands a procedural at once (subdivide with detail 1.0,
    // then free) instead of handing it to the renderer.
    bool expandProcedurals;
};
