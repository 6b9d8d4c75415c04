// The IPrman table is a binary contract with libraries built apart: every operation must
// sit in its fixed slot. Built twice, with and without RxOption, as the bridges are.
#include <gtest/gtest.h>

#include <type_traits>

#include "IPrman.h"
#include "SlotOf.h"

namespace {

// Slot numbers say nothing about argument types: a parameter that changed width would keep its
// slot, and the tests below would still pass. These checks stop the build instead.
static_assert(sizeof(RtInt) == 4 && std::is_signed_v<RtInt>);
static_assert(sizeof(RtFloat) == 4);
static_assert(sizeof(RtBoolean) == 2 && std::is_signed_v<RtBoolean>);
static_assert(sizeof(RtToken) == sizeof(void*) && sizeof(RtPointer) == sizeof(void*));
// Both matrix types are sixteen packed floats, 64 bytes, with no room for padding or an extra
// member.
static_assert(sizeof(RtMatrix) == 16 * sizeof(RtFloat) && sizeof(RtBasis) == sizeof(RtMatrix));
static_assert(sizeof(RtBound) == 6 * sizeof(RtFloat));
// Standard layout rules out virtual functions, so no hidden table pointer can sit ahead of the
// matrix data.
static_assert(sizeof(Matrix4x4) == sizeof(RtMatrix) && std::is_standard_layout_v<Matrix4x4>);
static_assert(sizeof(bool) == 1);
// A virtual destructor would take room in the table itself and push every operation declared after
// it to a later slot.
static_assert(!std::has_virtual_destructor_v<IPrman>);

// The operation's name is both turned into text for the failure message and used to take the
// member's address, so an operation that is renamed or removed in IPrman breaks the build here.
#define SLOT(operation, slot) \
    Slot { #operation, slot, slotOf(&IPrman::operation) }

// Slot numbers are written out rather than counted from the position in the list, so reordering
// these lines changes nothing, while reordering the declarations in IPrman does. A virtual
// function inserted before Begin, for example, would move Begin from 37 to 38 and shift everything
// after it as well.
TEST(IPrmanSlots, EveryOperationSitsInItsSlot) {
    const Slot slots[] = {
        SLOT(GetVersion, 0),
        SLOT(GetLevel, 1),
        SLOT(SetLevel, 2),
        SLOT(GetFramebufferToken, 3),
        SLOT(GetFileToken, 4),
        SLOT(GetRGBToken, 5),
        SLOT(GetRGBAToken, 6),
        SLOT(GetRGBZToken, 7),
        SLOT(GetRGBAZToken, 8),
        SLOT(GetAToken, 9),
        SLOT(GetZToken, 10),
        SLOT(GetAZToken, 11),
        SLOT(GetPerspectiveToken, 12),
        SLOT(GetOrthographicToken, 13),
        SLOT(GetFOVToken, 14),
        SLOT(GetPToken, 15),
        SLOT(GetBilinearToken, 16),
        SLOT(GetBicubicToken, 17),
        SLOT(GetLinearToken, 18),
        SLOT(GetCubicToken, 19),
        SLOT(GetCommentToken, 20),
        SLOT(GetStructureToken, 21),
        SLOT(GetNullToken, 22),
        SLOT(GetGaussianFilter, 23),
        SLOT(GetBoxFilter, 24),
        SLOT(GetTriangleFilter, 25),
        SLOT(GetCatmullRomFilter, 26),
        SLOT(GetExtraFilter1, 27),
        SLOT(GetExtraFilter2, 28),
        SLOT(GetExtraFilter3, 29),
        SLOT(GetExtraFilter4, 30),
        SLOT(GetSincFilter, 31),
        SLOT(GetBesselFilter, 32),
        SLOT(GetDiskFilter, 33),
        SLOT(GetProcDelayedReadArchive, 34),
        SLOT(GetProcRunProgram, 35),
        SLOT(GetProcDynamicLoad, 36),
        SLOT(Begin, 37),
        SLOT(End, 38),
        SLOT(FrameBegin, 39),
        SLOT(FrameEnd, 40),
        SLOT(WorldBegin, 41),
        SLOT(WorldEnd, 42),
        SLOT(Format, 43),
        SLOT(FrameAspectRatio, 44),
        SLOT(ScreenWindow, 45),
        SLOT(CropWindow, 46),
        SLOT(Projection, 47),
        SLOT(ProjectionV, 48),
        SLOT(Clipping, 49),
        SLOT(DepthOfField, 50),
        SLOT(Shutter, 51),
        SLOT(PixelSamples, 52),
        SLOT(PixelFilter, 53),
        SLOT(Exposure, 54),
        SLOT(Imager, 55),
        SLOT(ImagerV, 56),
        SLOT(Quantize, 57),
        SLOT(Display, 58),
        SLOT(DisplayV, 59),
        SLOT(DisplayChannel, 60),
        SLOT(DisplayChannelV, 61),
        SLOT(Hider, 62),
        SLOT(HiderV, 63),
        SLOT(ColorSamples, 64),
        SLOT(RelativeDetail, 65),
        SLOT(Option, 66),
        SLOT(AttributeBegin, 67),
        SLOT(AttributeEnd, 68),
        SLOT(Color, 69),
        SLOT(Opacity, 70),
        SLOT(TextureCoordinates, 71),
        SLOT(LightSourceV, 72),
        SLOT(Surface, 73),
        SLOT(SurfaceV, 74),
        SLOT(ShadingRate, 75),
        SLOT(ShadingInterpolation, 76),
        SLOT(Matte, 77),
        SLOT(Bound, 78),
        SLOT(Detail, 79),
        SLOT(DetailRange, 80),
        SLOT(ReverseOrientation, 81),
        SLOT(Sides, 82),
        SLOT(Identity, 83),
        SLOT(Transform, 84),
        SLOT(ConcatMatrix, 85),
        SLOT(ConcatTransform, 86),
        SLOT(Perspective, 87),
        SLOT(Translate, 88),
        SLOT(Rotate, 89),
        SLOT(Scale, 90),
        SLOT(Skew, 91),
        SLOT(Displacement, 92),
        SLOT(DisplacementV, 93),
        SLOT(TransformBegin, 94),
        SLOT(TransformEnd, 95),
        SLOT(Attribute, 96),
        SLOT(PolygonV, 97),
        SLOT(PointsPolygonsV, 98),
        SLOT(PointsGeneralPolygonsV, 99),
        SLOT(Basis, 100),
        SLOT(Patch, 101),
        SLOT(PatchV, 102),
        SLOT(PatchMesh, 103),
        SLOT(PatchMeshV, 104),
        SLOT(NuPatch, 105),
        SLOT(NuPatchV, 106),
        SLOT(SphereV, 107),
        SLOT(BlobbyV, 108),
        SLOT(CurvesV, 109),
        SLOT(PointsV, 110),
        SLOT(SubdivisionMeshV, 111),
        SLOT(TrimCurve, 112),
        SLOT(Procedural, 113),
        SLOT(Geometry, 114),
        SLOT(GeometryV, 115),
        SLOT(MotionBeginV, 116),
        SLOT(MotionEnd, 117),
        SLOT(ArchiveRecord, 118),
        SLOT(CoordinateSystem, 119),
#if !defined(IPRMAN_WITHOUT_RXOPTION)
        SLOT(RxOption, 120),
#endif
    };
    // EXPECT rather than ASSERT lets the loop run on after a mismatch, so one run names every
    // displaced operation. The first one reported usually shows where the shift began.
    for (const Slot& s : slots) EXPECT_EQ(s.actual, s.expected) << s.operation;
}

// An operation appended by a derived class lands right after the last slot, so the table
// has no slot beyond those listed above.
struct Extended : IPrman {
    // The name must not match a virtual function of IPrman with the same signature: that would
    // override it and reuse its slot instead of adding a new one. The body is empty because the
    // test only needs the function's address.
    virtual void appended() {}
};

// Catches an operation added at the end of IPrman but left out of the list above, which the
// previous test would not notice. Both the list and these numbers must change together when the
// table grows.
TEST(IPrmanSlots, TableEndsAfterTheLastOperation) {
#if defined(IPRMAN_WITHOUT_RXOPTION)
    // Without RxOption the last operation is CoordinateSystem in slot 119, so the next free slot
    // is 120.
    EXPECT_EQ(slotOf(&Extended::appended), 120);
#else
    // RxOption fills slot 120 here, which moves the appended function on by one.
    EXPECT_EQ(slotOf(&Extended::appended), 121);
#endif
}

}  // namespace
