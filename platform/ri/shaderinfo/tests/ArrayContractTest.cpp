// Every kind of array parameter keeps slo.h's promise: max(arrayLength, 1) values of
// componentCount floats (or one string) each, readable through the parameter's record,
// and one record per element holding that element's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShaderFolder.h"
#include "slo.h"

namespace {

// One declaration and the record it should produce. Numeric cases leave strings empty, string
// cases leave floats empty, and spaces is either empty or has one entry for each element, since
// the test indexes it by element.
struct ArrayCase {
    const char* declaration;  // one parameter named "a"
    int arrayLength;
    bool valid;
    std::vector<float> floats;         // max(arrayLength, 1) * componentCount, numeric types
    std::vector<std::string> strings;  // max(arrayLength, 1), strings
    std::vector<std::string> spaces;   // per element when any names one
};

class ArrayContract : public ::testing::TestWithParam<ArrayCase> {
  protected:
    // Runs even when an ASSERT leaves the test early, so no shader stays open for the next case.
    void TearDown() override { Slo_EndShader(); }
};

// Opens a one-case shader, checks the array's own record first, then asks for each element and
// compares it with the matching slice of the expected values, and last tries the indices just
// outside the array.
TEST_P(ArrayContract, HoldsWhatSloPromises) {
    const ArrayCase& c = GetParam();
    ShaderFolder folder;
    // The second parameter shows that reading the array's default stops where it should, whatever
    // the default was.
    const std::string source = std::string("surface s(") + c.declaration + "; float after = 2) {}";
    ASSERT_EQ(Slo_SetShader(folder.write("s.sl", source).c_str()), 0) << source;
    SloArg* a = Slo_GetArgByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isArray, 1);
    EXPECT_EQ(a->arrayLength, c.arrayLength);
    EXPECT_EQ(a->defaultIsValid, c.valid ? 1 : 0);
    // An array of no elements still has one value to read, so "color a[]" is compared over 1 * 3
    // floats.
    const size_t values = static_cast<size_t>(std::max(a->arrayLength, 1));
    if (a->type == SLO_TYPE_STRING) {
        ASSERT_NE(a->stringDefaults, nullptr);
        // Only the pointer that matches the type is set; the other must be null.
        EXPECT_EQ(a->floatDefaults, nullptr);
        // Building std::string objects compares the text of the defaults rather than their
        // addresses.
        EXPECT_EQ(std::vector<std::string>(a->stringDefaults, a->stringDefaults + values), c.strings);
    } else {
        ASSERT_NE(a->floatDefaults, nullptr);
        EXPECT_EQ(a->stringDefaults, nullptr);
        const size_t count = values * static_cast<size_t>(a->componentCount);
        EXPECT_EQ(std::vector<float>(a->floatDefaults, a->floatDefaults + count), c.floats);
    }
    // Does not run for an array of length 0; such a case is covered by the out-of-range checks
    // below, where index 0 must give null.
    for (int e = 0; e < a->arrayLength; ++e) {
        const SloArg* element = Slo_GetArrayArgElement(a, e);
        ASSERT_NE(element, nullptr) << e;
        EXPECT_EQ(element->isArray, 0);
        EXPECT_EQ(element->arrayLength, 0);
        EXPECT_STREQ(element->name, "a");
        // Validity belongs to the whole default, so one unknown element marks each element's
        // record as unknown.
        EXPECT_EQ(element->defaultIsValid, a->defaultIsValid);
        EXPECT_STREQ(element->space, c.spaces.empty() ? "" : c.spaces[static_cast<size_t>(e)].c_str());
        if (a->type == SLO_TYPE_STRING) {
            EXPECT_EQ(element->stringDefaults[0], c.strings[static_cast<size_t>(e)]);
        } else {
            // Elements lie one after another: element 1 of a color array covers floats 3 to 5.
            const auto first = c.floats.begin() + e * a->componentCount;
            EXPECT_EQ(std::vector<float>(element->floatDefaults, element->floatDefaults + a->componentCount),
                      std::vector<float>(first, first + a->componentCount));
        }
    }
    // The length itself is the first index past the end.
    EXPECT_EQ(Slo_GetArrayArgElement(a, a->arrayLength), nullptr);
    EXPECT_EQ(Slo_GetArrayArgElement(a, -1), nullptr);
    EXPECT_EQ(Slo_GetArgByName("after")->floatDefaults[0], 2.0f) << "the next parameter is untouched";
}

std::vector<float> zeros(size_t count) { return std::vector<float>(count, 0.0f); }

// What a matrix made from the number 1 holds: ones at indices 0, 5, 10 and 15, zeros elsewhere.
const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// With a declared length, the length stands whatever the default says. A list of the wrong size or
// with an element that is not constant makes the whole default unknown and zeroed, so {1, 2} for
// a[3] does not keep its 1 and 2. A lone number fills each component of its element, as 4 becomes
// (4, 4, 4), and a space is kept for the element that names it.
INSTANTIATE_TEST_SUITE_P(
    Sized, ArrayContract,
    ::testing::Values(ArrayCase{"float a[3] = {1, 2, 3}", 3, true, {1, 2, 3}, {}, {}},
                      ArrayCase{"float a[3]", 3, false, zeros(3), {}, {}},
                      ArrayCase{"float a[3] = {1, 2}", 3, false, zeros(3), {}, {}},
                      ArrayCase{"float a[2] = {1, sqrt(2)}", 2, false, zeros(2), {}, {}},
                      ArrayCase{"color a[1] = {color \"hsv\" (0.5, 1, 1)}", 1, true, {0.5f, 1, 1}, {}, {"hsv"}},
                      ArrayCase{"point a[2] = {point \"world\" (1, 2, 3), 4}",
                                2, true, {1, 2, 3, 4, 4, 4}, {}, {"world", ""}},
                      ArrayCase{"vector a[2] = {0, vector \"object\" (0, 0, 1)}",
                                2, true, {0, 0, 0, 0, 0, 1}, {}, {"", "object"}},
                      ArrayCase{"normal a[1]", 1, false, zeros(3), {}, {}},
                      ArrayCase{"matrix a[2]", 2, false, zeros(32), {}, {}},
                      ArrayCase{"string a[2] = {\"key\", \"rim\"}", 2, true, {}, {"key", "rim"}, {}},
                      ArrayCase{"string a[2]", 2, false, {}, {"", ""}, {}}));

// Without a declared length, the list supplies it. No default, or one that is not a list, gives
// length 0 and is unknown; an empty list also gives length 0 but counts as valid. An element that
// cannot be computed spoils the values, not the count: {sqrt(2), 1} has length 2 and six zeros.
INSTANTIATE_TEST_SUITE_P(
    Unsized, ArrayContract,
    ::testing::Values(ArrayCase{"float a[] = {4, 5}", 2, true, {4, 5}, {}, {}},
                      ArrayCase{"float a[]", 0, false, zeros(1), {}, {}},
                      ArrayCase{"float a[] = 7", 0, false, zeros(1), {}, {}},
                      ArrayCase{"float a[] = {}", 0, true, zeros(1), {}, {}},
                      ArrayCase{"color a[] = {}", 0, true, zeros(3), {}, {}},
                      ArrayCase{"color a[]", 0, false, zeros(3), {}, {}},
                      // Not constant, but its length is plain from the list.
                      ArrayCase{"color a[] = {sqrt(2), 1}", 2, false, zeros(6), {}, {}},
                      ArrayCase{"color a[] = {1, 1e38 * 1e38}", 2, false, zeros(6), {}, {}},
                      ArrayCase{"matrix a[] = {1}", 1, true, kIdentity, {}, {}},
                      ArrayCase{"matrix a[]", 0, false, zeros(16), {}, {}},
                      ArrayCase{"normal a[] = {(0, 0, 1)}", 1, true, {0, 0, 1}, {}, {}},
                      ArrayCase{"string a[] = {\"x\"}", 1, true, {}, {"x"}, {}},
                      ArrayCase{"string a[] = {}", 0, true, {}, {""}, {}},
                      ArrayCase{"string a[]", 0, false, {}, {""}, {}}));

// The longest list an unsized array may take is kept whole; one more is refused.
TEST(ArrayLength, AnUnsizedArrayTakesUpTo65536Defaults) {
    ShaderFolder folder;
    std::string list = "2";
    // Starts at 1 because the list already holds one entry, making 65536 in total, which equals
    // kMaxArrayLength.
    for (int i = 1; i < 65536; ++i) list += ",2";
    ASSERT_EQ(Slo_SetShader(folder.write("s.sl", "surface s(float a[] = {" + list + "}) {}").c_str()), 0);
    SloArg* a = Slo_GetArgByName("a");
    EXPECT_EQ(a->arrayLength, 65536);
    EXPECT_EQ(a->defaultIsValid, 1);
    EXPECT_EQ(a->floatDefaults[65535], 2.0f);
    EXPECT_EQ(Slo_GetArrayArgElement(a, 65535)->floatDefaults[0], 2.0f);
    EXPECT_EQ(Slo_SetShader(folder.write("t.sl", "surface t(float a[] = {" + list + ",2}) {}").c_str()), -1);
    // A failed Slo_SetShader has already closed the shader open before it, so no arguments remain
    // and the pointer a must not be used from here on.
    EXPECT_EQ(Slo_GetNArgs(), 0);
}

// Every parameter of a long list is found by its name, and each array by its record.
TEST(ArrayLength, EveryParameterIsFoundByNameAndEveryArrayByItsRecord) {
    ShaderFolder folder;
    const int count = 5000;
    std::string source = "surface s(";
    // Each parameter ends with a semicolon, the last included, so the list also closes right after
    // a separator. The first element holds the parameter's own index, which tells the arrays
    // apart.
    for (int i = 0; i < count; ++i) source += "float p" + std::to_string(i) + "[2] = {" + std::to_string(i) + ", 0};";
    ASSERT_EQ(Slo_SetShader(folder.write("s.sl", source + ") {}").c_str()), 0);
    ASSERT_EQ(Slo_GetNArgs(), count);
    for (int i = 0; i < count; ++i) {
        SloArg* arg = Slo_GetArgByName(("p" + std::to_string(i)).c_str());
        // Compares addresses, so both lookups must hand out the same record. Ids count from 1,
        // hence i + 1.
        ASSERT_EQ(arg, Slo_GetArgById(i + 1));
        // Whole numbers this small are exact in a float, so plain equality holds.
        EXPECT_EQ(Slo_GetArrayArgElement(arg, 0)->floatDefaults[0], static_cast<float>(i));
    }
    // A prefix of existing names and the name just past the last one: only a full match may be
    // found.
    EXPECT_EQ(Slo_GetArgByName("p"), nullptr);
    EXPECT_EQ(Slo_GetArgByName("p5000"), nullptr);
    Slo_EndShader();
}

}  // namespace
