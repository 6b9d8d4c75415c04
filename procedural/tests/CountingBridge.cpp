// A stand-in bridge for the procedural's tests: an IPrman that only counts the calls it
// gets, built under both bridge names so that a test can tell which one a procedural
// chose. Exports getIPrman like a real bridge, and the counts.
#include <cstdio>
#include <cstdlib>

#include "IPrman.h"
#include "os/Platform.h"

namespace {

// Each override adds one to calls, and those that return something give back zero or null.
// Arguments are ignored except in Procedural, which runs the callbacks it is handed. The override
// keyword makes the build fail when a signature no longer matches IPrman, instead of letting a
// call slip past uncounted. Operations not overridden here, RxOption among them, keep the base's
// behaviour and add nothing themselves.
struct CountingPrman : IPrman {
    // Queries count like drawing operations, so a caller that only asks for the version already
    // makes calls nonzero.
    int GetVersion() override {
        ++calls;
        return 0;
    }
    int GetLevel() override {
        ++calls;
        return 0;
    }
    // The level is dropped: GetLevel still answers 0 after SetLevel(3).
    void SetLevel(int) override { ++calls; }
    // The token getters hand out null instead of a string. That is enough here because no
    // operation of this struct reads a token it is passed, but a caller must not dereference the
    // result.
    RtToken GetFramebufferToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetFileToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetRGBToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetRGBAToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetRGBZToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetRGBAZToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetAToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetZToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetAZToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetPerspectiveToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetOrthographicToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetFOVToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetPToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetBilinearToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetBicubicToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetLinearToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetCubicToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetCommentToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetStructureToken() override {
        ++calls;
        return nullptr;
    }
    RtToken GetNullToken() override {
        ++calls;
        return nullptr;
    }
    // The filter getters return null function pointers. They can be handed on to PixelFilter,
    // which ignores its arguments, but must not be called.
    RtFilterFunc GetGaussianFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetBoxFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetTriangleFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetCatmullRomFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetExtraFilter1() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetExtraFilter2() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetExtraFilter3() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetExtraFilter4() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetSincFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetBesselFilter() override {
        ++calls;
        return nullptr;
    }
    RtFilterFunc GetDiskFilter() override {
        ++calls;
        return nullptr;
    }
    // A null also suits Procedural, which skips a null subdivide: a caller passing this result on
    // gets nothing expanded, while its free function still runs.
    RtProcSubdivFunc GetProcDelayedReadArchive() override {
        ++calls;
        return nullptr;
    }
    RtProcSubdivFunc GetProcRunProgram() override {
        ++calls;
        return nullptr;
    }
    RtProcSubdivFunc GetProcDynamicLoad() override {
        ++calls;
        return nullptr;
    }
    void Begin(RtToken) override { ++calls; }
    void End() override { ++calls; }
    void FrameBegin(RtInt) override { ++calls; }
    void FrameEnd() override { ++calls; }
    void WorldBegin() override { ++calls; }
    void WorldEnd() override { ++calls; }
    void Format(RtInt, RtInt, RtFloat) override { ++calls; }
    void FrameAspectRatio(RtFloat) override { ++calls; }
    void ScreenWindow(RtFloat, RtFloat, RtFloat, RtFloat) override { ++calls; }
    void CropWindow(RtFloat, RtFloat, RtFloat, RtFloat) override { ++calls; }
    // The variadic list is never walked, so one call adds one however many token and value pairs
    // follow.
    void Projection(RtToken, ...) override { ++calls; }
    void ProjectionV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void Clipping(RtFloat, RtFloat) override { ++calls; }
    void DepthOfField(RtFloat, RtFloat, RtFloat) override { ++calls; }
    void Shutter(RtFloat, RtFloat) override { ++calls; }
    void PixelSamples(RtFloat, RtFloat) override { ++calls; }
    void PixelFilter(RtFilterFunc, RtFloat, RtFloat) override { ++calls; }
    void Exposure(RtFloat, RtFloat) override { ++calls; }
    void Imager(RtToken, ...) override { ++calls; }
    void ImagerV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void Quantize(RtToken, RtInt, RtInt, RtInt, RtFloat) override { ++calls; }
    void Display(RtToken, RtToken, RtToken, ...) override { ++calls; }
    void DisplayV(RtToken, RtToken, RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void DisplayChannel(RtToken, ...) override { ++calls; }
    void DisplayChannelV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void Hider(RtToken, ...) override { ++calls; }
    void HiderV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void ColorSamples(RtInt, RtFloat[], RtFloat[]) override { ++calls; }
    void RelativeDetail(RtFloat) override { ++calls; }
    void Option(RtToken, ...) override { ++calls; }
    void AttributeBegin() override { ++calls; }
    void AttributeEnd() override { ++calls; }
    void Color(RtColor) override { ++calls; }
    void Opacity(RtColor) override { ++calls; }
    void TextureCoordinates(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat) override {
        ++calls;
    }
    RtLightHandle LightSourceV(RtToken, RtInt, RtToken[], RtPointer[]) override {
        ++calls;
        return nullptr;
    }
    void Surface(RtToken, ...) override { ++calls; }
    void SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void ShadingRate(RtFloat) override { ++calls; }
    void ShadingInterpolation(RtToken) override { ++calls; }
    void Matte(RtBoolean) override { ++calls; }
    void Bound(RtBound) override { ++calls; }
    void Detail(RtBound) override { ++calls; }
    void DetailRange(RtFloat, RtFloat, RtFloat, RtFloat) override { ++calls; }
    void ReverseOrientation() override { ++calls; }
    void Sides(RtInt) override { ++calls; }
    void Identity() override { ++calls; }
    void Transform(RtMatrix) override { ++calls; }
    // Counted in its own right and not passed on to ConcatTransform, so one request adds one and
    // not two.
    void ConcatMatrix(const Matrix4x4&) override { ++calls; }
    void ConcatTransform(RtMatrix) override { ++calls; }
    void Perspective(RtFloat) override { ++calls; }
    void Translate(RtFloat, RtFloat, RtFloat) override { ++calls; }
    void Rotate(RtFloat, RtFloat, RtFloat, RtFloat) override { ++calls; }
    void Scale(RtFloat, RtFloat, RtFloat) override { ++calls; }
    void Skew(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat) override { ++calls; }
    void Displacement(RtToken, ...) override { ++calls; }
    void DisplacementV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void TransformBegin() override { ++calls; }
    void TransformEnd() override { ++calls; }
    void Attribute(RtToken, ...) override { ++calls; }
    void PolygonV(RtInt, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void PointsPolygonsV(RtInt, RtInt[], RtInt[], RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void PointsGeneralPolygonsV(RtInt, RtInt[], RtInt[], RtInt[], RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void Basis(RtBasis, RtInt, RtBasis, RtInt) override { ++calls; }
    void Patch(RtToken, ...) override { ++calls; }
    void PatchV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void PatchMesh(RtToken, RtInt, RtToken, RtInt, RtToken, ...) override { ++calls; }
    void PatchMeshV(RtToken, RtInt, RtToken, RtInt, RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void NuPatch(RtInt, RtInt, RtFloat[], RtFloat, RtFloat, RtInt, RtInt, RtFloat[], RtFloat, RtFloat, ...) override {
        ++calls;
    }
    void NuPatchV(RtInt, RtInt, RtFloat[], RtFloat, RtFloat, RtInt, RtInt, RtFloat[], RtFloat, RtFloat, RtInt,
                  RtToken[], RtPointer[]) override {
        ++calls;
    }
    void SphereV(RtFloat, RtFloat, RtFloat, RtFloat, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void BlobbyV(RtInt, RtInt, RtInt[], RtInt, RtFloat[], RtInt, RtToken[], RtInt, RtToken[], RtPointer[]) override {
        ++calls;
    }
    // Raises both counters, so curves can never exceed calls. The unit is the request, not the
    // strand: one call with three curves adds 1 to curves, not 3.
    void CurvesV(RtToken, RtInt, RtInt[], RtToken, RtInt, RtToken[], RtPointer[]) override {
        ++calls;
        ++curves;
    }
    void PointsV(RtInt, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void SubdivisionMeshV(RtToken, RtInt, RtInt[], RtInt[], RtInt, RtToken[], RtInt[], RtInt[], RtFloat[], RtInt,
                          RtToken[], RtPointer[]) override {
        ++calls;
    }
    void TrimCurve(RtInt, RtInt[], RtInt[], RtFloat[], RtFloat[], RtFloat[], RtInt[], RtFloat[], RtFloat[],
                   RtFloat[]) override {
        ++calls;
    }
    // Both callbacks run before this returns, so a caller that gave a free function must treat
    // data as gone afterwards. The callbacks may call back into this same object while Procedural
    // is still on the stack, and those calls join the totals. Starting from zero, a procedural
    // whose subdivide makes one CurvesV call leaves calls at 2 and curves at 1.
    void Procedural(RtPointer data, RtBound, RtProcSubdivFunc subdivide, RtProcFreeFunc free) override {
        // As a renderer would: the hair's chunks are expanded and freed.
        ++calls;
        // Subdivide has to come before free, since data may no longer exist once free has run. It
        // is called once, with a detail of 1.0. Without a free function the data stays with the
        // caller.
        if (subdivide) subdivide(data, 1.0f);
        if (free) free(data);
    }
    void Geometry(RtToken, ...) override { ++calls; }
    void GeometryV(RtToken, RtInt, RtToken[], RtPointer[]) override { ++calls; }
    void MotionBeginV(RtInt, RtFloat[]) override { ++calls; }
    void MotionEnd() override { ++calls; }
    void ArchiveRecord(RtToken, const char*) override { ++calls; }
    void CoordinateSystem(RtToken) override { ++calls; }

    // ProceduralProbe prints this total only as "some" or "none", so its output does not depend on
    // the exact number. It prints curves as a number, so there every CurvesV request shows.
    int calls = 0;
    int curves = 0;
};

// One object per loaded library, so the copies built under the two bridge names count separately.
// Nothing resets it: the counts start at zero when the library is loaded and grow until it is
// unloaded.
CountingPrman counting;

}  // namespace

// Each hand-out is also logged to the file COUNTING_BRIDGE_LOG names, if any: a count
// that survives the library being unloaded and loaded again.
HAIR_EXPORT IPrman* getIPrman() {
    if (const char* log = std::getenv("COUNTING_BRIDGE_LOG")) {
        // Append mode keeps the lines of earlier loads, and binary mode keeps the newline a single
        // byte on Windows, so two hand-outs add 20 bytes. A log that cannot be opened is skipped
        // and the bridge is still returned.
        if (std::FILE* file = std::fopen(log, "ab")) {
            std::fputs("getIPrman\n", file);
            std::fclose(file);
        }
    }
    // The object is static, so the caller must not delete it or use it after the library is
    // unloaded. Repeated hand-outs give the same address, and all users add to the same counts.
    return &counting;
}
// ProceduralProbe finds this and countedCurves by name and calls them as functions without
// parameters returning int, so its lookup has to change along with them. Reading a count does not
// raise it.
HAIR_EXPORT int countedCalls() { return counting.calls; }
HAIR_EXPORT int countedCurves() { return counting.curves; }
