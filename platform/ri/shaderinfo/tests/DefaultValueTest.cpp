// Defaults that are constant expressions are computed; any other default is reported
// as unknown without disturbing the parameters around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShaderFolder.h"
#include "slo.h"

namespace {

// For an unknown default, floats stays empty and is not compared; the test expects zeros instead.
struct DefaultCase {
    const char* declaration;  // one parameter named "p"
    bool valid;
    std::vector<float> floats;  // expected when valid
};

class DefaultValue : public ::testing::TestWithParam<DefaultCase> {};

// Puts the case between two parameters with plain defaults, opens the shader, and checks the
// neighbours before the parameter itself.
TEST_P(DefaultValue, IsComputedOrMarkedUnknown) {
    const DefaultCase& c = GetParam();
    ShaderFolder folder;
    // Parameters on both sides show that an unknown default stays contained.
    const std::string source =
        std::string("displacement d(float before = 7; ") + c.declaration + "; string after = \"x\") {}";
    const std::string path = folder.write("d.sl", source);
    // Opening succeeds even when the default cannot be computed; that shows only in the
    // parameter's record.
    ASSERT_EQ(Slo_SetShader(path.c_str()), 0) << source;
    ASSERT_EQ(Slo_GetNArgs(), 3);
    // Ids count from 1, so 1 and 3 are the neighbours and the case itself is 2.
    EXPECT_EQ(Slo_GetArgById(1)->floatDefaults[0], 7.0f);
    EXPECT_STREQ(Slo_GetArgById(3)->stringDefaults[0], "x");
    const SloArg* p = Slo_GetArgByName("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->defaultIsValid, c.valid ? 1 : 0);
    // An array has arrayLength elements and anything else counts as one: "float p[2]" gives 2 * 1
    // floats, a matrix 1 * 16. The arrays here declare their length, so the count is not zero.
    const int count = (p->isArray ? p->arrayLength : 1) * p->componentCount;
    const std::vector<float> floats(p->floatDefaults, p->floatDefaults + count);
    if (c.valid)
        EXPECT_EQ(floats, c.floats);
    else
        EXPECT_EQ(floats, std::vector<float>(floats.size(), 0.0f)) << "an unknown default reads as zeros";
    Slo_EndShader();
}

// Covers precedence, unary minus, and numbers mixed with larger types. A number applies to each
// component: (1, 2, 3) / 2 - 0.5 goes through (0.5, 1, 1.5) to (0, 0.5, 1). Made into a matrix it
// fills the diagonal, so 3 * matrix(1) has threes there. The results are exact in binary, which
// lets the test compare without a tolerance. The last case has no default at all and so counts as
// not valid.
INSTANTIATE_TEST_SUITE_P(
    Constants, DefaultValue,
    ::testing::Values(DefaultCase{"float p = 1 + 2 * 3", true, {7}}, DefaultCase{"float p = (1 + 2) * -3", true, {-9}},
                      DefaultCase{"float p = 1.5e1 / 3", true, {5}}, DefaultCase{"float p = .25", true, {0.25f}},
                      DefaultCase{"color p = 2 * color(1, 2, 3)", true, {2, 4, 6}},
                      DefaultCase{"color p = (1, 2, 3) / 2 - 0.5", true, {0, 0.5f, 1}},
                      DefaultCase{"color p = color(0.5)", true, {0.5f, 0.5f, 0.5f}},
                      DefaultCase{"point p = -point \"object\" (1, 2, 3)", true, {-1, -2, -3}},
                      DefaultCase{"matrix p = 3 * matrix(1)", true, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3}},
                      DefaultCase{"matrix p = (1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16)",
                                  true,
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                      DefaultCase{"float p[2] = {1, -1}", true, {1, -1}}, DefaultCase{"float p", false, {}}));

// Each case fails for its own reason: a function call, a name with no known value, division by
// zero, a string for a float, too few components, a list shorter than the array, a single value
// for an array, a product of two matrices, a literal beyond the float range, and a leftover token
// after a complete expression.
INSTANTIATE_TEST_SUITE_P(
    Unknown, DefaultValue,
    ::testing::Values(DefaultCase{"float p = sqrt(2)", false, {}}, DefaultCase{"float p = HALF", false, {}},
                      DefaultCase{"float p = 1 / 0", false, {}}, DefaultCase{"float p = \"text\"", false, {}},
                      DefaultCase{"color p = (1, 2)", false, {}}, DefaultCase{"float p[3] = {1, 2}", false, {}},
                      DefaultCase{"float p[2] = 1", false, {}},
                      DefaultCase{"matrix p = matrix(1) * matrix(2)", false, {}},
                      DefaultCase{"float p = 1e999", false, {}}, DefaultCase{"float p = 1 2", false, {}}));

// Arithmetic that leaves the floats (an overflow, an indeterminate form) gives no value,
// as a literal out of range gives none.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, DefaultValue,
    ::testing::Values(DefaultCase{"float p = 1e38 * 1e38", false, {}}, DefaultCase{"float p = -1e38 * 1e38", false, {}},
                      DefaultCase{"float p = 1e38 * 10 - 1e38 * 10", false, {}},
                      DefaultCase{"float p = 3e38 + 3e38", false, {}}, DefaultCase{"float p = 0 / 0", false, {}},
                      DefaultCase{"color p = color(1e38) * (1, 10, 1)", false, {}},
                      DefaultCase{"matrix p = matrix(1e38) * 1e38", false, {}},
                      DefaultCase{"float p = 3e38 * 2 / 2", false, {}},
                      DefaultCase{"float p = 1e38 * 3", true, {3e38f}}));

// Nesting is tried in two forms, parentheses for p and a run of unary minus signs for q, because a
// recursive reader can go deeper on either one. The roughly 200,000 tokens are well under
// kMaxTokens, so the tokenizer's budget is not what stops them.
TEST(DefaultValues, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    ShaderFolder folder;
    const int depth = 100000;
    const std::string source = "surface s(float p = " + std::string(depth, '(') + "1" + std::string(depth, ')') +
                               "; float q = -------------------------------------------------------------------"
                               "---------------------------------------------------------------1) {}";
    // The shader must still open: excessive nesting costs a parameter its default, not the
    // declaration. Finding q afterwards shows that the reader got past the whole of p's expression
    // to the next parameter.
    ASSERT_EQ(Slo_SetShader(folder.write("s.sl", source).c_str()), 0);
    EXPECT_EQ(Slo_GetArgByName("p")->defaultIsValid, 0);
    EXPECT_EQ(Slo_GetArgByName("q")->defaultIsValid, 0);
    Slo_EndShader();
}

}  // namespace
