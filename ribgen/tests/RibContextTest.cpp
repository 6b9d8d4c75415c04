// The adapter against a recording host: every IPrman operation, what it answers and
// which host calls it makes.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CallText.h"
#include "RecordingContext.h"
#include "RibContext_Impl.h"

namespace ribgen_test {
namespace {

// RtToken is a pointer to non-const char, so a literal needs the cast. Nothing may write through
// the result: changing a string literal is undefined behaviour.
RtToken tok(const char* text) { return const_cast<RtToken>(text); }

// One row of the table: an operation to run, the text it must answer and the host calls it must
// cause. A new operation needs a row here as well as a new slot total in the test that walks the
// table.
struct Operation {
    // Identifies the row for the completeness check. It does not choose what runs; `invoke` does
    // that, so a wrong slot shows up as a duplicate or a gap.
    int slot;
    // Serves the failure trace; nothing is looked up by it.
    const char* name;
    // Takes the interface rather than the adapter type, so the operation is reached the way a
    // caller holding an IPrman reaches it.
    std::function<std::string(IPrman&)> invoke;  // what the operation answers, as text
    // Compared with the text from `invoke`; operations that return nothing are expected to give an
    // empty string.
    std::string result;
    // The complete list in order. The comparison covers the whole vector, so an extra, missing or
    // reordered host call fails the row, and an empty list means the host must stay untouched.
    std::vector<std::string> hostCalls;
};

// GoogleTest builds a new fixture for each test, so recorded calls, adapter settings and argument
// arrays do not carry over from one test to the next.
class RibContextTest : public ::testing::Test {
  protected:
    // Declared before the adapter, which receives its address: members are built in this order and
    // destroyed in reverse, so the host outlives the adapter.
    RecordingContext host;
    RibContext_Impl adapter{&host};

    // Arguments the forwarded operations must hand on unchanged.
    RtToken tokens[2] = {tok("uniform float Kd"), tok("constant string name")};
    // Does double duty: the first parameter value points here, and the Procedural calls pass its
    // address as their data pointer.
    RtFloat kd = 0.5f;
    // A RenderMan string value is an array of char pointers, so the parameter list needs the
    // address of this pointer and not the text itself.
    char* nameValue = tok("hair");
    // Runs parallel to `tokens`: entry 0 is the float for "Kd", entry 1 the string for "name".
    // Rows that pass one pair use either entry 0 or, as Patch does, entry 1 with both arrays
    // advanced by one.
    RtPointer values[2] = {&kd, &nameValue};
    RtInt ints[4] = {4, 1, 2, 3};
    RtFloat floats[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Shared by Bound, Detail and Procedural, which each take six floats.
    RtFloat bound[6] = {-1, 1, -2, 2, -3, 3};
    // The translation 5, 6, 7 sits in the last row, so the matrix is not symmetric and a
    // transposed copy would hold different numbers.
    RtFloat matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}};
    RtColor color = {0.25f, 0.5f, 0.75f};
    // Holds the same numbers as `matrix` in the other matrix type. It is used for ConcatMatrix,
    // which is expected to make no host call, while ConcatTransform forwards `matrix`.
    Matrix4x4 matrix4x4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};

    // Builds the expected record of the host being asked for a filter by id; the rows pair it with
    // the function that id should yield.
    std::string filterLookup(int id) { return call("GetFilterFunction", id); }
    // The same for the built-in procedurals, which the rows request with ids 0, 1 and 2.
    std::string proceduralLookup(int id) { return call("GetProcSubdivFunction", id); }
    // The rows capture `this` or pointers into the fixture's arrays, so the returned table must
    // not be used after the fixture is gone.
    std::vector<Operation> everyOperation();
};

// Turns a getter without arguments into a row's `invoke`. T is deduced from the member pointer, so
// one template serves tokens, filters and procedurals.
template <typename T>
std::function<std::string(IPrman&)> answers(T (IPrman::*operation)()) {
    // The member pointer is captured by value because the returned function runs long after this
    // call has ended.
    return [operation](IPrman& prman) { return show((prman.*operation)()); };
}

std::vector<Operation> RibContextTest::everyOperation() {
    using V = std::vector<std::string>;
    // Stands for "no host call". It is an expectation in its own right, since the recorded calls
    // are compared with it too.
    const V none;
    // These three wrappers fix the getter's return type, so a filter getter listed among the
    // tokens does not compile.
    auto token = [](RtToken (IPrman::*get)()) { return answers(get); };
    // Accepts getters of filter functions; the rows using it expect a host lookup, except
    // GetExtraFilter3, which answers null without asking.
    auto filter = [](RtFilterFunc (IPrman::*get)()) { return answers(get); };
    // Accepts getters of subdivision functions, and its three rows all expect one host lookup.
    auto procedural = [](RtProcSubdivFunc (IPrman::*get)()) { return answers(get); };
    // Plain pointers let the lambdas capture by value without `this`. The same pointers go into
    // the call and into the expected text, so both sides describe the same arrays.
    RtToken* t = tokens;
    RtPointer* v = values;
    RtInt* i = ints;
    RtFloat* f = floats;
    // The expected text for a pointer answer that is null, as for the token getters and
    // LightSourceV.
    const std::string null = "null";
    // The expected answer is the recording host's own function for the id. Ids do not follow slot
    // order: slot 31 asks for 5, slot 32 for 7 and slot 33 for 6, so each id has to be checked by
    // itself.
    auto filterOf = [](int id) { return show(recordedFilter(id)); };
    // The counterpart for procedurals: slot 35 must answer the function recorded for id 1 after
    // asking the host for id 1.
    auto proceduralOf = [](int id) { return show(recordedProcedural(id)); };
    // Adapts an operation without a result: it runs the body and answers an empty string, so such
    // rows carry "" and are judged by their host calls.
    auto does = [](std::function<void(IPrman&)> body) {
        return [body](IPrman& prman) {
            body(prman);
            return std::string();
        };
    };
    // Rows fall into four groups: answered by the adapter itself, answered by asking the host,
    // forwarded to the host, and accepted without any host call. Variadic operations that are
    // forwarded are expected under their V name with a counted list: Surface with no pairs becomes
    // SurfaceV with count 0.
    return {
        {0, "GetVersion", [](IPrman& p) { return show(p.GetVersion()); }, "1", none},
        {1, "GetLevel",
         [](IPrman& p) {
             // Sets the level first so that the answer is known: -7 must come back with its sign,
             // and neither step may reach the host.
             p.SetLevel(-7);
             return show(p.GetLevel());
         },
         "-7", none},
        {2, "SetLevel", does([](IPrman& p) { p.SetLevel(7); }), "", none},
        {3, "GetFramebufferToken", token(&IPrman::GetFramebufferToken), null, none},
        {4, "GetFileToken", token(&IPrman::GetFileToken), null, none},
        {5, "GetRGBToken", token(&IPrman::GetRGBToken), null, none},
        {6, "GetRGBAToken", token(&IPrman::GetRGBAToken), null, none},
        {7, "GetRGBZToken", token(&IPrman::GetRGBZToken), null, none},
        {8, "GetRGBAZToken", token(&IPrman::GetRGBAZToken), null, none},
        {9, "GetAToken", token(&IPrman::GetAToken), null, none},
        {10, "GetZToken", token(&IPrman::GetZToken), null, none},
        {11, "GetAZToken", token(&IPrman::GetAZToken), null, none},
        {12, "GetPerspectiveToken", token(&IPrman::GetPerspectiveToken), null, none},
        {13, "GetOrthographicToken", token(&IPrman::GetOrthographicToken), null, none},
        {14, "GetFOVToken", token(&IPrman::GetFOVToken), null, none},
        {15, "GetPToken", token(&IPrman::GetPToken), null, none},
        {16, "GetBilinearToken", token(&IPrman::GetBilinearToken), null, none},
        {17, "GetBicubicToken", token(&IPrman::GetBicubicToken), null, none},
        {18, "GetLinearToken", token(&IPrman::GetLinearToken), null, none},
        {19, "GetCubicToken", token(&IPrman::GetCubicToken), null, none},
        {20, "GetCommentToken", token(&IPrman::GetCommentToken), null, none},
        {21, "GetStructureToken", token(&IPrman::GetStructureToken), null, none},
        {22, "GetNullToken", token(&IPrman::GetNullToken), null, none},
        {23, "GetGaussianFilter", filter(&IPrman::GetGaussianFilter), filterOf(1), V{filterLookup(1)}},
        {24, "GetBoxFilter", filter(&IPrman::GetBoxFilter), filterOf(2), V{filterLookup(2)}},
        {25, "GetTriangleFilter", filter(&IPrman::GetTriangleFilter), filterOf(3), V{filterLookup(3)}},
        {26, "GetCatmullRomFilter", filter(&IPrman::GetCatmullRomFilter), filterOf(4), V{filterLookup(4)}},
        {27, "GetExtraFilter1", filter(&IPrman::GetExtraFilter1), filterOf(8), V{filterLookup(8)}},
        {28, "GetExtraFilter2", filter(&IPrman::GetExtraFilter2), filterOf(9), V{filterLookup(9)}},
        {29, "GetExtraFilter3", filter(&IPrman::GetExtraFilter3), null, none},
        {30, "GetExtraFilter4", filter(&IPrman::GetExtraFilter4), filterOf(10), V{filterLookup(10)}},
        {31, "GetSincFilter", filter(&IPrman::GetSincFilter), filterOf(5), V{filterLookup(5)}},
        {32, "GetBesselFilter", filter(&IPrman::GetBesselFilter), filterOf(7), V{filterLookup(7)}},
        {33, "GetDiskFilter", filter(&IPrman::GetDiskFilter), filterOf(6), V{filterLookup(6)}},
        {34, "GetProcDelayedReadArchive", procedural(&IPrman::GetProcDelayedReadArchive), proceduralOf(0),
         V{proceduralLookup(0)}},
        {35, "GetProcRunProgram", procedural(&IPrman::GetProcRunProgram), proceduralOf(1), V{proceduralLookup(1)}},
        {36, "GetProcDynamicLoad", procedural(&IPrman::GetProcDynamicLoad), proceduralOf(2), V{proceduralLookup(2)}},
        {37, "Begin", does([](IPrman& p) { p.Begin(tok("node.rib")); }), "", V{call("Begin", "node.rib")}},
        {38, "End", does([](IPrman& p) { p.End(); }), "", V{call("End")}},
        {39, "FrameBegin", does([](IPrman& p) { p.FrameBegin(1); }), "", none},
        {40, "FrameEnd", does([](IPrman& p) { p.FrameEnd(); }), "", none},
        {41, "WorldBegin", does([](IPrman& p) { p.WorldBegin(); }), "", none},
        {42, "WorldEnd", does([](IPrman& p) { p.WorldEnd(); }), "", none},
        {43, "Format", does([](IPrman& p) { p.Format(640, 480, 1.0f); }), "", none},
        {44, "FrameAspectRatio", does([](IPrman& p) { p.FrameAspectRatio(1.5f); }), "", none},
        {45, "ScreenWindow", does([](IPrman& p) { p.ScreenWindow(-1, 1, -1, 1); }), "", none},
        {46, "CropWindow", does([](IPrman& p) { p.CropWindow(0, 1, 0, 1); }), "", none},
        {47, "Projection", does([](IPrman& p) { p.Projection(tok("perspective"), tok("fov"), &p, RtToken(nullptr)); }),
         "", none},
        {48, "ProjectionV", does([t, v](IPrman& p) { p.ProjectionV(tok("perspective"), 2, t, v); }), "", none},
        {49, "Clipping", does([](IPrman& p) { p.Clipping(0.1f, 100.0f); }), "", none},
        {50, "DepthOfField", does([](IPrman& p) { p.DepthOfField(2.8f, 0.05f, 10.0f); }), "", none},
        {51, "Shutter", does([](IPrman& p) { p.Shutter(0.0f, 0.5f); }), "", none},
        {52, "PixelSamples", does([](IPrman& p) { p.PixelSamples(4, 4); }), "", none},
        {53, "PixelFilter", does([](IPrman& p) { p.PixelFilter(recordedFilter(1), 2, 2); }), "", none},
        {54, "Exposure", does([](IPrman& p) { p.Exposure(1, 2.2f); }), "", none},
        {55, "Imager", does([](IPrman& p) { p.Imager(tok("background"), RtToken(nullptr)); }), "", none},
        {56, "ImagerV", does([t, v](IPrman& p) { p.ImagerV(tok("background"), 2, t, v); }), "", none},
        {57, "Quantize", does([](IPrman& p) { p.Quantize(tok("rgba"), 255, 0, 255, 0.5f); }), "", none},
        {58, "Display", does([](IPrman& p) { p.Display(tok("out.tif"), tok("file"), tok("rgba"), RtToken(nullptr)); }),
         "", none},
        {59, "DisplayV", does([t, v](IPrman& p) { p.DisplayV(tok("out.tif"), tok("file"), tok("rgba"), 2, t, v); }), "",
         none},
        {60, "DisplayChannel", does([](IPrman& p) { p.DisplayChannel(tok("color Ci"), RtToken(nullptr)); }), "", none},
        {61, "DisplayChannelV", does([t, v](IPrman& p) { p.DisplayChannelV(tok("color Ci"), 2, t, v); }), "", none},
        {62, "Hider", does([](IPrman& p) { p.Hider(tok("hidden"), RtToken(nullptr)); }), "", none},
        {63, "HiderV", does([t, v](IPrman& p) { p.HiderV(tok("hidden"), 2, t, v); }), "", none},
        {64, "ColorSamples", does([f](IPrman& p) { p.ColorSamples(1, f, f); }), "", none},
        {65, "RelativeDetail", does([](IPrman& p) { p.RelativeDetail(0.75f); }), "", V{call("RelativeDetail", 0.75f)}},
        {66, "Option", does([this](IPrman& p) { p.Option(tok("rib"), tok("format"), &nameValue, RtToken(nullptr)); }),
         "", none},
        {67, "AttributeBegin", does([](IPrman& p) { p.AttributeBegin(); }), "", V{call("AttributeBegin")}},
        {68, "AttributeEnd", does([](IPrman& p) { p.AttributeEnd(); }), "", V{call("AttributeEnd")}},
        {69, "Color", does([this](IPrman& p) { p.Color(color); }), "", V{call("Color", color)}},
        {70, "Opacity", does([this](IPrman& p) { p.Opacity(color); }), "", V{call("Opacity", color)}},
        {71, "TextureCoordinates", does([](IPrman& p) { p.TextureCoordinates(0, 1, 2, 3, 4, 5, 6, 7); }), "",
         V{call("TextureCoordinates", 0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f)}},
        {72, "LightSourceV", [t, v](IPrman& p) { return show(p.LightSourceV(tok("pointlight"), 2, t, v)); }, null,
         none},
        {73, "Surface", does([](IPrman& p) { p.Surface(tok("plastic"), RtToken(nullptr)); }), "",
         V{callWithList("SurfaceV", 0, nullptr, nullptr, "plastic")}},
        {74, "SurfaceV", does([t, v](IPrman& p) { p.SurfaceV(tok("plastic"), 2, t, v); }), "",
         V{callWithList("SurfaceV", 2, t, v, "plastic")}},
        {75, "ShadingRate", does([](IPrman& p) { p.ShadingRate(0.25f); }), "", V{call("ShadingRate", 0.25f)}},
        {76, "ShadingInterpolation", does([](IPrman& p) { p.ShadingInterpolation(tok("smooth")); }), "",
         V{call("ShadingInterpolation", "smooth")}},
        {77, "Matte", does([](IPrman& p) { p.Matte(RtBoolean(-2)); }), "", V{call("Matte", RtBoolean(-2))}},
        {78, "Bound", does([this](IPrman& p) { p.Bound(bound); }), "", V{call("Bound", bound)}},
        {79, "Detail", does([this](IPrman& p) { p.Detail(bound); }), "", V{call("Detail", bound)}},
        {80, "DetailRange", does([](IPrman& p) { p.DetailRange(0, 1, 2, 3); }), "",
         V{call("DetailRange", 0.f, 1.f, 2.f, 3.f)}},
        {81, "ReverseOrientation", does([](IPrman& p) { p.ReverseOrientation(); }), "", V{call("ReverseOrientation")}},
        {82, "Sides", does([](IPrman& p) { p.Sides(2); }), "", V{call("Sides", 2)}},
        {83, "Identity", does([](IPrman& p) { p.Identity(); }), "", V{call("Identity")}},
        {84, "Transform", does([this](IPrman& p) { p.Transform(matrix); }), "", V{call("Transform", matrix)}},
        {85, "ConcatMatrix", does([this](IPrman& p) { p.ConcatMatrix(matrix4x4); }), "", none},
        {86, "ConcatTransform", does([this](IPrman& p) { p.ConcatTransform(matrix); }), "",
         V{call("ConcatTransform", matrix)}},
        {87, "Perspective", does([](IPrman& p) { p.Perspective(45.0f); }), "", V{call("Perspective", 45.0f)}},
        {88, "Translate", does([](IPrman& p) { p.Translate(1, 2, 3); }), "", V{call("Translate", 1.f, 2.f, 3.f)}},
        {89, "Rotate", does([](IPrman& p) { p.Rotate(90, 0, 1, 0); }), "", V{call("Rotate", 90.f, 0.f, 1.f, 0.f)}},
        {90, "Scale", does([](IPrman& p) { p.Scale(1, 2, 0.1f); }), "", V{call("Scale", 1.f, 2.f, 0.1f)}},
        {91, "Skew", does([](IPrman& p) { p.Skew(30, 1, 0, 0, 0, 1, 0); }), "",
         V{call("Skew", 30.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f)}},
        {92, "Displacement",
         does([this](IPrman& p) { p.Displacement(tok("bumpy"), tokens[0], values[0], RtToken(nullptr)); }), "",
         V{callWithList("DisplacementV", 1, t, v, "bumpy")}},
        {93, "DisplacementV", does([t, v](IPrman& p) { p.DisplacementV(tok("bumpy"), 2, t, v); }), "",
         V{callWithList("DisplacementV", 2, t, v, "bumpy")}},
        {94, "TransformBegin", does([](IPrman& p) { p.TransformBegin(); }), "", V{call("TransformBegin")}},
        {95, "TransformEnd", does([](IPrman& p) { p.TransformEnd(); }), "", V{call("TransformEnd")}},
        {96, "Attribute", does([this](IPrman& p) {
             // The null token ends the list. Two pairs come before it, so the expected count is 2,
             // and the value placed after it must not be taken as part of a third pair.
             p.Attribute(tok("user"), tokens[0], values[0], tokens[1], values[1], RtToken(nullptr), values[0]);
         }),
         "", V{callWithList("AttributeV", 2, t, v, "user")}},
        {97, "PolygonV", does([t, v](IPrman& p) { p.PolygonV(4, 2, t, v); }), "",
         V{callWithList("PolygonV", 2, t, v, 4)}},
        {98, "PointsPolygonsV", does([t, v, i](IPrman& p) { p.PointsPolygonsV(1, i, i, 2, t, v); }), "",
         V{callWithList("PointsPolygonsV", 2, t, v, 1, i, i)}},
        {99, "PointsGeneralPolygonsV",
         does([t, v, i](IPrman& p) { p.PointsGeneralPolygonsV(1, i, i + 1, i + 2, 2, t, v); }), "",
         V{callWithList("PointsGeneralPolygonsV", 2, t, v, 1, i, i + 1, i + 2)}},
        {100, "Basis", does([this](IPrman& p) { p.Basis(matrix, 3, matrix, 1); }), "",
         V{call("Basis", matrix, 3, matrix, 1)}},
        {101, "Patch", does([this](IPrman& p) { p.Patch(tok("bilinear"), tokens[1], values[1], RtToken(nullptr)); }),
         "", V{callWithList("PatchV", 1, t + 1, v + 1, "bilinear")}},
        {102, "PatchV", does([t, v](IPrman& p) { p.PatchV(tok("bicubic"), 2, t, v); }), "",
         V{callWithList("PatchV", 2, t, v, "bicubic")}},
        {103, "PatchMesh", does([this](IPrman& p) {
             // Five fixed arguments come before the list. The single pair that follows must arrive
             // as count 1, with the counts 3 and 2 and the two wrap names still in their own
             // places.
             p.PatchMesh(tok("bilinear"), 3, tok("periodic"), 2, tok("nonperiodic"), tokens[0], values[0],
                         RtToken(nullptr));
         }),
         "", V{callWithList("PatchMeshV", 1, t, v, "bilinear", 3, "periodic", 2, "nonperiodic")}},
        {104, "PatchMeshV",
         does([t, v](IPrman& p) { p.PatchMeshV(tok("bicubic"), 4, tok("nonperiodic"), 7, tok("periodic"), 2, t, v); }),
         "", V{callWithList("PatchMeshV", 2, t, v, "bicubic", 4, "nonperiodic", 7, "periodic")}},
        {105, "NuPatch", does([this, f](IPrman& p) {
             // The two directions differ in count (2 and 3), knot pointer (f and f + 1) and range
             // (0 to 1 and 0.5 to 0.75), so exchanging them would not match. The list starts after
             // the tenth fixed argument and holds two pairs.
             p.NuPatch(2, 2, f, 0.f, 1.f, 3, 2, f + 1, 0.5f, 0.75f, tokens[0], values[0], tokens[1], values[1],
                       RtToken(nullptr));
         }),
         "", V{callWithList("NuPatchV", 2, t, v, 2, 2, f, 0.f, 1.f, 3, 2, f + 1, 0.5f, 0.75f)}},
        {106, "NuPatchV", does([t, v, f](IPrman& p) { p.NuPatchV(2, 2, f, 0, 1, 3, 2, f + 1, 0.5f, 0.75f, 2, t, v); }),
         "", V{callWithList("NuPatchV", 2, t, v, 2, 2, f, 0.f, 1.f, 3, 2, f + 1, 0.5f, 0.75f)}},
        {107, "SphereV", does([t, v](IPrman& p) { p.SphereV(1, -1, 1, 360, 2, t, v); }), "",
         V{callWithList("SphereV", 2, t, v, 1.f, -1.f, 1.f, 360.f)}},
        {108, "BlobbyV", does([t, v, i, f](IPrman& p) { p.BlobbyV(1, 4, i, 2, f, 2, t, 2, t, v); }), "", none},
        {109, "CurvesV", does([t, v, i](IPrman& p) { p.CurvesV(tok("cubic"), 1, i, tok("nonperiodic"), 2, t, v); }), "",
         V{callWithList("CurvesV", 2, t, v, "cubic", 1, i, "nonperiodic")}},
        {110, "PointsV", does([t, v](IPrman& p) { p.PointsV(9, 2, t, v); }), "",
         V{callWithList("PointsV", 2, t, v, 9)}},
        {111, "SubdivisionMeshV", does([t, v, i, f](IPrman& p) {
             // The token array is passed twice: first as the names of the one tag, then as the
             // parameter tokens. The 1 before it counts tags and the final 2 counts parameters, so
             // the two counts must not be mixed up.
             p.SubdivisionMeshV(tok("catmull-clark"), 1, i, i + 1, 1, t, i, i, f, 2, t, v);
         }),
         "", V{callWithList("SubdivisionMeshV", 2, t, v, "catmull-clark", 1, i, i + 1, 1, t, i, i, f)}},
        {112, "TrimCurve",
         does([i, f](IPrman& p) { p.TrimCurve(1, i, i + 1, f, f + 1, f + 2, i + 2, f + 3, f + 4, f + 5); }), "",
         V{call("TrimCurve", 1, i, i + 1, f, f + 1, f + 2, i + 2, f + 3, f + 4, f + 5)}},
        {113, "Procedural", does([this](IPrman& p) { p.Procedural(&kd, bound, recordedProcedural(2), nullptr); }), "",
         V{call("Procedural", &kd, bound, recordedProcedural(2), nullptr)}},
        {114, "Geometry", does([](IPrman& p) { p.Geometry(tok("teapot"), RtToken(nullptr)); }), "",
         V{callWithList("GeometryV", 0, nullptr, nullptr, "teapot")}},
        {115, "GeometryV", does([t, v](IPrman& p) { p.GeometryV(tok("teapot"), 2, t, v); }), "",
         V{callWithList("GeometryV", 2, t, v, "teapot")}},
        {116, "MotionBeginV", does([f](IPrman& p) { p.MotionBeginV(2, f); }), "", V{call("MotionBeginV", 2, f)}},
        {117, "MotionEnd", does([](IPrman& p) { p.MotionEnd(); }), "", V{call("MotionEnd")}},
        {118, "ArchiveRecord", does([](IPrman& p) { p.ArchiveRecord(tok("comment"), "100% %s %n done"); }), "",
         V{call("ArchiveRecord", "comment", "100% %s %n done")}},
        {119, "CoordinateSystem", does([](IPrman& p) { p.CoordinateSystem(tok("hairSpace")); }), "",
         V{call("CoordinateSystem", "hairSpace")}},
        {120, "RxOption",
         [](IPrman& p) {
             int count = -1;
             return show(p.RxOption(tok("user:name"), nullptr, 0, nullptr, &count)) + " count " + show(count);
         },
         "-1 count -1", none},
    };
}

// Runs the whole table against one adapter and one host, so state set by a row stays for the rows
// after it. A row that depends on state must set it itself, as GetLevel does.
TEST_F(RibContextTest, EveryOperationAnswersOrReachesTheHostAsItsGroupSays) {
    // Expected texts are worked out here, before the adapter has run any operation.
    const std::vector<Operation> operations = everyOperation();
    std::set<int> slots;
    for (const Operation& operation : operations) {
        // Adds the operation's name to failures within this pass of the loop; without it they
        // would all point at the same lines.
        SCOPED_TRACE(operation.name);
        // Insertion reports false for a slot already present, which catches a row copied without a
        // new number.
        EXPECT_TRUE(slots.insert(operation.slot).second) << "slot listed twice";
        // Must come before the operation runs, or the row would be compared with the calls of
        // earlier rows as well.
        host.calls.clear();
        // Runs the operation, so it has to stand before the check of the recorded calls.
        EXPECT_EQ(operation.invoke(adapter), operation.result);
        EXPECT_EQ(host.calls, operation.hostCalls);
        // Messages are not cleared between rows. One message therefore fails this row and the
        // later ones, and the first failure names the operation that caused it.
        EXPECT_TRUE(host.messages.empty());
    }
    // Together with the largest slot below, this shows that numbering from 0 has no gap. Dropping
    // one row leaves 120 slots; renumbering it to 121 keeps the count but changes the largest.
    EXPECT_EQ(slots.size(), 121u);
    EXPECT_EQ(*slots.rbegin(), 120);
}

// Uses a value pointer that is not meant to be read, so an adapter that looked behind it would be
// likely to crash instead of passing unnoticed.
TEST_F(RibContextTest, VariadicListsReachTheHostCountedWithTheValuesUnread) {
    // A value the adapter must pass on without looking at it.
    RtPointer unreadable = reinterpret_cast<RtPointer>(uintptr_t(0x10));
    // One pair and then the null token: the count handed to the host must be 1.
    adapter.Attribute(tok("visibility"), tok("int camera"), unreadable, RtToken(nullptr));
    // The expected list is given as arrays, so the address of this local serves as a token array
    // of one element, just as the address of the value pointer does for the values.
    RtToken camera = tok("int camera");
    EXPECT_EQ(host.calls, std::vector<std::string>{callWithList("AttributeV", 1, &camera, &unreadable, "visibility")});
}

// The callbacks are plain function pointers and cannot capture, so they count in namespace-scope
// variables. Nothing resets these, so another test that lets the callbacks run would disturb the
// zero checks below.
int subdivisions = 0;
int frees = 0;
RtVoid countSubdivision(RtPointer, RtFloat) { ++subdivisions; }
RtVoid countFree(RtPointer) { ++frees; }

// Turns on the adapter's expansion flag and checks that it changes nothing: the procedural must
// still be handed on as it was given.
TEST_F(RibContextTest, ProceduralGoesToTheHostEvenWhenExpansionIsAskedFor) {
    // Has to be set before the call. The Procedural row of the table covers the flag's default
    // value.
    adapter.expandProcedurals = true;
    adapter.Procedural(&kd, bound, countSubdivision, countFree);
    // Neither callback may have run by the time the call returns; expanding the procedural on the
    // spot would raise this count.
    EXPECT_EQ(subdivisions, 0);
    // Freeing here would end the data's life while the host still holds the pointer to it.
    EXPECT_EQ(frees, 0);
    // An ASSERT, because the lines after it index the first record and must not run when there is
    // none.
    ASSERT_EQ(host.procedurals.size(), 1u);
    // The data pointer and both functions are compared by identity, so a copy of the data or a
    // wrapper around a callback would fail.
    EXPECT_EQ(host.procedurals[0].data, &kd);
    EXPECT_EQ(host.procedurals[0].subdivide, &countSubdivision);
    EXPECT_EQ(host.procedurals[0].free, &countFree);
}

}  // namespace
}  // namespace ribgen_test
