// Nothing a scene holds is dropped on reading: parameters that no declaration sizes
// keep the shape their values show, requests the library does not know are carried
// as they were read, and both are notes, not problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RibRewrite.h"

namespace ri {
namespace {

// The pieces are simply joined, since TempDir() ends in a separator: path("once") ends in
// pass_through_once.rib. Only the stem varies, so two calls with one stem name the same file.
std::string path(const char* stem) { return ::testing::TempDir() + "pass_through_" + stem + ".rib"; }

// One row of the table below: the RIB to read, the body expected after writing it as ASCII, and
// the exact messages expected. The label only tells rows apart when one fails.
struct Case {
    const char* what;
    std::string rib;
    std::string written;
    // Left empty, the exact comparison is skipped; the checks that nothing but notes was reported
    // and that no problem was counted still apply.
    std::string notes;
};

TEST(PassThrough, ParametersKeepTheShapeTheirValuesShow) {
    // Expected bodies differ from the input in form, not in type: a lone parameter value gains
    // brackets, and whole floats keep a point. So -2. comes back as -2.0 and 3e2 as 300.0, while
    // the integer 1 becomes [1].
    const Case cases[] = {
        {"undeclared integer", "Surface \"plastic\" \"shiny\" 1 \"Ka\" 0.5\n",
         "Surface \"plastic\" \"shiny\" [1] \"Ka\" [0.5]\n",
         "scene.rib:1: Surface: note: \"shiny\" is not declared, so its size is unknown; carried as read, as 1 "
         "integer value(s) under its bare name\n"},
        {"shader parameter only the shader declares", "Imager \"background\" \"color\" [0.1 0.2 0.3]\n",
         "Imager \"background\" \"color\" [0.1 0.2 0.3]\n",
         "scene.rib:1: Imager: note: \"color\" is not declared, so its size is unknown; carried as read, as 3 float "
         "value(s) under its bare name\n"},
        {"whole floats stay floats", "Surface \"s\" \"k\" [1.0 -2. 3e2 0.5]\n",
         "Surface \"s\" \"k\" [1.0 -2.0 300.0 0.5]\n",
         "scene.rib:1: Surface: note: \"k\" is not declared, so its size is unknown; carried as read, as 4 float "
         "value(s) under its bare name\n"},
        {"strings and empty arrays", "Surface \"s\" \"map\" \"a.tx\" \"none\" []\n",
         "Surface \"s\" \"map\" [\"a.tx\"] \"none\" []\n", ""},
        {"a standard shape the file does not use", "Attribute \"visibility\" \"transmission\" \"opaque\"\n",
         "Attribute \"visibility\" \"transmission\" [\"opaque\"]\n",
         "scene.rib:1: Attribute: note: \"transmission\" expects numbers, found a string by its usual declaration; "
         "carried as read, as 1 string value(s) under its bare name\n"},
        {"renderers' declarations size what scenes leave undeclared",
         "Option \"limits\" \"bucketsize\" [16 16] \"gridsize\" 256\nHider \"hidden\" \"jitter\" 1\n"
         "Attribute \"displacementbound\" \"sphere\" 2 \"coordinatesystem\" \"shader\"\n",
         "Option \"limits\" \"bucketsize\" [16 16] \"gridsize\" [256]\nHider \"hidden\" \"jitter\" [1]\n"
         "Attribute \"displacementbound\" \"sphere\" [2] \"coordinatesystem\" [\"shader\"]\n",
         ""},
        {"a name declared for one category is not declared for another", "Option \"other\" \"gridsize\" 2.5\n",
         "Option \"other\" \"gridsize\" [2.5]\n",
         "scene.rib:1: Option: note: \"gridsize\" is not declared, so its size is unknown; carried as read, as 1 "
         "float value(s) under its bare name\n"},
        {"an undeclared parameter on a primitive", "Sphere 1 -1 1 360 \"Pref\" [0 0 0 1 1 1]\n",
         "Sphere 1 -1 1 360 \"Pref\" [0 0 0 1 1 1]\n",
         "scene.rib:1: Sphere: note: \"Pref\" is not declared, so its size is unknown; carried as read, as 6 "
         "integer value(s) under its bare name\n"},
    };
    for (const Case& c : cases) {
        // Messages begin with scene.rib, not with the name built here, so the expected notes don't
        // depend on the temporary folder.
        const test::Rewritten out = test::rewrite(c.rib, test::kAscii, path("params"));
        EXPECT_EQ(out.body(), c.written) << c.what;
        if (!c.notes.empty()) {
            EXPECT_EQ(out.errors, c.notes) << c.what;
        }
        EXPECT_TRUE(test::onlyNotes(out.errors)) << c.what << out.errors;
        EXPECT_EQ(out.problems, 0) << c.what;
    }
}

TEST(PassThrough, AnUndeclaredNameIsNotedOncePerFile) {
    // Three uses of the undeclared name make two notes: one for the first Surface, none for the
    // second, and one for Displacement, which is a different request.
    const test::Rewritten out = test::rewrite(
        "Surface \"s\" \"k\" 1\nSurface \"s\" \"k\" 2\nDisplacement \"d\" \"k\" 3\n", test::kAscii, path("once"));
    // Leaving out a repeated note must not leave out the parameter: all three values are still
    // written.
    EXPECT_EQ(out.body(), "Surface \"s\" \"k\" [1]\nSurface \"s\" \"k\" [2]\nDisplacement \"d\" \"k\" [3]\n");
    // Once for each request it appears on.
    EXPECT_EQ(std::count(out.errors.begin(), out.errors.end(), '\n'), 2) << out.errors;
}

TEST(PassThrough, AScenesOwnDeclarationStillDecides) {
    // Declared by the scene, a wrong count is the scene's mistake, even for a name the
    // renderers also declare.
    const test::Rewritten out = test::rewrite(
        "Declare \"gridsize\" \"integer[2]\"\nOption \"limits\" \"gridsize\" 256\n", test::kAscii, path("declared"));
    // This counts as a problem, and its message lacks the "note:" of carried parameters. Without
    // the Declare line, the same single value 256 is accepted in the table above.
    EXPECT_EQ(out.problems, 1);
    EXPECT_EQ(out.errors, "scene.rib:2: Option: parameter \"gridsize\" carries 1 values where 2 are expected\n");
}

TEST(PassThrough, DeclarationsOfTypesOfNewerRenderersAreCarried) {
    const test::Rewritten out =
        test::rewrite("Declare \"flag\" \"uniform bool\"\nSurface \"s\" \"flag\" [1]\n", test::kAscii, path("declare"));
    EXPECT_EQ(out.body(), "Declare \"flag\" \"uniform bool\"\nSurface \"s\" \"flag\" [1]\n");
    EXPECT_EQ(out.problems, 0);
    // Searched for rather than compared whole, so other messages, such as one about the use of
    // "flag", would not fail the test.
    EXPECT_NE(out.errors.find("scene.rib:1: Declare: note: unknown type \"bool\" in declaration \"uniform bool\"; "
                              "carried as read\n"),
              std::string::npos)
        << out.errors;
}

TEST(PassThrough, UnknownRequestsAreCarriedInEveryEncoding) {
    const std::string rib =
        "WorldBegin\nFrobnicate 1 \"x\" [1.5 2] [\"a\" \"b\"] 2.0 [] [3 4]\n"
        "Frobnicate\nNewerRenderer \"plain\"\nWorldEnd\n";
    // One float makes its whole array float, so [1.5 2] is written as [1.5 2.0], while [3 4] stays
    // integer. Unlike parameter values, single arguments of an unknown request gain no brackets.
    const std::string written =
        "WorldBegin\nFrobnicate 1 \"x\" [1.5 2.0] [\"a\" \"b\"] 2.0 [] [3 4]\n"
        "Frobnicate\nNewerRenderer \"plain\"\nWorldEnd\n";
    const test::Rewritten ascii = test::rewrite(rib, test::kAscii, path("unknown"));
    EXPECT_EQ(ascii.body(), written);
    EXPECT_EQ(ascii.problems, 0);
    EXPECT_EQ(ascii.errors,
              "scene.rib:2: Frobnicate: note: not a request this library knows; carried as read\n"
              "scene.rib:4: NewerRenderer: note: not a request this library knows; carried as read\n");
    for (const test::Encoding& encoding :
         {test::Encoding{"binary", "binary", "none"}, test::Encoding{"binarygzip", "binary", "gzip"}}) {
        const test::Rewritten encoded = test::rewrite(rib, encoding, path("unknown_encoded"));
        // Guards the round trip: had the file been written as plain text, reading it back would
        // succeed without testing the encoding.
        EXPECT_EQ(encoded.file.find("Frobnicate 1"), std::string::npos) << encoding.name << ": not encoded";
        // The encoded bytes become the input of a second read, so the names and argument types
        // must survive both writing and reading.
        const test::Rewritten back = test::rewrite(encoded.file, test::kAscii, path("unknown_back"));
        EXPECT_EQ(back.body(), written) << encoding.name;
        EXPECT_EQ(back.problems, 0) << encoding.name;
    }
}

// A file cut off inside the name of its next request ends in a name no request has.
// Carried, it would pass for a file read in full; a whole name that ends the file, or an
// unknown one followed by a line end, is no cut.
TEST(PassThrough, AnUnknownNameTheInputEndsInIsARequestCutShort) {
    struct Case {
        const char* rib;
        const char* body;
        int problems;
    };
    // Curv is dropped and counted as a problem. ReverseOrientation also ends without a line end
    // but is a known request, so it is kept. Frobnicate is unknown, but the line end after it
    // shows that the name is whole.
    for (const Case& c : {Case{"Identity\nCurv", "Identity\n", 1}, Case{"Identity\nReverseOrientation",
                                                                         "Identity\nReverseOrientation\n", 0},
                          Case{"Identity\nFrobnicate\n", "Identity\nFrobnicate\n", 0}}) {
        const test::Rewritten out = test::rewrite(c.rib, test::kAscii, path("cut_name"));
        EXPECT_EQ(out.body(), c.body) << c.rib;
        EXPECT_EQ(out.problems, c.problems) << c.rib << out.errors;
    }
    EXPECT_EQ(test::rewrite("Identity\nCurv", test::kAscii, path("cut_name")).errors,
              "scene.rib:2: Curv: the input ends inside this name, which no request has: it was cut short\n");
}

TEST(PassThrough, MoreUnknownRequestsThanBinaryRequestNumbersStillReadBack) {
    // Binary RIB numbers requests with one byte; past the last free number the names
    // are written as text between the binary codes, which readers take all the same.
    std::string rib;
    // 300 names are more than the 256 values of a byte. Each request carries its own index as an
    // argument, so a name paired with the wrong request shows in the body.
    for (int i = 0; i < 300; ++i) rib += "Custom" + std::to_string(i) + " " + std::to_string(i) + " 0.5\n";
    // The ASCII rewrite serves as the reference, so the detour through binary has to give the same
    // text as no detour.
    const test::Rewritten direct = test::rewrite(rib, test::kAscii, path("many_direct"));
    const test::Rewritten encoded = test::rewrite(rib, test::Encoding{"binary", "binary", "none"}, path("many"));
    const test::Rewritten back = test::rewrite(encoded.file, test::kAscii, path("many_back"));
    EXPECT_EQ(back.problems, 0) << back.errors;
    EXPECT_EQ(back.body(), direct.body());
    // Two empty bodies would also be equal, so the start is checked by itself: 14 characters of
    // the first request with its line end, then 4 of the next.
    EXPECT_EQ(back.body().substr(0, 18), "Custom0 0 0.5\nCust");
}

}  // namespace
}  // namespace ri
