// Bad input: each problem is one line naming the file, the line and the request, the
// request is skipped, and reading goes on with the next one.
#include <gtest/gtest.h>

#include <string>

#include "RibReader.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

class ReaderProblems : public test::RibFileTest {
  protected:
    // Reads `rib` into a fresh stream; the problem count lands in `problems`.
    test::Written replay(const std::string& rib) {
        return write([&] { problems = readRibMemory(rib.data(), rib.size(), "scene.rib", ReadOptions{}); });
    }
    int problems = -1;
};

struct Case {
    const char* what;
    std::string input;
    std::string body;    // what was written after the header
    std::string errors;  // what was reported
};

TEST_F(ReaderProblems, BadRequestsAreReportedAndSkipped) {
    const Case cases[] = {
        {"missing argument", "Sphere 1 2\nReverseOrientation\n", "ReverseOrientation\n",
         "scene.rib:1: Sphere: expects a number as argument 3, found nothing\n"},
        {"wrong value count", "Polygon \"P\" [0 0 0 1 0 0 1 1 0] \"Cs\" [1 0 0]\nIdentity\n", "Identity\n",
         "scene.rib:1: Polygon: parameter \"Cs\" carries 3 values where 9 are expected\n"},
        {"positions that are no whole vertex", "Points \"P\" [0 0 0 1]\nIdentity\n", "Identity\n",
         "scene.rib:1: Points: parameter \"P\" carries 4 values, which is no whole number of vertices\n"},
        {"unreadable inline declaration", "Surface \"s\" \"bogus type k\" 1\nIdentity\n", "Surface \"s\"\nIdentity\n",
         "scene.rib:1: Surface: unknown type \"bogus\" in declaration \"bogus type k\"; parameter left out\n"},
        {"bad token inside a request", "Translate 1 @ 2\nScale 1 2 3\n", "Scale 1 2 3\n",
         "scene.rib:1: Translate: unexpected character '@'\n"},
        {"too many arguments", "Identity 4\nReverseOrientation\n", "ReverseOrientation\n",
         "scene.rib:1: Identity: takes 0 arguments, found 1\n"},
        {"a string where a number goes", "Scale 1 \"2\" 3\n", "",
         "scene.rib:1: Scale: expects a number as argument 2, found a string\n"},
        {"integers wanted", "PointsPolygons [3.5] [0 1 2] \"P\" [0 0 0 1 0 0 1 1 0]\n", "",
         "scene.rib:1: PointsPolygons: expects integers as argument 1, found numbers that are not all integers\n"},
        {"counts that do not add up", "PointsPolygons [3 3] [0 1 2] \"P\" [0 0 0 1 0 0 1 1 0]\n", "",
         "scene.rib:1: PointsPolygons: the vertex counts add up to 6, but 3 values follow\n"},
        {"array left open", "Color [1 0 0\nSphere 1 -1 1 360\n", "Sphere 1 -1 1 360\n",
         "scene.rib:2: Color: array not closed\n"},
        {"values before any request", "1 2 3 Identity\n", "Identity\n", "scene.rib:1: a value outside any request\n"},
        {"unknown procedural", "Procedural \"Teleport\" [\"x\"] [0 1 0 1 0 1]\n", "",
         "scene.rib:1: Procedural: unknown procedural \"Teleport\"\n"},
        {"string count of a procedural", "Procedural \"DynamicLoad\" [\"lib\"] [0 1 0 1 0 1]\n", "",
         "scene.rib:1: Procedural: DynamicLoad takes 2 string(s), found 1\n"},
    };
    for (const Case& c : cases) {
        const test::Written written = replay(c.input);
        EXPECT_EQ(written.body(), c.body) << c.what;
        EXPECT_EQ(written.errors, c.errors) << c.what;
        EXPECT_EQ(problems, 1) << c.what;
    }
}

TEST_F(ReaderProblems, DeclarationsAndSizingStateOfTheStreamDecideCounts) {
    // Declare, Basis and ColorSamples read from the file change how later requests
    // of the same file are sized, as they do for the writer.
    const test::Written written = replay(
        "Declare \"k\" \"varying float[2]\"\n"
        "Basis \"catmull-rom\" 1 \"catmull-rom\" 1\n"
        "Curves \"cubic\" [5] \"nonperiodic\" \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0] \"k\" [1 2 3 4 5 6]\n"
        "ColorSamples [1 1 1] [0.3 0.3 0.3]\n"
        "Color [0.5]\n");
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(problems, 0);
    EXPECT_NE(written.body().find("\"k\" [1 2 3 4 5 6]"), std::string::npos) << written.body();
    EXPECT_NE(written.body().find("Color [0.5]"), std::string::npos) << written.body();
}

TEST_F(ReaderProblems, HostileBinaryCountsAreErrorsNotAllocations) {
    // A float array announcing 2^27 elements, a string announcing 128 MB, in a stream
    // that holds a few bytes: errors, with nothing reserved for what was announced.
    std::string rib = "Color ";
    rib += std::string("\310\10\0\0\0", 5) + "\n";
    EXPECT_EQ(replay(rib).errors, "scene.rib:1: Color: input ends inside a float array\n");
    rib = "Surface " + std::string("\243\10\0\0\0abc", 8);
    EXPECT_EQ(replay(rib).errors, "scene.rib:1: Surface: input ends inside a string\n");
    // Announcing more than a request may hold stops the file there.
    rib = "Sphere 1 -1 1 360\nColor " + std::string("\313\377\377\377\377", 5) + "\nIdentity\n";
    const test::Written written = replay(rib);
    EXPECT_EQ(written.errors, "scene.rib:2: Color: an array of 4294967295 numbers exceeds 268435456\n");
    EXPECT_EQ(written.body(), "Sphere 1 -1 1 360\n");
    EXPECT_EQ(problems, 1);
}

TEST_F(ReaderProblems, CorruptGzipIsReported) {
    // The gzip magic, then bytes that are no deflate stream.
    const std::string rib = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "garbage!";
    const test::Written written = replay(rib);
    EXPECT_NE(written.errors.find("scene.rib:1: input ends early: corrupt gzip data"), std::string::npos)
        << written.errors;
    EXPECT_EQ(problems, 1);
}

TEST_F(ReaderProblems, MissingFileIsOneProblem) {
    int result = 0;
    const test::Written written = write([&] { result = readRibFile("/nonexistent/scene.rib", ReadOptions{}); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written.errors, "read: cannot open \"/nonexistent/scene.rib\": No such file or directory\n");
}

}  // namespace
}  // namespace ri
