// What the bridge hands the renderer for each IPrman operation, seen from the renderer's
// side. Built once per bridge build; what differs between builds comes from
// BridgeVariant.h, the same switch the bridge itself is built with.
#include <functional>
#include <string>
#include <vector>

#include "LoadedBridge.h"
#include "RecordingRenderer.h"

using recording::Arg;
using recording::Call;
using recording::counted;
using recording::matrixOf;
using recording::noParameters;

namespace {

// Character arrays instead of literals, because RtToken is a pointer to non-const char. The tests
// compare these tokens by address, so each role has an array of its own and a swap of name and
// type would show.
char nameText[] = "name", typeText[] = "type", modeText[] = "mode", wrapText[] = "periodic";
RtToken name = nameText, type = typeText, mode = modeText, wrap = wrapText;

char token0[] = "P", token1[] = "width", token2[] = "string texturename";
// Most checks use positions in this array as distinct addresses, such as floats + 4 and floats +
// 5, and do not look at the contents.
RtFloat floats[32] = {0.5f, 1.5f, 2.5f};
// A string parameter's value is the address of a char*, so values[2] is &texture and not the text.
char* texture = token2;
RtToken tokens[3] = {token0, token1, token2};
// Entry i belongs to tokens[i]. A check that needs fewer pairs passes a smaller count with the
// same arrays.
RtPointer values[3] = {floats, floats + 3, &texture};
// The three pairs of the variadic checks, the middle one with a null value.
RtPointer valuesWithNull[3] = {floats, nullptr, &texture};

// Serves like floats: ints, ints + 2 and ints + 4 stand for separate integer arrays, told apart by
// address.
RtInt ints[8] = {4, 3, 2, 1, 0, 1, 2, 3};
RtToken strings[2] = {token0, token1};
// Sixteen different numbers, so that a transposed copy cannot pass: [0][1] is 2 while [1][0] is 5.
RtMatrix matrix = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
// A second address for Basis, which takes two matrices; with the same one twice, a swap would go
// unseen.
RtMatrix otherMatrix = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
RtBound bound = {-1, 1, -2, 2, -3, 3};
RtColor color = {0.25f, 0.5f, 0.75f};

// Gives object pointers the common type const void*, so an expected argument names an address.
// Text that has to be compared by content goes through recording::Text instead.
const void* p(const void* pointer) { return pointer; }

// The fixture for the checks below: a loaded bridge with procedurals left to the renderer and an
// empty record at the start of each test.
class RecordedCalls : public LoadedBridge {
  protected:
    void SetUp() override {
        // Has to come first, because the next line already uses prman.
        LoadedBridge::SetUp();
        // The expansion tests set this to true and do not set it back, so it is reset here for
        // whichever test runs next.
        prman->expandProcedurals = false;
        // Last, so that a renderer call made while setting up does not count as one of the test's
        // own.
        recording::clear();
    }
};

// The defaults are read from freshState and not from prman, because SetUp has already written
// expandProcedurals by the time this body runs.
TEST_F(RecordedCalls, ExportHandsOutOneObjectThatStartsWithItsDefaults) {
    EXPECT_EQ(getIPrman(), prman);
    EXPECT_EQ(freshState.version, 1);
    EXPECT_EQ(freshState.level, 255);
    EXPECT_FALSE(freshState.expandProcedurals);
}

// A negative level must come back unchanged, so the bridge may neither clamp it nor narrow it to
// an unsigned type.
TEST_F(RecordedCalls, LevelIsTheBridgesOwnSettingAndReachesNoRenderer) {
    prman->SetLevel(7);
    EXPECT_EQ(prman->GetLevel(), 7);
    prman->SetLevel(-3);
    EXPECT_EQ(prman->GetLevel(), -3);
    // Puts back 255, the starting level that the export test expects.
    prman->SetLevel(255);
    EXPECT_EQ(prman->GetVersion(), 1);
    EXPECT_TRUE(recording::calls().empty());
}

TEST_F(RecordedCalls, TokenGettersReadTheRenderersVariablesAtEachCall) {
    // Pairs a getter with the address of its variable. The address is needed, and not the value,
    // because the test writes to the variable.
    struct Getter {
        RtToken (IPrman::*get)();
        RtToken* variable;
    };
    // Slots 3 to 21, in table order. GetNullToken has no variable behind it and is checked after
    // the loop.
    const Getter getters[] = {
        {&IPrman::GetFramebufferToken, &RI_FRAMEBUFFER},
        {&IPrman::GetFileToken, &RI_FILE},
        {&IPrman::GetRGBToken, &RI_RGB},
        {&IPrman::GetRGBAToken, &RI_RGBA},
        {&IPrman::GetRGBZToken, &RI_RGBZ},
        {&IPrman::GetRGBAZToken, &RI_RGBAZ},
        {&IPrman::GetAToken, &RI_A},
        {&IPrman::GetZToken, &RI_Z},
        {&IPrman::GetAZToken, &RI_AZ},
        {&IPrman::GetPerspectiveToken, &RI_PERSPECTIVE},
        {&IPrman::GetOrthographicToken, &RI_ORTHOGRAPHIC},
        {&IPrman::GetFOVToken, &RI_FOV},
        {&IPrman::GetPToken, &RI_P},
        {&IPrman::GetBilinearToken, &RI_BILINEAR},
        {&IPrman::GetBicubicToken, &RI_BICUBIC},
        {&IPrman::GetLinearToken, &RI_LINEAR},
        {&IPrman::GetCubicToken, &RI_CUBIC},
        {&IPrman::GetCommentToken, &RI_COMMENT},
        {&IPrman::GetStructureToken, &RI_STRUCTURE},
    };
    // A token that no renderer variable holds, so a getter returning it must have read the
    // variable just then.
    char replaced[] = "replaced";
    for (const Getter& g : getters) {
        // Set before the swap, so a failure message carries the real token text and shows which
        // getter is meant.
        SCOPED_TRACE(*g.variable);
        EXPECT_EQ((prman->*g.get)(), *g.variable);
        const RtToken original = *g.variable;
        *g.variable = replaced;
        // An EXPECT and not an ASSERT: an early return here would skip the next line and leave the
        // renderer's variable pointing at a local array that is gone.
        EXPECT_EQ((prman->*g.get)(), replaced);
        *g.variable = original;
    }
    EXPECT_EQ(prman->GetNullToken(), nullptr);
}

// Taking a function's address must not call it, hence the empty record at the end. The comparison
// is with the functions as this program itself sees them.
TEST_F(RecordedCalls, FilterAndProceduralGettersGiveTheRenderersFunctions) {
    EXPECT_EQ(prman->GetGaussianFilter(), &RiGaussianFilter);
    EXPECT_EQ(prman->GetBoxFilter(), &RiBoxFilter);
    EXPECT_EQ(prman->GetTriangleFilter(), &RiTriangleFilter);
    EXPECT_EQ(prman->GetCatmullRomFilter(), &RiCatmullRomFilter);
    EXPECT_EQ(prman->GetSincFilter(), &RiSincFilter);
    EXPECT_EQ(prman->GetBesselFilter(), &RiBesselFilter);
    EXPECT_EQ(prman->GetDiskFilter(), &RiDiskFilter);
    // The extra filters have no renderer function behind them, and null is how the bridge says so.
    EXPECT_EQ(prman->GetExtraFilter1(), nullptr);
    EXPECT_EQ(prman->GetExtraFilter2(), nullptr);
    EXPECT_EQ(prman->GetExtraFilter3(), nullptr);
    EXPECT_EQ(prman->GetExtraFilter4(), nullptr);
    EXPECT_EQ(prman->GetProcDelayedReadArchive(), &RiProcDelayedReadArchive);
    EXPECT_EQ(prman->GetProcRunProgram(), &RiProcRunProgram);
    EXPECT_EQ(prman->GetProcDynamicLoad(), &RiProcDynamicLoad);
    EXPECT_TRUE(recording::calls().empty());
}

// One row of the forwarding table: a label for failure messages, the bridge call to make, and the
// one renderer call that must result.
struct Forwarding {
    const char* operation;
    std::function<void(IPrman&)> call;
    Call expected;
};

// Every operation with fixed arguments or a counted list: one renderer call of the same
// name with the arguments unchanged. Distinct values everywhere so that a swapped or
// narrowed argument shows.
const std::vector<Forwarding>& forwardings() {
    // Built at the first call and then kept, so rows are made while tests run and not during
    // static initialisation. The lambdas need no captures, because the arguments they pass are
    // constants, functions or objects at namespace scope; those addresses stay the same, so an
    // expected call remains valid for any later use.
    static const std::vector<Forwarding> table = {
        {"Begin", [](IPrman& r) { r.Begin(name); }, {"RiBegin", {p(name)}}},
        {"End", [](IPrman& r) { r.End(); }, {"RiEnd", {}}},
        {"FrameBegin", [](IPrman& r) { r.FrameBegin(-7); }, {"RiFrameBegin", {-7}}},
        {"FrameEnd", [](IPrman& r) { r.FrameEnd(); }, {"RiFrameEnd", {}}},
        {"WorldBegin", [](IPrman& r) { r.WorldBegin(); }, {"RiWorldBegin", {}}},
        {"WorldEnd", [](IPrman& r) { r.WorldEnd(); }, {"RiWorldEnd", {}}},
        {"Format", [](IPrman& r) { r.Format(640, 480, 1.5f); }, {"RiFormat", {640, 480, 1.5f}}},
        {"FrameAspectRatio", [](IPrman& r) { r.FrameAspectRatio(1.25f); }, {"RiFrameAspectRatio", {1.25f}}},
        {"ScreenWindow",
         [](IPrman& r) { r.ScreenWindow(-1.f, 2.f, -3.f, 4.f); },
         {"RiScreenWindow", {-1.f, 2.f, -3.f, 4.f}}},
        {"CropWindow",
         [](IPrman& r) { r.CropWindow(.1f, .9f, .2f, .8f); },
         {"RiCropWindow", {.1f, .9f, .2f, .8f}}},
        {"ProjectionV",
         [](IPrman& r) { r.ProjectionV(name, 2, tokens, values); },
         {"RiProjectionV", {p(name), counted(2, tokens, values)}}},
        {"Clipping", [](IPrman& r) { r.Clipping(.1f, 1000.f); }, {"RiClipping", {.1f, 1000.f}}},
        {"DepthOfField",
         [](IPrman& r) { r.DepthOfField(2.8f, .05f, 10.f); },
         {"RiDepthOfField", {2.8f, .05f, 10.f}}},
        {"Shutter", [](IPrman& r) { r.Shutter(.25f, .75f); }, {"RiShutter", {.25f, .75f}}},
        {"PixelSamples", [](IPrman& r) { r.PixelSamples(3.f, 4.f); }, {"RiPixelSamples", {3.f, 4.f}}},
        {"PixelFilter",
         [](IPrman& r) { r.PixelFilter(RiBesselFilter, 2.f, 3.f); },
         {"RiPixelFilter", {recording::address(RiBesselFilter), 2.f, 3.f}}},
        {"Exposure", [](IPrman& r) { r.Exposure(1.5f, 2.2f); }, {"RiExposure", {1.5f, 2.2f}}},
        {"ImagerV",
         [](IPrman& r) { r.ImagerV(name, 1, tokens, values); },
         {"RiImagerV", {p(name), counted(1, tokens, values)}}},
        {"Quantize",
         [](IPrman& r) { r.Quantize(type, 255, -1, 511, .5f); },
         {"RiQuantize", {p(type), 255, -1, 511, .5f}}},
        {"DisplayV",
         [](IPrman& r) { r.DisplayV(name, type, mode, 0, nullptr, nullptr); },
         {"RiDisplayV", {p(name), p(type), p(mode), noParameters()}}},
#if RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL
        {"DisplayChannelV",
         [](IPrman& r) { r.DisplayChannelV(name, 2, tokens, values); },
         {"RiDisplayChannelV", {p(name), counted(2, tokens, values)}}},
#endif
        {"HiderV",
         [](IPrman& r) { r.HiderV(type, 3, tokens, values); },
         {"RiHiderV", {p(type), counted(3, tokens, values)}}},
        {"ColorSamples",
         [](IPrman& r) { r.ColorSamples(3, floats, floats + 9); },
         {"RiColorSamples", {3, p(floats), p(floats + 9)}}},
        {"RelativeDetail", [](IPrman& r) { r.RelativeDetail(.75f); }, {"RiRelativeDetail", {.75f}}},
        {"AttributeBegin", [](IPrman& r) { r.AttributeBegin(); }, {"RiAttributeBegin", {}}},
        {"AttributeEnd", [](IPrman& r) { r.AttributeEnd(); }, {"RiAttributeEnd", {}}},
        {"Color", [](IPrman& r) { r.Color(color); }, {"RiColor", {p(color)}}},
        {"Opacity", [](IPrman& r) { r.Opacity(color); }, {"RiOpacity", {p(color)}}},
        {"TextureCoordinates",
         [](IPrman& r) { r.TextureCoordinates(1, 2, 3, 4, 5, 6, 7, 8); },
         {"RiTextureCoordinates", {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f}}},
        {"LightSourceV",
         [](IPrman& r) { r.LightSourceV(name, 2, tokens, values); },
         {"RiLightSourceV", {p(name), counted(2, tokens, values)}}},
        {"SurfaceV",
         [](IPrman& r) { r.SurfaceV(name, 1, tokens, values); },
         {"RiSurfaceV", {p(name), counted(1, tokens, values)}}},
        {"ShadingRate", [](IPrman& r) { r.ShadingRate(.5f); }, {"RiShadingRate", {.5f}}},
        {"ShadingInterpolation",
         [](IPrman& r) { r.ShadingInterpolation(type); },
         {"RiShadingInterpolation", {p(type)}}},
        {"Matte", [](IPrman& r) { r.Matte(-2); }, {"RiMatte", {-2}}},
        {"Bound", [](IPrman& r) { r.Bound(bound); }, {"RiBound", {p(bound)}}},
        {"Detail", [](IPrman& r) { r.Detail(bound); }, {"RiDetail", {p(bound)}}},
        {"DetailRange",
         [](IPrman& r) { r.DetailRange(1.f, 2.f, 3.f, 4.f); },
         {"RiDetailRange", {1.f, 2.f, 3.f, 4.f}}},
        {"ReverseOrientation", [](IPrman& r) { r.ReverseOrientation(); }, {"RiReverseOrientation", {}}},
        {"Sides", [](IPrman& r) { r.Sides(2); }, {"RiSides", {2}}},
        {"Identity", [](IPrman& r) { r.Identity(); }, {"RiIdentity", {}}},
        {"Transform",
         [](IPrman& r) { r.Transform(matrix); },
         {"RiTransform", {p(matrix), matrixOf(&matrix[0][0])}}},
        {"ConcatTransform",
         [](IPrman& r) { r.ConcatTransform(matrix); },
         {"RiConcatTransform", {p(matrix), matrixOf(&matrix[0][0])}}},
        {"Perspective", [](IPrman& r) { r.Perspective(45.f); }, {"RiPerspective", {45.f}}},
        {"Translate", [](IPrman& r) { r.Translate(1.f, -2.f, 3.f); }, {"RiTranslate", {1.f, -2.f, 3.f}}},
        {"Rotate", [](IPrman& r) { r.Rotate(90.f, 0.f, 1.f, 2.f); }, {"RiRotate", {90.f, 0.f, 1.f, 2.f}}},
        {"Scale", [](IPrman& r) { r.Scale(2.f, 3.f, 4.f); }, {"RiScale", {2.f, 3.f, 4.f}}},
        {"Skew",
         [](IPrman& r) { r.Skew(30.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f); },
         {"RiSkew", {30.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f}}},
        {"DisplacementV",
         [](IPrman& r) { r.DisplacementV(name, 2, tokens, values); },
         {"RiDisplacementV", {p(name), counted(2, tokens, values)}}},
        {"TransformBegin", [](IPrman& r) { r.TransformBegin(); }, {"RiTransformBegin", {}}},
        {"TransformEnd", [](IPrman& r) { r.TransformEnd(); }, {"RiTransformEnd", {}}},
        {"PolygonV",
         [](IPrman& r) { r.PolygonV(4, 1, tokens, values); },
         {"RiPolygonV", {4, counted(1, tokens, values)}}},
        {"PointsPolygonsV",
         [](IPrman& r) { r.PointsPolygonsV(2, ints, ints + 2, 1, tokens, values); },
         {"RiPointsPolygonsV", {2, p(ints), p(ints + 2), counted(1, tokens, values)}}},
        {"PointsGeneralPolygonsV",
         [](IPrman& r) { r.PointsGeneralPolygonsV(2, ints, ints + 2, ints + 4, 1, tokens, values); },
         {"RiPointsGeneralPolygonsV", {2, p(ints), p(ints + 2), p(ints + 4), counted(1, tokens, values)}}},
        {"Basis",
         [](IPrman& r) { r.Basis(matrix, 3, otherMatrix, 1); },
         {"RiBasis", {p(matrix), 3, p(otherMatrix), 1}}},
        {"PatchV",
         [](IPrman& r) { r.PatchV(type, 1, tokens, values); },
         {"RiPatchV", {p(type), counted(1, tokens, values)}}},
        {"PatchMeshV",
         [](IPrman& r) { r.PatchMeshV(type, 4, wrap, 5, mode, 1, tokens, values); },
         {"RiPatchMeshV", {p(type), 4, p(wrap), 5, p(mode), counted(1, tokens, values)}}},
        {"NuPatchV",
         [](IPrman& r) { r.NuPatchV(4, 2, floats, .1f, .9f, 5, 3, floats + 8, .2f, .8f, 1, tokens, values); },
         {"RiNuPatchV", {4, 2, p(floats), .1f, .9f, 5, 3, p(floats + 8), .2f, .8f, counted(1, tokens, values)}}},
        {"SphereV",
         [](IPrman& r) { r.SphereV(1.f, -.5f, .5f, 270.f, 1, tokens, values); },
         {"RiSphereV", {1.f, -.5f, .5f, 270.f, counted(1, tokens, values)}}},
        {"BlobbyV",
         [](IPrman& r) { r.BlobbyV(2, 8, ints, 16, floats, 2, strings, 1, tokens, values); },
         {"RiBlobbyV", {2, 8, p(ints), 16, p(floats), 2, p(strings), counted(1, tokens, values)}}},
        {"CurvesV",
         [](IPrman& r) { r.CurvesV(type, 2, ints, wrap, 2, tokens, values); },
         {"RiCurvesV", {p(type), 2, p(ints), p(wrap), counted(2, tokens, values)}}},
        {"PointsV",
         [](IPrman& r) { r.PointsV(9, 2, tokens, values); },
         {"RiPointsV", {9, counted(2, tokens, values)}}},
        {"SubdivisionMeshV",
         [](IPrman& r) {
             // The integer arrays differ by offset: nvertices is ints, vertices ints + 2, nargs
             // ints + 4, intargs ints + 6. With one tag, nargs covers two entries, which ends just
             // where intargs begins.
             r.SubdivisionMeshV(name, 2, ints, ints + 2, 1, strings, ints + 4, ints + 6, floats, 1, tokens, values);
         },
         {"RiSubdivisionMeshV",
          {p(name), 2, p(ints), p(ints + 2), 1, p(strings), p(ints + 4), p(ints + 6), p(floats),
           counted(1, tokens, values)}}},
        {"TrimCurve",
         [](IPrman& r) {
             // Seven of the ten arguments share the type float* or int* with a neighbour, so only
             // the offsets reveal a swap: min is floats + 4, max is floats + 5, and n is ints + 2.
             r.TrimCurve(1, ints, ints + 1, floats, floats + 4, floats + 5, ints + 2, floats + 6, floats + 7,
                         floats + 8);
         },
         {"RiTrimCurve",
          {1, p(ints), p(ints + 1), p(floats), p(floats + 4), p(floats + 5), p(ints + 2), p(floats + 6),
           p(floats + 7), p(floats + 8)}}},
        {"Procedural",
         [](IPrman& r) { r.Procedural(floats, bound, RiProcDynamicLoad, nullptr); },
         {"RiProcedural", {p(floats), p(bound), recording::address(RiProcDynamicLoad), p(nullptr)}}},
        {"GeometryV",
         [](IPrman& r) { r.GeometryV(type, 1, tokens, values); },
         {"RiGeometryV", {p(type), counted(1, tokens, values)}}},
        {"MotionBeginV", [](IPrman& r) { r.MotionBeginV(2, floats); }, {"RiMotionBeginV", {2, p(floats)}}},
        {"MotionEnd", [](IPrman& r) { r.MotionEnd(); }, {"RiMotionEnd", {}}},
        {"CoordinateSystem", [](IPrman& r) { r.CoordinateSystem(name); }, {"RiCoordinateSystem", {p(name)}}},
    };
    return table;
}

// Runs each row of the table against the recorder and compares name and arguments in one step.
TEST_F(RecordedCalls, EachOperationMakesTheRendererCallOfItsName) {
    for (const Forwarding& f : forwardings()) {
        SCOPED_TRACE(f.operation);
        // Per row, so that the size check counts this operation's calls alone.
        recording::clear();
        f.call(*prman);
        // Exactly one call: two would mean a request issued twice, none a dropped one. It must be
        // an ASSERT, since calls()[0] does not exist in an empty record; a failure therefore also
        // ends the loop, and later rows are not tried.
        ASSERT_EQ(recording::calls().size(), 1u);
        EXPECT_EQ(recording::calls()[0], f.expected);
    }
}

// The table above ignores return values, so the handle is checked here by itself.
TEST_F(RecordedCalls, LightSourceGivesBackTheRenderersHandle) {
    EXPECT_EQ(prman->LightSourceV(name, 0, nullptr, nullptr), recording::lightHandle());
}

// Calls a variadic operation with no pairs and with three (the middle value null), and
// checks the counted call the renderer received: the named arguments unchanged, then the
// list in the caller's order, or count 0 and null arrays when it is empty.
template <class Operation>
void expectCollected(IPrman& prman, Operation operation, const char* rendererCall, std::vector<Arg> named) {
    // The renderer call's name marks which of the many uses of this helper failed.
    SCOPED_TRACE(rendererCall);
    recording::clear();
    // The terminator is passed as part of the pairs, so the operation receives its named arguments
    // and then a null token at once.
    operation(prman, RI_NULL);
    std::vector<Arg> empty = named;
    empty.push_back(noParameters());
    ASSERT_EQ(recording::calls().size(), 1u);
    EXPECT_EQ(recording::calls()[0], (Call{rendererCall, empty}));

    recording::clear();
    // The collector stops at a null token, not at a null value. Here it stores P, then width with
    // its null value, then the texture name, and ends at RI_NULL with count 3; a loop that stopped
    // at the null value would report fewer pairs.
    operation(prman, tokens[0], valuesWithNull[0], tokens[1], valuesWithNull[1], tokens[2], valuesWithNull[2], RI_NULL);
    std::vector<Arg> three = named;
    // Compares with valuesWithNull, so the null must arrive in position 1 and not be skipped or
    // replaced.
    three.push_back(counted(3, tokens, valuesWithNull));
    ASSERT_EQ(recording::calls().size(), 1u);
    EXPECT_EQ(recording::calls()[0], (Call{rendererCall, three}));
}

// Each lambda fixes the named arguments and leaves the pairs open, so the helper can call it with
// either list. Display and DisplayChannel are tested apart, because an empty list takes another
// route there.
TEST_F(RecordedCalls, VariadicOperationsPassTheirPairsAsACountedList) {
    IPrman& r = *prman;
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Projection(name, pairs...); }, "RiProjectionV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Imager(name, pairs...); }, "RiImagerV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Hider(type, pairs...); }, "RiHiderV", {p(type)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Option(name, pairs...); }, "RiOptionV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Surface(name, pairs...); }, "RiSurfaceV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Displacement(name, pairs...); }, "RiDisplacementV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Attribute(name, pairs...); }, "RiAttributeV", {p(name)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Patch(type, pairs...); }, "RiPatchV", {p(type)});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.PatchMesh(type, 4, wrap, 5, mode, pairs...); }, "RiPatchMeshV",
                    {p(type), 4, p(wrap), 5, p(mode)});
    // Ten named arguments stand before the list. If the bridge began collecting at the wrong
    // place, the first token would be wrong and the count with it.
    expectCollected(
        r, [](IPrman& x, auto... pairs) { x.NuPatch(4, 2, floats, .1f, .9f, 5, 3, floats + 8, .2f, .8f, pairs...); },
        "RiNuPatchV", {4, 2, p(floats), .1f, .9f, 5, 3, p(floats + 8), .2f, .8f});
    expectCollected(r, [](IPrman& x, auto... pairs) { x.Geometry(type, pairs...); }, "RiGeometryV", {p(type)});
}

// Here the first argument is the option's name and not part of a pair: from rib, format, &ascii
// and the null, a single pair remains, format with &ascii.
TEST_F(RecordedCalls, OptionRibFormatPassesExactlyOnePair) {
    char rib[] = "rib", format[] = "format", asciiText[] = "ascii";
    char* ascii = asciiText;
    prman->Option(rib, format, &ascii, RI_NULL);
    RtToken expectedTokens[] = {format};
    RtPointer expectedValues[] = {&ascii};
    ASSERT_EQ(recording::calls().size(), 1u);
    EXPECT_EQ(recording::calls()[0], (Call{"RiOptionV", {p(rib), counted(1, expectedTokens, expectedValues)}}));
}

// A display without parameters goes to the renderer's variadic call.
TEST_F(RecordedCalls, DisplayWithoutPairsMakesTheVariadicCall) {
    // Both calls go into one record, so the comparison also covers their order: the empty list
    // first, as RiDisplay, then one pair as RiDisplayV.
    prman->Display(name, type, mode, RI_NULL);
    prman->Display(name, type, mode, tokens[0], values[0], RI_NULL);
    const std::vector<Call> expected = {
        {"RiDisplay", {p(name), p(type), p(mode), noParameters()}},
        {"RiDisplayV", {p(name), p(type), p(mode), counted(1, tokens, values)}},
    };
    EXPECT_EQ(recording::calls(), expected);
}

#if RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL
// The same two cases as for Display: no pairs give the variadic call, two pairs give the counted
// one.
TEST_F(RecordedCalls, DisplayChannelWithoutPairsMakesTheVariadicCall) {
    prman->DisplayChannel(name, RI_NULL);
    prman->DisplayChannel(name, tokens[0], values[0], tokens[1], values[1], RI_NULL);
    const std::vector<Call> expected = {
        {"RiDisplayChannel", {p(name), noParameters()}},
        {"RiDisplayChannelV", {p(name), counted(2, tokens, values)}},
    };
    EXPECT_EQ(recording::calls(), expected);
}
#else
// In a build that does not forward channels, all three ways of calling must return normally and
// leave the record empty.
TEST_F(RecordedCalls, DisplayChannelsReachNoRenderer) {
    prman->DisplayChannel(name, RI_NULL);
    prman->DisplayChannel(name, tokens[0], values[0], RI_NULL);
    prman->DisplayChannelV(name, 3, tokens, values);
    EXPECT_TRUE(recording::calls().empty());
}
#endif

// Compares the two operations by the matrix values the renderer saw. The address is left out,
// since the bridge may pass a copy of its own for ConcatMatrix.
TEST_F(RecordedCalls, ConcatMatrixHasTheEffectOfConcatTransform) {
    Matrix4x4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = matrix[i][j];
    prman->ConcatMatrix(m);
    prman->ConcatTransform(matrix);
    // An ASSERT, because the references below need both entries to exist.
    ASSERT_EQ(recording::calls().size(), 2u);
    const Call& fromMatrix = recording::calls()[0];
    const Call& fromTransform = recording::calls()[1];
    EXPECT_EQ(fromMatrix.name, "RiConcatTransform");
    // The recorder keeps two things for a matrix call, the address and the sixteen values; the
    // values are args[1].
    ASSERT_EQ(fromMatrix.args.size(), 2u);
    // Row i, column j lands in [i][j]: a transposed copy would differ here.
    EXPECT_EQ(fromMatrix.args[1], fromTransform.args[1]);
    // Checks against the source matrix as well, since two equally wrong calls would still equal
    // each other.
    EXPECT_EQ(fromMatrix.args[1], Arg{matrixOf(&matrix[0][0])});
}

// The renderer's archive call takes a printf format, so text passed on as the format would have
// its %s and %d look for arguments nobody gave, and %% would shrink to one sign. The bridge must
// hand it over as data.
TEST_F(RecordedCalls, ArchiveRecordKeepsTheTextUnformatted) {
    char comment[] = "comment";
    prman->ArchiveRecord(comment, "%s%d%% and 100%");
    prman->ArchiveRecord(comment, "");
    // A null text still makes a call, recorded with empty text, and is not dropped.
    prman->ArchiveRecord(comment, nullptr);
    const std::vector<Call> expected = {
        {"RiArchiveRecord", {p(comment), recording::Text{"%s%d%% and 100%"}}},
        {"RiArchiveRecord", {p(comment), recording::Text{""}}},
        {"RiArchiveRecord", {p(comment), recording::Text{""}}},
    };
    EXPECT_EQ(recording::calls(), expected);
}

// What a procedural's own functions saw when the bridge expanded it.
struct Expansion {
    // Both functions write to the same list, so the order of the entries is the order in which
    // they ran.
    std::vector<std::string> events;
};
// Writes down the detail it was given: std::to_string turns 1.0 into "1.000000", so the test can
// compare exact strings.
void subdivide(RtPointer data, RtFloat detail) {
    static_cast<Expansion*>(data)->events.push_back("subdivide " + std::to_string(detail));
}
// Notes the call and frees nothing, because the tests pass an Expansion that lives on the stack
// and is read afterwards.
void release(RtPointer data) { static_cast<Expansion*>(data)->events.push_back("free"); }

// The bound is null on purpose: immediate expansion has to work without looking at it. Subdividing
// must come before freeing, because the subdivide function still uses the data.
TEST_F(RecordedCalls, ExpandedProceduralSubdividesThenFreesAndReachesNoRenderer) {
    prman->expandProcedurals = true;
    Expansion expansion;
    prman->Procedural(&expansion, nullptr, subdivide, release);
    EXPECT_EQ(expansion.events, (std::vector<std::string>{"subdivide " + std::to_string(1.0f), "free"}));
    EXPECT_TRUE(recording::calls().empty());
}

// Each function is optional by itself. The first call leaves out subdivide and logs "free", the
// second leaves out free and logs the subdivision, and the third adds nothing.
TEST_F(RecordedCalls, ExpandedProceduralWithoutFunctionsDoesNothing) {
    prman->expandProcedurals = true;
    Expansion expansion;
    prman->Procedural(&expansion, bound, nullptr, release);
    prman->Procedural(&expansion, bound, subdivide, nullptr);
    prman->Procedural(&expansion, bound, nullptr, nullptr);
    EXPECT_EQ(expansion.events, (std::vector<std::string>{"free", "subdivide " + std::to_string(1.0f)}));
    EXPECT_TRUE(recording::calls().empty());
}

// Relies on SetUp having switched expansion off. The bridge must then run neither function, or the
// data would be freed before the renderer had used it.
TEST_F(RecordedCalls, ProceduralGoesToTheRendererWhenNotExpanded) {
    Expansion expansion;
    prman->Procedural(&expansion, bound, subdivide, release);
    EXPECT_TRUE(expansion.events.empty());
    ASSERT_EQ(recording::calls().size(), 1u);
    // Data, bound and both functions must arrive as the caller's own addresses, without wrappers
    // of the bridge in between.
    EXPECT_EQ(
        recording::calls()[0],
        (Call{"RiProcedural", {p(&expansion), p(bound), recording::address(subdivide), recording::address(release)}}));
}

#if RI_BRIDGE_FORWARDS_RXOPTION
// The size 3 differs from sizeof(float), which is 4 on the usual platforms, so a bridge that
// filled in a size of its own would be noticed. The result is the plug-in's, so the caller sees
// its error codes too.
TEST_F(RecordedCalls, RxOptionReachesThePluginOnceAndReturnsItsResult) {
    char option[] = "user:shadingrate";
    float result = 0.f;
    RxInfoType_t resultType = RxInfoFloat;
    int resultCount = 0;
    EXPECT_EQ(prman->RxOption(option, &result, 3, &resultType, &resultCount), recording::intResult());
    const std::vector<Call> expected = {{"RxOption", {p(option), p(&result), 3, p(&resultType), p(&resultCount)}}};
    EXPECT_EQ(recording::calls(), expected);
}
#elif !defined(IPRMAN_WITHOUT_RXOPTION)
// Nothing answers, and the result says so: the renderer's "unknown option", not success.
TEST_F(RecordedCalls, RxOptionAnswersUnknown) {
    char option[] = "user:shadingrate";
    // The three outputs start at values that a default answer would hardly write, 42, RxInfoMatrix
    // and 99, so that any write to them shows.
    float result = 42.f;
    RxInfoType_t resultType = RxInfoMatrix;
    int resultCount = 99;
    EXPECT_EQ(prman->RxOption(option, &result, sizeof result, &resultType, &resultCount), -1);
    EXPECT_EQ(result, 42.f);
    EXPECT_EQ(resultType, RxInfoMatrix);
    EXPECT_EQ(resultCount, 99);
    EXPECT_TRUE(recording::calls().empty());
}
#endif

}  // namespace
