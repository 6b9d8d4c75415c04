// A shader with every kind of parameter, read back through the Slo_ calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShaderFolder.h"
#include "slo.h"

namespace {

// The text before the shader is there to mislead a reader: preprocessor lines, a comment, and a
// helper that has its own parentheses and a parameter called surface. The list itself mixes
// separators, comments, constructors with and without a space name, bare tuples, and single
// numbers for values of several components. It is a raw string, so the backslashes in names reach
// the reader as written.
const char* const kEveryKind = R"(
#include "stdlib.h"
#define HALF 0.5
/* A helper before the shader: its braces and parentheses must not be taken
   for the shader's. */
float helper(float x; float surface) { return x * (surface + 1); }

// The shader itself.
surface everykind(
    float Kd = 0.8;                       /* plain float */
    uniform string texname = "wood.tex";  // string with a comment after it
    varying color tint = color "rgb" (1, 0.5, 0.25);
    point origin = point "world" (0, 0, -1);
    vector up = vector(0, 1, 0), side = (1, 0, 0);
    normal facing = normal 1;
    matrix basis = matrix "shader" 2;
    float weights[3] = {1, 2, 3};
    string names[2] = {"a", "b\"q\""};
    color palette[] = {color(1, 0, 0), (0, 1, 0)};
    output varying float coverage = -0.5;
    output color glow = 0)
{
    Ci = Cs * Kd * helper(coverage, 1);
}
)";

// Opens everykind afresh for each test and closes it afterwards, since the open shader is shared
// by the whole process.
class EveryKindShader : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.write("shaders/everykind.sl", kEveryKind);
        // The first entry does not exist, so finding the shader also shows that the search goes on
        // past a missing folder to the next entry.
        ASSERT_EQ(Slo_SetPath((folder_.path() + "/missing:" + folder_.path() + "/shaders").c_str()), 0);
        // A fatal failure here makes gtest skip the test body, so the tests may use the records
        // without checking again that a shader is open.
        ASSERT_EQ(Slo_SetShader("everykind"), 0);
    }
    void TearDown() override { Slo_EndShader(); }

    ShaderFolder folder_;
};

// Copies all the floats of a numeric parameter, element after element: palette gives 2 * 3 = 6,
// basis 1 * 16. It is not meant for strings, whose floatDefaults is null, and arg itself must not
// be null.
std::vector<float> floatsOf(const SloArg* arg) {
    // A parameter that is no array has an arrayLength of 0 but still holds one value, hence the 1.
    const int elements = arg->isArray ? arg->arrayLength : 1;
    return std::vector<float>(arg->floatDefaults, arg->floatDefaults + elements * arg->componentCount);
}

TEST_F(EveryKindShader, NamesTheShaderAndCountsItsParameters) {
    EXPECT_STREQ(Slo_GetName(), "everykind");
    EXPECT_EQ(Slo_GetType(), SLO_TYPE_SURFACE);
    EXPECT_EQ(Slo_GetNArgs(), 13);
}

TEST_F(EveryKindShader, DescribesEachParameterInDeclarationOrder) {
    // The members follow the order of the fields in SloArg, with the default values left to the
    // next test.
    struct Expected {
        const char* name;
        int type, storage, detail, isArray, arrayLength, components;
        const char* space;
    };
    // Rows stand in declaration order, so row 0 is parameter 1. They also fix what is implied: no
    // detail word means uniform, even for glow, which is an output; side takes its type from up,
    // declared in the same list; palette, written without a length, gets 2 from its default; and a
    // missing space name is "" and not null.
    const Expected expected[] = {
        {"Kd", SLO_TYPE_FLOAT, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 1, ""},
        {"texname", SLO_TYPE_STRING, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 0, ""},
        {"tint", SLO_TYPE_COLOR, SLO_STOR_PARAMETER, SLO_DETAIL_VARYING, 0, 0, 3, "rgb"},
        {"origin", SLO_TYPE_POINT, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 3, "world"},
        {"up", SLO_TYPE_VECTOR, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 3, ""},
        {"side", SLO_TYPE_VECTOR, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 3, ""},
        {"facing", SLO_TYPE_NORMAL, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 3, ""},
        {"basis", SLO_TYPE_MATRIX, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 16, "shader"},
        {"weights", SLO_TYPE_FLOAT, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 1, 3, 1, ""},
        {"names", SLO_TYPE_STRING, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 1, 2, 0, ""},
        {"palette", SLO_TYPE_COLOR, SLO_STOR_PARAMETER, SLO_DETAIL_UNIFORM, 1, 2, 3, ""},
        {"coverage", SLO_TYPE_FLOAT, SLO_STOR_OUTPUTPARAMETER, SLO_DETAIL_VARYING, 0, 0, 1, ""},
        {"glow", SLO_TYPE_COLOR, SLO_STOR_OUTPUTPARAMETER, SLO_DETAIL_UNIFORM, 0, 0, 3, ""},
    };
    // Ids start at 1 while the table starts at 0, hence the id - 1 below.
    for (int id = 1; id <= 13; ++id) {
        const Expected& e = expected[id - 1];
        SCOPED_TRACE(e.name);
        const SloArg* arg = Slo_GetArgById(id);
        // Stops the test here, because every check after it reads through arg.
        ASSERT_NE(arg, nullptr);
        EXPECT_STREQ(arg->name, e.name);
        EXPECT_EQ(arg->type, e.type);
        EXPECT_EQ(arg->storage, e.storage);
        EXPECT_EQ(arg->detail, e.detail);
        EXPECT_EQ(arg->isArray, e.isArray);
        EXPECT_EQ(arg->arrayLength, e.arrayLength);
        EXPECT_EQ(arg->componentCount, e.components);
        EXPECT_STREQ(arg->space, e.space);
        EXPECT_EQ(arg->defaultIsValid, 1);
        // Compares addresses, not contents: looking up by name and by id must lead to the same
        // record.
        EXPECT_EQ(Slo_GetArgByName(e.name), arg);
    }
    // Both ends just outside 1 to 13 are refused. Ci is written in the shader's body but is not
    // declared in its list, so it is not found either.
    EXPECT_EQ(Slo_GetArgById(0), nullptr);
    EXPECT_EQ(Slo_GetArgById(14), nullptr);
    EXPECT_EQ(Slo_GetArgByName("Ci"), nullptr);
    EXPECT_EQ(Slo_GetArgByName(nullptr), nullptr);
}

TEST_F(EveryKindShader, KeepsTheDefaultValues) {
    // Vectors compare exactly, so the 0.8 in the source must come out as the very float that the
    // compiler makes of 0.8f.
    EXPECT_EQ(floatsOf(Slo_GetArgByName("Kd")), std::vector<float>{0.8f});
    EXPECT_STREQ(Slo_GetArgByName("texname")->stringDefaults[0], "wood.tex");
    EXPECT_EQ(Slo_GetArgByName("texname")->floatDefaults, nullptr);
    EXPECT_EQ(floatsOf(Slo_GetArgByName("tint")), (std::vector<float>{1, 0.5f, 0.25f}));
    EXPECT_EQ(floatsOf(Slo_GetArgByName("origin")), (std::vector<float>{0, 0, -1}));
    EXPECT_EQ(floatsOf(Slo_GetArgByName("up")), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(floatsOf(Slo_GetArgByName("side")), (std::vector<float>{1, 0, 0}));
    // A single number fills every component, so normal 1 becomes (1, 1, 1), and glow's 0 becomes
    // three zeros.
    EXPECT_EQ(floatsOf(Slo_GetArgByName("facing")), (std::vector<float>{1, 1, 1}));
    // For a matrix a single number goes on the diagonal only: 2 gives 2 at indexes 0, 5, 10 and 15
    // and zeros elsewhere.
    EXPECT_EQ(floatsOf(Slo_GetArgByName("basis")),
              (std::vector<float>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2}));
    EXPECT_EQ(floatsOf(Slo_GetArgByName("weights")), (std::vector<float>{1, 2, 3}));
    // One element is written with the color constructor and the other as a bare tuple; both end up
    // flat, one behind the other.
    EXPECT_EQ(floatsOf(Slo_GetArgByName("palette")), (std::vector<float>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(floatsOf(Slo_GetArgByName("coverage")), std::vector<float>{-0.5f});
    EXPECT_EQ(floatsOf(Slo_GetArgByName("glow")), (std::vector<float>{0, 0, 0}));
}

TEST_F(EveryKindShader, HandsOutArrayElements) {
    SloArg* names = Slo_GetArgByName("names");
    const SloArg* second = Slo_GetArrayArgElement(names, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->name, "names");
    EXPECT_EQ(second->type, SLO_TYPE_STRING);
    // An element is described as a plain value, which is why floatsOf can be used on green below
    // and yields three floats, not six.
    EXPECT_EQ(second->isArray, 0);
    EXPECT_STREQ(second->stringDefaults[0], "b\"q\"");
    EXPECT_EQ(Slo_GetArrayArgElement(names, 1), second) << "the same record on every call";

    const SloArg* green = Slo_GetArrayArgElement(Slo_GetArgByName("palette"), 1);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(floatsOf(green), (std::vector<float>{0, 1, 0}));

    // names has elements 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(Slo_GetArrayArgElement(names, 2), nullptr);
    EXPECT_EQ(Slo_GetArrayArgElement(names, -1), nullptr);
    EXPECT_EQ(Slo_GetArrayArgElement(Slo_GetArgByName("Kd"), 0), nullptr) << "not an array";
    // The copy has the same contents and pointers but another address. Refusing it shows that a
    // record is recognised by where it lies, not by what it holds.
    SloArg copy = *names;
    EXPECT_EQ(Slo_GetArrayArgElement(&copy, 0), nullptr) << "not a record of the open shader";
    EXPECT_EQ(Slo_GetArrayArgElement(nullptr, 0), nullptr);
}

TEST_F(EveryKindShader, OpensByPathWithOrWithoutTheEnding) {
    const std::string path = folder_.path() + "/shaders/everykind";
    // everykind is already open from SetUp, so each open here also replaces an open shader without
    // a Slo_EndShader between them.
    EXPECT_EQ(Slo_SetShader((path + ".sl").c_str()), 0);
    EXPECT_STREQ(Slo_GetName(), "everykind");
    EXPECT_EQ(Slo_SetShader(path.c_str()), 0);
    EXPECT_EQ(Slo_GetNArgs(), 13);
}

TEST(ShaderInfo, ReportsNoShaderAfterEndOrAFailedOpen) {
    ShaderFolder folder;
    folder.write("plain.sl", "light plain(float intensity = 1) {}");
    ASSERT_EQ(Slo_SetPath(folder.path().c_str()), 0);
    EXPECT_STREQ(Slo_GetPath(), folder.path().c_str());
    ASSERT_EQ(Slo_SetShader("plain"), 0);
    EXPECT_EQ(Slo_GetType(), SLO_TYPE_LIGHT);
    // plain is open at this point, so the failed open must close it as well; the four checks that
    // follow would otherwise still see its light and its parameter.
    EXPECT_EQ(Slo_SetShader("absent"), -1);
    EXPECT_EQ(Slo_GetName(), nullptr) << "a failed open leaves no shader open";
    EXPECT_EQ(Slo_GetNArgs(), 0);
    EXPECT_EQ(Slo_GetType(), SLO_TYPE_UNKNOWN);
    EXPECT_EQ(Slo_GetArgById(1), nullptr);
    // Opened again so that Slo_EndShader has something to close and its effect can be told from
    // that of the failed open.
    ASSERT_EQ(Slo_SetShader("plain"), 0);
    Slo_EndShader();
    EXPECT_EQ(Slo_GetName(), nullptr);
    EXPECT_EQ(Slo_GetArgByName("intensity"), nullptr);
    EXPECT_EQ(Slo_SetPath(nullptr), -1);
    EXPECT_EQ(Slo_SetShader(nullptr), -1);
    EXPECT_EQ(Slo_SetShader(""), -1);
}

TEST(ShaderInfo, AnEmptyPathEntryMeansTheCurrentFolder) {
    ShaderFolder folder;
    folder.write("here.sl", "imager here() {}");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // The colon ends the first entry and leaves an empty second one, which is where here.sl must
    // be found.
    ASSERT_EQ(Slo_SetPath("/nonexistent:"), 0);
    EXPECT_EQ(Slo_SetShader("here"), 0);
    EXPECT_EQ(Slo_GetType(), SLO_TYPE_IMAGER);
    EXPECT_EQ(Slo_GetNArgs(), 0);
    // The current folder belongs to the whole process. It is put back before folder is destroyed,
    // so that the process is not left standing in a removed folder.
    std::filesystem::current_path(previous);
    Slo_EndShader();
}

TEST(ShaderInfo, NamesEveryCode) {
    // Covers each SloType code along with -7, a number outside the enum, which must give the same
    // "unknown" as code 0 and not a null or a read outside a table.
    const std::pair<int, const char*> types[] = {
        {SLO_TYPE_FLOAT, "float"},
        {SLO_TYPE_STRING, "string"},
        {SLO_TYPE_COLOR, "color"},
        {SLO_TYPE_POINT, "point"},
        {SLO_TYPE_VECTOR, "vector"},
        {SLO_TYPE_NORMAL, "normal"},
        {SLO_TYPE_MATRIX, "matrix"},
        {SLO_TYPE_SURFACE, "surface"},
        {SLO_TYPE_DISPLACEMENT, "displacement"},
        {SLO_TYPE_LIGHT, "light"},
        {SLO_TYPE_VOLUME, "volume"},
        {SLO_TYPE_IMAGER, "imager"},
        {SLO_TYPE_TRANSFORMATION, "transformation"},
        {SLO_TYPE_UNKNOWN, "unknown"},
        {-7, "unknown"},
    };
    for (const auto& [code, text] : types) EXPECT_STREQ(Slo_TypetoStr(code), text);
    EXPECT_STREQ(Slo_StortoStr(SLO_STOR_PARAMETER), "parameter");
    EXPECT_STREQ(Slo_StortoStr(SLO_STOR_OUTPUTPARAMETER), "output parameter");
    EXPECT_STREQ(Slo_StortoStr(99), "unknown");
    EXPECT_STREQ(Slo_DetailtoStr(SLO_DETAIL_UNIFORM), "uniform");
    EXPECT_STREQ(Slo_DetailtoStr(SLO_DETAIL_VARYING), "varying");
    EXPECT_STREQ(Slo_DetailtoStr(0), "unknown");
}

}  // namespace
