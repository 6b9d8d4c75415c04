// Sources that are not readable shader declarations fail to open and leave no shader.
#include <gtest/gtest.h>

#include <string>

#include "ShaderFolder.h"
#include "slo.h"

namespace {

struct BrokenSource {
    const char* what;
    // A std::string and not a char pointer, because some cases contain NUL bytes, which would cut
    // a C string short.
    std::string source;
};

class BrokenShaderSource : public ::testing::TestWithParam<BrokenSource> {};

// Opens the file by its full path, so the search path plays no part and the source itself is what
// fails. The last two checks make sure that nothing parsed before the error remains visible.
TEST_P(BrokenShaderSource, FailsToOpen) {
    ShaderFolder folder;
    const std::string path = folder.write("broken.sl", GetParam().source);
    EXPECT_EQ(Slo_SetShader(path.c_str()), -1);
    EXPECT_EQ(Slo_GetName(), nullptr);
    EXPECT_EQ(Slo_GetNArgs(), 0);
}

// Cases with raw NUL bytes pass their length, 30 and 37 for the strings, since the literal would
// otherwise end at the first NUL. In the escaped case the doubled backslash puts the two
// characters \0 in the source, so the NUL arises only when the reader decodes the escape. The
// binary literal is split after \x7f because the E that follows is a hex digit and would be taken
// into the escape.
INSTANTIATE_TEST_SUITE_P(Sources, BrokenShaderSource,
                         ::testing::Values(BrokenSource{"empty", ""},
                                           BrokenSource{"no shader", "float f(float x) { return x; }"},
                                           BrokenSource{"binary", std::string("\x7f"
                                                                              "ELF\0\0\x01surface",
                                                                              12)},
                                           BrokenSource{"open comment", "surface s(float a = 1) /* never closed"},
                                           BrokenSource{"open comment before", "/* surface s(float a = 1) {}"},
                                           BrokenSource{"open string", "surface s(string a = \"never closed) {}"},
                                           BrokenSource{"open list", "surface s(float a = 1; float b = 2"},
                                           BrokenSource{"open list in default", "surface s(float a = (1, 2"},
                                           BrokenSource{"unknown type", "surface s(texture t = 1) {}"},
                                           BrokenSource{"missing name", "surface s(float = 1) {}"},
                                           BrokenSource{"empty default", "surface s(float a = ; float b = 2) {}"},
                                           BrokenSource{"huge array", "surface s(float a[2000000000] = 0) {}"},
                                           BrokenSource{"zero array", "surface s(float a[0]) {}"},
                                           BrokenSource{"fractional array", "surface s(float a[1.5]) {}"},
                                           BrokenSource{"unclosed array", "surface s(float a[3 = 0) {}"},
                                           BrokenSource{"name declared twice", "surface s(float a = 1; color a = 0) {}"},
                                           BrokenSource{"name declared twice in one list", "surface s(float a, b, a) {}"},
                                           BrokenSource{"NUL in a string", std::string("surface s(string t = \"x\0y\") {}", 30)},
                                           BrokenSource{"escaped NUL in a string", "surface s(string t = \"x\\0y\") {}"},
                                           BrokenSource{"NUL in a later string", std::string("surface s(string t = \"x\", u = \"\0\") {}", 37)}),
                         [](const ::testing::TestParamInfo<BrokenSource>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must differ. "open list" becomes open_list, so a new case
                             // should keep to words and spaces.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(ShaderSource, AFolderOrAnUnreadableFileIsNotAShader) {
    ShaderFolder folder;
    // The folder carries the full name dir.sl, so the search does find an entry of that name and
    // has to refuse it for not being a file.
    std::filesystem::create_directories(folder.path() + "/dir.sl");
    ASSERT_EQ(Slo_SetPath(folder.path().c_str()), 0);
    EXPECT_EQ(Slo_SetShader("dir"), -1);
    EXPECT_EQ(Slo_SetShader((folder.path() + "/nothing/here").c_str()), -1);
}

// Octal escapes name bytes as in C and in RIB; any other escaped character stands for
// itself.
TEST(ShaderSource, StringEscapesNameTheirBytes) {
    ShaderFolder folder;
    // The raw string hands the backslashes to the reader untouched. \101 is octal for 65, "A";
    // \1010 takes three digits at most, giving "A" and then a plain "0"; \q gives "q", \t a tab
    // and \" a quote that does not end the string.
    const std::string path = folder.write("e.sl", R"(surface e(string t = "\101\1010\q\t\"") {})");
    ASSERT_EQ(Slo_SetShader(path.c_str()), 0);
    EXPECT_STREQ(Slo_GetArgByName("t")->stringDefaults[0], "AA0q\t\"");
    Slo_EndShader();
}

}  // namespace
