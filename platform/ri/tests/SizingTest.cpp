// The basis steps and the number of color samples decide how many values follow a
// token; attribute blocks save and restore both.
#include "RibTestSupport.h"

namespace ri::test {
namespace {

// Checks how many values the writer reads for a parameter when the basis, the color samples or a
// declaration decides the number. The arrays are often longer than needed, so the numbers in the
// RIB show where reading stopped. Changes made inside an attribute block are followed by the same
// kind of request after it, to show that the earlier state is back.
class Sizing : public RibFileTest {};

TEST_F(Sizing, BasisStepsFollowAttributeBlocks) {
    static RtInt eight[] = {8};
    static RtFloat P[24] = {};
    static RtFloat width[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Written w = write([] {
        RiAttributeBegin();
        RiBasis(RiBSplineBasis, RI_BSPLINESTEP, RiBSplineBasis, RI_BSPLINESTEP);
        // With step 1, 8 vertices give (8 - 4) / 1 + 1 = 5 segments, and an open curve has one
        // more varying value than segments.
        RiCurves(RI_CUBIC, 1, eight, RI_NONPERIODIC, RI_WIDTH, width, RI_NULL);  // 5 segments, 6 widths
        RiAttributeEnd();
        // Back to bezier: 8 vertices do not make whole bezier segments.
        RiCurves(RI_CUBIC, 1, eight, RI_NONPERIODIC, RI_P, P, RI_NULL);
    });
    EXPECT_EQ(w.body(),
              "AttributeBegin\nBasis \"b-spline\" 1 \"b-spline\" 1\n"
              "Curves \"cubic\" [8] \"nonperiodic\" \"width\" [1 2 3 4 5 6]\nAttributeEnd\n");
    // The rejected curve is absent from the body above, and the report names the vector form
    // although the variadic one was called.
    EXPECT_NE(w.errors.find("RiCurvesV:"), std::string::npos);
}

TEST_F(Sizing, PatchMeshUsesBothSteps) {
    static RtFloat P[3 * 16] = {};
    // One patch has (1 + 1) * (1 + 1) = 4 corners, each with a varying value.
    static RtFloat v[4] = {1, 2, 3, 4};
    const Written w = write([] {
        RiBasis(RiCatmullRomBasis, 1, RiBezierBasis, 3);
        // u: 4 vertices at step 1 is 1 patch; v: 4 at step 3 is 1 patch.
        RiPatchMesh(RI_BICUBIC, 4, RI_NONPERIODIC, 4, RI_NONPERIODIC, RI_P, P, tok("varying float v"), v, RI_NULL);
    });
    EXPECT_NE(w.body().find("\"varying float v\" [1 2 3 4]\n"), std::string::npos);
    EXPECT_EQ(w.errors, "");
}

TEST_F(Sizing, ColorSamplesSizeColorsAndAreRestoredByAttributeEnd) {
    static RtFloat toRGB[6] = {1, 1, 1, 0, 0, 0};
    static RtFloat fromRGB[6] = {0.5f, 0.5f, 0, 0, 0.5f, 0.5f};
    static RtColor color = {0.25f, 0.5f, 0.75f};
    static RtFloat Cs[6] = {1, 2, 3, 4, 5, 6};
    const Written w = write([] {
        RiAttributeBegin();
        RiColorSamples(2, toRGB, fromRGB);
        // Two samples make a color two floats long, so the third component is left out until
        // RiAttributeEnd brings back three.
        RiColor(color);
        RiSphere(1, -1, 1, 360, tok("constant color Cs"), Cs, RI_NULL);
        RiAttributeEnd();
        RiColor(color);
        RiSphere(1, -1, 1, 360, tok("constant color Cs"), Cs, RI_NULL);
    });
    EXPECT_EQ(w.body(),
              "AttributeBegin\nColorSamples [1 1 1 0 0 0] [0.5 0.5 0 0 0.5 0.5]\nColor [0.25 0.5]\n"
              "Sphere 1 -1 1 360 \"constant color Cs\" [1 2]\nAttributeEnd\n"
              "Color [0.25 0.5 0.75]\nSphere 1 -1 1 360 \"constant color Cs\" [1 2 3]\n");
}

TEST_F(Sizing, DeclarationsNameTheirTypeForLaterRequests) {
    static RtFloat P[9] = {};
    static RtFloat Kq[3] = {1, 2, 3};
    const Written w = write([] {
        RtToken name = RiDeclare("Kq", "vertex float");
        EXPECT_STREQ(name, "Kq");
        // A vertex float takes one value for each of the three vertices.
        RiPolygon(3, RI_P, P, name, Kq, RI_NULL);
    });
    EXPECT_EQ(w.body(), "Declare \"Kq\" \"vertex float\"\nPolygon \"P\" [0 0 0 0 0 0 0 0 0] \"Kq\" [1 2 3]\n");
}

}  // namespace
}  // namespace ri::test
