// Declarations and value counts, as both the writer and a reader of RIB ask for them.
#include <gtest/gtest.h>

#include "DeclarationTable.h"
#include "PrimitiveCounts.h"

namespace ri {
namespace {

// Parameter declarations are parsed from text here, and the number of values each one asks for is
// worked out. parseInlineDeclaration and parseTypeDeclaration read the text, and
// DeclarationTable::resolve joins the declaration to a ClassCounts and a number of color samples
// to give a value count and a storage kind. The functions under the PrimitiveCounts tests derive
// such a ClassCounts from the arguments of curves, meshes and patches. A refused call gives an
// empty result, and where the tests look at the reason, it is in the string passed last or next to
// last.
struct DeclarationCase {
    const char* token;
    ParameterClass parameterClass;
    ParameterType type;
    std::size_t arraySize;
    const char* name;
};

// A missing class reads as uniform and a missing array size as 1, so "float[2] st" is uniform with
// size 2. Blanks and tabs may stand around the words and inside the brackets, and none is needed
// after the closing bracket, as in "color[2]pair".
TEST(Declaration, InlineFormsGiveClassTypeArraySizeAndName) {
    const DeclarationCase cases[] = {
        {"uniform float width", ParameterClass::Uniform, ParameterType::Float, 1, "width"},
        {"vertex point P", ParameterClass::Vertex, ParameterType::Point, 1, "P"},
        {"constant string name", ParameterClass::Constant, ParameterType::String, 1, "name"},
        {"float[2] st", ParameterClass::Uniform, ParameterType::Float, 2, "st"},
        {"varying float [ 3 ] abc", ParameterClass::Varying, ParameterType::Float, 3, "abc"},
        {"int camera", ParameterClass::Uniform, ParameterType::Integer, 1, "camera"},
        {"facevarying normal  Nf", ParameterClass::FaceVarying, ParameterType::Normal, 1, "Nf"},
        {"  hpoint\tPw2 ", ParameterClass::Uniform, ParameterType::HPoint, 1, "Pw2"},
        {"color[2]pair", ParameterClass::Uniform, ParameterType::Color, 2, "pair"},
        {"vertex mpoint Pref", ParameterClass::Vertex, ParameterType::MPoint, 1, "Pref"},
        {"facevertex vector dPdu", ParameterClass::FaceVertex, ParameterType::Vector, 1, "dPdu"},
        {"constant integer[4] box", ParameterClass::Constant, ParameterType::Integer, 4, "box"},
        {"varying matrix[2] xf", ParameterClass::Varying, ParameterType::Matrix, 2, "xf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        std::string why;
        const auto d = parseInlineDeclaration(c.token, &why);
        // ASSERT rather than EXPECT, since the lines below dereference d; a failure here ends the
        // test and skips the remaining rows.
        ASSERT_TRUE(d) << why;
        EXPECT_EQ(d->parameterClass, c.parameterClass);
        EXPECT_EQ(d->type, c.type);
        EXPECT_EQ(d->arraySize, c.arraySize);
        EXPECT_EQ(d->name, c.name);
    }
}

// Each token breaks one rule: a missing type or name, an array size that is zero, negative, empty,
// unclosed or too large, a word too many, a repeated class, or "reference" repeated, placed after
// the type or left without one.
TEST(Declaration, MalformedFormsAreRefusedWithAReason) {
    for (const char* token : {"uniform width", "float", "float[0] x", "float[2 x", "float[-1] x", "float[] x",
                              "uniform float a b", "varying varying float x", "float[99999999999] x", "", "reference x",
                              "reference reference float x", "float reference x"}) {
        SCOPED_TRACE(token);
        std::string why;
        EXPECT_FALSE(parseInlineDeclaration(token, &why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    // The type-only parser is the counterpart of the inline one: a name after the type is an error
    // there, and its absence is correct.
    EXPECT_FALSE(parseTypeDeclaration("float x", &why));
    EXPECT_TRUE(parseTypeDeclaration("varying color[2]", &why));
}

// The count is the class count times the array size times the components of the type: 1 for a
// float, 3 for a point or vector, 4 for an hpoint, 16 for a matrix or mpoint. "vertex matrix m"
// gives 9 * 1 * 16 = 144, and "uniform vector[2] v" gives 2 * 2 * 3 = 12.
TEST(DeclarationTable, CountsValuesFromClassCountsTypeAndColorSamples) {
    DeclarationTable table;
    // Uniform, varying and vertex get different counts, so a row that used the wrong one of these
    // would give another total. The constant class is not set here and still counts one, as
    // "constantwidth" shows.
    ClassCounts curves;
    curves.uniform = 2;
    curves.varying = 7;
    curves.vertex = 9;
    curves.faceVarying = 7;
    struct Case {
        const char* token;
        // Only colors depend on this: "Cs" is varying, so 3 samples give 7 * 3 = 21 values and 5
        // give 35. The reference row with 5 samples stays at 7 * 2 = 14.
        int colorSamples;
        std::uint64_t count;
        ValueStorage storage;
    };
    const Case cases[] = {
        {"P", 3, 27, ValueStorage::Float},
        {"Pw", 3, 36, ValueStorage::Float},
        {"width", 3, 7, ValueStorage::Float},
        {"constantwidth", 3, 1, ValueStorage::Float},
        {"Cs", 3, 21, ValueStorage::Float},
        {"Cs", 5, 35, ValueStorage::Float},
        {"st", 3, 14, ValueStorage::Float},
        {"uniform float w", 3, 2, ValueStorage::Float},
        {"vertex matrix m", 3, 144, ValueStorage::Float},
        {"constant string[3] names", 3, 3, ValueStorage::String},
        {"facevarying int[2] ids", 3, 14, ValueStorage::Integer},
        {"float x", 3, 2, ValueStorage::Float},  // no class means uniform
        {"vertex mpoint Pref", 3, 144, ValueStorage::Float},
        {"facevertex float fv", 3, 7, ValueStorage::Float},  // one per corner, as facevarying
        {"varying hpoint h", 3, 28, ValueStorage::Float},
        {"uniform vector[2] v", 3, 12, ValueStorage::Float},
        // A reference is one "node:output" string per element, whatever its type.
        {"reference color diffuseColor", 3, 2, ValueStorage::String},
        {"varying reference point[2] q", 5, 14, ValueStorage::String},
        {"reference int n", 3, 2, ValueStorage::String},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        std::string why;
        const auto p = table.resolve(c.token, curves, c.colorSamples, &why);
        ASSERT_TRUE(p) << why;
        EXPECT_EQ(p->valueCount, c.count);
        EXPECT_EQ(p->storage, c.storage);
    }
}

// A token without a known type cannot be sized, so resolve refuses it and names it in the reason.
// After declare, the same call succeeds: a default ClassCounts has one varying element, and a
// color of 3 samples makes 3 values.
TEST(DeclarationTable, UnknownTokensHaveNoSizeUntilDeclared) {
    DeclarationTable table;
    std::string why;
    EXPECT_FALSE(table.resolve("Ci", ClassCounts{}, 3, &why));
    EXPECT_NE(why.find("Ci"), std::string::npos);
    ASSERT_TRUE(table.declare("Ci", "varying color", &why)) << why;
    const auto p = table.resolve("Ci", ClassCounts{}, 3, &why);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->valueCount, 3u);
    // A declared name must be a single word, and the declaration beside it must hold a type
    // without a name of its own.
    EXPECT_FALSE(table.declare("two words", "float", &why));
    EXPECT_FALSE(table.declare("x", "float y", &why));
}

TEST(DeclarationTable, RenderersDeclareOptionsAndAttributesByCategory) {
    DeclarationTable table;
    struct Case {
        // The request and its category together select the declarations; Hider and Display are
        // looked up with an empty category.
        ParameterScope scope;
        const char* token;
        std::uint64_t count;  // 0: not declared there
        ValueStorage storage;
    };
    const Case cases[] = {
        {{"Option", "limits"}, "bucketsize", 2, ValueStorage::Integer},
        {{"Option", "limits"}, "othreshold", 3, ValueStorage::Float},
        {{"Option", "searchpath"}, "procedural", 1, ValueStorage::String},
        {{"Option", "statistics"}, "endofframe", 1, ValueStorage::Integer},
        {{"Hider", ""}, "depthfilter", 1, ValueStorage::String},
        {{"Display", ""}, "quantize", 4, ValueStorage::Float},
        {{"Attribute", "displacementbound"}, "sphere", 1, ValueStorage::Float},
        {{"Attribute", "visibility"}, "transmission", 1, ValueStorage::Integer},
        {{"Attribute", "trace"}, "maxspeculardepth", 1, ValueStorage::Integer},
        {{"Attribute", "sides"}, "doubleshaded", 1, ValueStorage::Integer},
        // Another category, or no scope at all, does not see them.
        {{"Option", "render"}, "bucketsize", 0, ValueStorage::Float},
        {{"Attribute", "trace"}, "sphere", 0, ValueStorage::Float},
        {{}, "gridsize", 0, ValueStorage::Float},
        // What every request knows is known in every scope.
        {{"Attribute", "identifier"}, "name", 1, ValueStorage::String},
        {{"Display", ""}, "Ka", 1, ValueStorage::Float},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scope.request) + " " + std::string(c.scope.category) + " " + c.token);
        std::string why;
        const auto p = table.resolve(c.token, ClassCounts{}, 3, &why, c.scope);
        // A row with count 0 expects a refusal, so it has to leave the loop before p is
        // dereferenced; its storage value is not looked at.
        if (c.count == 0) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p) << why;
        EXPECT_EQ(p->valueCount, c.count);
        EXPECT_EQ(p->storage, c.storage);
        // Every declaration found by the rows above is marked as one whose shape may vary, in
        // contrast to the scene's own declaration and to "P" below.
        EXPECT_TRUE(p->declaration.shapeMayVary);
    }
    // A scene's own declaration comes first; geometric variables never give way.
    std::string why;
    // The name is declared without a scope and still wins inside Option "limits". The size of 3
    // comes from this declaration, and its shape is then fixed.
    ASSERT_TRUE(table.declare("gridsize", "float[3]", &why)) << why;
    const auto declared = table.resolve("gridsize", ClassCounts{}, 3, &why, ParameterScope{"Option", "limits"});
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->valueCount, 3u);
    EXPECT_FALSE(declared->declaration.shapeMayVary);
    EXPECT_FALSE(table.lookup("P", &why)->shapeMayVary);
}

// A nonperiodic cubic curve of n vertices has (n - 4) / step + 1 segments and one varying value
// more than that. Uniform counts curves, and vertex sums the vertices of all curves, here 4 + 7 =
// 11.
TEST(PrimitiveCounts, CurvesFollowTypeWrapAndBasisStep) {
    std::string why;
    const RtInt four[] = {4, 7};
    auto c = curvesCounts("cubic", 2, four, "nonperiodic", 3, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->uniform, 2u);
    EXPECT_EQ(c->vertex, 11u);
    EXPECT_EQ(c->varying, 2u + 3u);  // 1 and 2 segments, one more varying each

    const RtInt twelve[] = {12};
    EXPECT_FALSE(curvesCounts("cubic", 1, twelve, "nonperiodic", 3, &why)) << "12 does not fit bezier steps";
    // With step 1 the same 12 vertices fit: (12 - 4) / 1 + 1 = 9 segments, so 10 varying values.
    c = curvesCounts("cubic", 1, twelve, "nonperiodic", 1, &why);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varying, 10u);
    // A periodic curve has 12 / 1 = 12 segments, and its end is its start, so no extra varying
    // value is added.
    c = curvesCounts("cubic", 1, twelve, "periodic", 1, &why);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varying, 12u);
    // Linear curves have one varying value per vertex with either wrap, and the step of 3 plays no
    // part.
    c = curvesCounts("linear", 1, twelve, "nonperiodic", 3, &why);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varying, 12u);
    c = curvesCounts("linear", 1, twelve, "periodic", 3, &why);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varying, 12u);
    // An unknown curve type and a missing array of vertex counts are both refused, not counted as
    // zero.
    EXPECT_FALSE(curvesCounts("quadratic", 1, twelve, "periodic", 3, &why));
    EXPECT_FALSE(curvesCounts("linear", 1, nullptr, "periodic", 3, &why));
}

TEST(PrimitiveCounts, MeshesCountFacesUsedVerticesAndCorners) {
    std::string why;
    const RtInt nverts[] = {3, 4};
    // The vertex count is the highest index plus one, 5 + 1 = 6, even though index 4 does not
    // occur. The corners are the sum of nverts, 3 + 4 = 7.
    const RtInt verts[] = {0, 1, 2, 2, 1, 5, 3};
    auto c = pointsPolygonsCounts(2, nverts, verts, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->uniform, 2u);
    EXPECT_EQ(c->vertex, 6u);
    EXPECT_EQ(c->faceVarying, 7u);
    // A negative index makes the whole mesh invalid.
    const RtInt bad[] = {0, 1, -2, 2, 1, 5, 3};
    EXPECT_FALSE(pointsPolygonsCounts(2, nverts, bad, &why));

    // Along u there are (7 - 4) / 3 + 1 = 2 patches and along v there is 1, so 2 * 1 uniform
    // values. Each nonperiodic direction adds one to its patches for varying, (2 + 1) * (1 + 1) =
    // 6, and vertex is 7 * 4 = 28.
    c = patchMeshCounts("bicubic", 7, "nonperiodic", 4, "nonperiodic", 3, 3, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->uniform, 2u);
    EXPECT_EQ(c->varying, 3u * 2u);
    EXPECT_EQ(c->vertex, 28u);
    // Three points in a periodic direction make 3 patches and 3 varying values, as the last patch
    // returns to the first point; the nonperiodic direction of 2 points has 1 patch and 2 varying
    // values.
    c = patchMeshCounts("bilinear", 3, "periodic", 2, "nonperiodic", 3, 3, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->uniform, 3u);
    EXPECT_EQ(c->varying, 3u * 2u);
    // Six points leave 6 - 4 = 2 after the first patch, which is no multiple of the step 3.
    EXPECT_FALSE(patchMeshCounts("bicubic", 6, "nonperiodic", 4, "nonperiodic", 3, 3, &why));

    // Each direction has points - order + 1 segments: 5 - 3 + 1 = 3 and 4 - 2 + 1 = 3. Varying
    // takes one more in each direction, and vertex is 5 * 4.
    c = nuPatchCounts(5, 3, 4, 2, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->uniform, 3u * 3u);
    EXPECT_EQ(c->varying, 4u * 4u);
    EXPECT_EQ(c->vertex, 20u);
}

}  // namespace
}  // namespace ri
