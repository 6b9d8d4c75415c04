// Each primitive with parameters of each class: the number of values written follows
// the primitive's class counts.
#include <algorithm>
#include <numeric>
#include <vector>

#include "RibTestSupport.h"

namespace ri::test {
namespace {

// Values 0, 1, 2, ... written as the text the stream uses for them.
std::string sequence(int n) {
    // A space goes before every number but the first: sequence(3) is "[0 1 2]" and sequence(0) is
    // "[]".
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += (i ? " " : "") + std::to_string(i);
    return text + "]";
}

// One parameter of every class, declared inline so that each has one float per value.
struct EveryClass {
    // All five parameters share these floats, so a parameter that takes n values is written as
    // sequence(n), and a wrong count shows as a list too long or too short. The highest count in
    // the table below is 42; a case needing more than 256 would read past the end.
    EveryClass() : data(256) { std::iota(data.begin(), data.end(), 0.0f); }
    std::vector<RtFloat> data;
    // In the order expected() lists them, since the text is compared as a whole.
    RtToken tokens[5] = {tok("constant float c"), tok("uniform float u"), tok("varying float v"), tok("vertex float x"),
                         tok("facevarying float f")};
    // These point into the object's own vector, so data has to be declared first to be constructed
    // first, and a copied EveryClass would still point at the original's floats.
    RtPointer values[5] = {data.data(), data.data(), data.data(), data.data(), data.data()};

    // The parameter list text for these class counts.
    static std::string expected(int uniform, int varying, int vertex, int faceVarying) {
        // A constant parameter has one value on every primitive, so its count is fixed here and
        // the caller gives the other four.
        return " \"constant float c\" " + sequence(1) + " \"uniform float u\" " + sequence(uniform) +
               " \"varying float v\" " + sequence(varying) + " \"vertex float x\" " + sequence(vertex) +
               " \"facevarying float f\" " + sequence(faceVarying) + "\n";
    }
};

struct PrimitiveCase {
    const char* what;
    std::function<void(EveryClass&)> call;
    std::string rib;
};

class Primitives : public RibFileTest {};

TEST_F(Primitives, ClassCountsSizeEveryParameter) {
    // Static, so that the lambdas in the table can use these arrays without capturing them. Two
    // faces of 3 and 4 corners give 7 facevarying values; the highest index in verts is 4, which
    // makes 5 vertices.
    static RtInt nverts[] = {3, 4};
    static RtInt verts[] = {0, 1, 2, 2, 1, 4, 3};
    // One polygon with two loops of 4 and 3 corners: uniform counts the polygon, not its loops, so
    // it is 1, while the 7 corners use 7 different vertices.
    static RtInt nloops[] = {2};
    static RtInt loopVerts[] = {4, 3};
    static RtInt generalVerts[] = {0, 1, 2, 3, 4, 5, 6};
    // As cubic curves with a step of 3, 4 vertices make 1 segment and 7 make 2; open curves have
    // one varying value more than segments, so 2 + 3 = 5. As periodic linear curves each vertex
    // starts a segment, which gives 4 + 7 = 11.
    static RtInt curveVerts[] = {4, 7};
    // The number of knots is points plus order: 4 + 3 = 7 in u and 2 + 2 = 4 in v. That leaves 2
    // segments by 1, so uniform is 2, varying is 3 * 2 corners and vertex is 4 * 2 points.
    static RtFloat knots[] = {0, 0, 0, 1, 2, 2, 2};
    static RtFloat knots2[] = {0, 0, 1, 1};
    // The lengths 2 and 16 are passed to RiBlobbyV by hand and must match these arrays. Its string
    // count is 0 with a null pointer, which is written as [].
    static RtInt code[] = {1001, 0};
    static RtFloat flt[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static RtToken tags[] = {tok("crease")};
    // The single tag takes 2 integers and 1 float, so intargs and floatargs must hold exactly that
    // many.
    static RtInt nargs[] = {2, 1};
    static RtInt intargs[] = {0, 1};
    static RtFloat floatargs[] = {5};
    // The patch mesh mixes both wrap modes: with a step of 3, 7 points make (7 - 4) / 3 + 1 = 2
    // patches in open u, and 6 make 6 / 3 = 2 in periodic v. Uniform is 2 * 2 = 4, varying is (2 +
    // 1) * 2 = 6 because the periodic direction has no extra edge, and vertex is 7 * 6 = 42.
    const PrimitiveCase cases[] = {
        {"polygon", [](EveryClass& p) { RiPolygonV(4, 5, p.tokens, p.values); },
         "Polygon" + EveryClass::expected(1, 4, 4, 4)},
        {"points polygons", [](EveryClass& p) { RiPointsPolygonsV(2, nverts, verts, 5, p.tokens, p.values); },
         "PointsPolygons [3 4] [0 1 2 2 1 4 3]" + EveryClass::expected(2, 5, 5, 7)},
        {"general polygons",
         [](EveryClass& p) { RiPointsGeneralPolygonsV(1, nloops, loopVerts, generalVerts, 5, p.tokens, p.values); },
         "PointsGeneralPolygons [2] [4 3] [0 1 2 3 4 5 6]" + EveryClass::expected(1, 7, 7, 7)},
        {"bilinear patch", [](EveryClass& p) { RiPatchV(RI_BILINEAR, 5, p.tokens, p.values); },
         "Patch \"bilinear\"" + EveryClass::expected(1, 4, 4, 4)},
        {"bicubic patch", [](EveryClass& p) { RiPatchV(RI_BICUBIC, 5, p.tokens, p.values); },
         "Patch \"bicubic\"" + EveryClass::expected(1, 4, 16, 4)},
        {"bicubic patch mesh",
         [](EveryClass& p) { RiPatchMeshV(RI_BICUBIC, 7, RI_NONPERIODIC, 6, RI_PERIODIC, 5, p.tokens, p.values); },
         "PatchMesh \"bicubic\" 7 \"nonperiodic\" 6 \"periodic\"" + EveryClass::expected(4, 6, 42, 6)},
        {"nu patch", [](EveryClass& p) { RiNuPatchV(4, 3, knots, 0, 2, 2, 2, knots2, 0, 1, 5, p.tokens, p.values); },
         "NuPatch 4 3 [0 0 0 1 2 2 2] 0 2 2 2 [0 0 1 1] 0 1" + EveryClass::expected(2, 3 * 2, 8, 3 * 2)},
        {"sphere", [](EveryClass& p) { RiSphereV(1, -1, 1, 360, 5, p.tokens, p.values); },
         "Sphere 1 -1 1 360" + EveryClass::expected(1, 4, 4, 4)},
        {"points", [](EveryClass& p) { RiPointsV(6, 5, p.tokens, p.values); },
         "Points" + EveryClass::expected(1, 6, 6, 6)},
        {"cubic curves",
         [](EveryClass& p) { RiCurvesV(RI_CUBIC, 2, curveVerts, RI_NONPERIODIC, 5, p.tokens, p.values); },
         "Curves \"cubic\" [4 7] \"nonperiodic\"" + EveryClass::expected(2, 5, 11, 5)},
        {"linear periodic curves",
         [](EveryClass& p) { RiCurvesV(RI_LINEAR, 2, curveVerts, RI_PERIODIC, 5, p.tokens, p.values); },
         "Curves \"linear\" [4 7] \"periodic\"" + EveryClass::expected(2, 11, 11, 11)},
        {"blobby", [](EveryClass& p) { RiBlobbyV(1, 2, code, 16, flt, 0, nullptr, 5, p.tokens, p.values); },
         "Blobby 1 [1001 0] [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1] []" + EveryClass::expected(1, 1, 1, 1)},
        {"subdivision mesh",
         [](EveryClass& p) {
             RiSubdivisionMeshV(RI_CATMULLCLARK, 2, nverts, verts, 1, tags, nargs, intargs, floatargs, 5, p.tokens,
                                p.values);
         },
         "SubdivisionMesh \"catmull-clark\" [3 4] [0 1 2 2 1 4 3] [\"crease\"] [2 1] [0 1] [5]" +
             EveryClass::expected(2, 5, 5, 7)},
        {"geometry", [](EveryClass& p) { RiGeometryV(tok("teapot"), 5, p.tokens, p.values); },
         "Geometry \"teapot\"" + EveryClass::expected(1, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EveryClass parameters;
        const Written w = write([&] { c.call(parameters); });
        EXPECT_EQ(w.body(), c.rib);
        EXPECT_EQ(w.errors, "");
    }
}

TEST_F(Primitives, PredeclaredVariablesAndVariadicForms) {
    static RtFloat P[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    static RtFloat st[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static RtFloat Cs[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    static RtFloat width = 0.25f;
    const Written w = write([] {
        RiPolygon(4, RI_P, P, RI_ST, st, RI_CS, Cs, RI_NULL);
        // The count of the request decides how much is read, not the size of the array: 2 points
        // take 6 of the 12 floats in P.
        RiPoints(2, RI_P, P, RI_CONSTANTWIDTH, &width, RI_NULL);
    });
    EXPECT_EQ(w.body(),
              "Polygon \"P\" [0 0 0 1 0 0 1 1 0 0 1 0] \"st\" [0 0 1 0 1 1 0 1] \"Cs\" [1 0 0 0 1 0 0 0 1 1 1 1]\n"
              "Points \"P\" [0 0 0 1 0 0] \"constantwidth\" [0.25]\n");
    EXPECT_EQ(w.errors, "");
}

TEST_F(Primitives, StringAndIntegerParameters) {
    static RtInt ids[4] = {7, 8, 9, 10};
    // One constant value of type string[2] is two strings, whatever the number of vertices.
    static const char* names[2] = {"a", "b"};
    const Written w =
        write([] { RiPolygon(4, tok("varying int id"), ids, tok("constant string[2] names"), names, RI_NULL); });
    EXPECT_EQ(w.body(), "Polygon \"varying int id\" [7 8 9 10] \"constant string[2] names\" [\"a\" \"b\"]\n");
}

TEST_F(Primitives, InconsistentArgumentsAreReportedAndNothingIsWritten) {
    // An open cubic curve with a step of 3 needs 4, 7, 10 or 13 vertices; 12 leaves (12 - 4) / 3
    // with a remainder.
    static RtInt twelve[] = {12};
    static RtInt badIndex[] = {0, 1, -1};
    static RtInt three[] = {3};
    static RtFloat P[36] = {};
    const Written w = write([] {
        RiCurves(RI_CUBIC, 1, twelve, RI_NONPERIODIC, RI_P, P, RI_NULL);  // bezier steps need 3k+4 vertices
        RiCurves(tok("quadratic"), 1, twelve, RI_NONPERIODIC, RI_NULL);
        RiPolygon(2, RI_P, P, RI_NULL);
        RiPointsPolygons(1, three, badIndex, RI_NULL);
        // 5 points in u fail the same rule as the curve, as 5 - 4 is no multiple of 3; the 4 in v
        // are a valid count.
        RiPatchMesh(RI_BICUBIC, 5, RI_NONPERIODIC, 4, RI_NONPERIODIC, RI_NULL);
        RiPatch(tok("trilinear"), RI_NULL);
        // Order 3 in u needs at least 3 points and gets 2. The knot arrays are null as well.
        RiNuPatch(2, 3, nullptr, 0, 1, 2, 2, nullptr, 0, 1, RI_NULL);
    });
    EXPECT_EQ(w.body(), "");
    // Errors carry the name of the V form even when the variadic form was called.
    for (const char* call :
         {"RiCurvesV:", "RiPolygonV:", "RiPointsPolygonsV:", "RiPatchMeshV:", "RiPatchV:", "RiNuPatchV:"}) {
        EXPECT_NE(w.errors.find(call), std::string::npos) << call;
    }
    // Seven calls but six names, because RiCurves fails twice; the search above would be content
    // with one of the two, so the lines are counted too.
    EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), 7);
}

TEST_F(Primitives, TrimCurveWritesItsNineArrays) {
    static RtInt ncurves[] = {1};
    // One loop of one curve, so order, mn, mx and n have one entry each. Order 2 with 2 points
    // takes 4 knots and 2 values each of u, v and w.
    static RtInt order[] = {2};
    static RtFloat knot[] = {0, 0, 1, 1};
    static RtFloat mn[] = {0}, mx[] = {1};
    static RtInt n[] = {2};
    static RtFloat u[] = {0, 1}, v[] = {0, 1}, w[] = {1, 1};
    const Written written = write([] { RiTrimCurve(1, ncurves, order, knot, mn, mx, n, u, v, w); });
    EXPECT_EQ(written.body(), "TrimCurve [1] [2] [0 0 1 1] [0] [1] [2] [0 1] [0 1] [1 1]\n");
}

}  // namespace
}  // namespace ri::test
