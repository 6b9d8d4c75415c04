// IfBegin, ElseIf and Else as a renderer takes them while a read expands: a request in
// a branch that is not taken sets nothing and expands nothing, and is still written
// back as read inside its condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RibReader.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

const std::string kRight = "Sphere 1 -1 1 360\n";
const std::string kWrong = "Sphere 2 -2 2 360\n";
const std::string kBound = " [-1 1 -1 1 -1 1]\n";

class ConditionsAsRenderersTakeThem : public test::RibFileTest {
  protected:
    void SetUp() override {
        // Named in RIB strings, where '\\' escapes: with '/', which Windows takes as well.
        folder = std::filesystem::path(path() + "_files").generic_string();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/right"));
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/wrong"));
        std::ofstream(folder + "/right/part.rib") << kRight;
        std::ofstream(folder + "/wrong/part.rib") << kWrong;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    test::Written replay(const std::string& rib) {
        const std::string main = folder + "/main.rib";
        std::ofstream(main, std::ios::binary) << rib;
        ReadOptions options;
        options.expandProcedurals = true;
        return write([&] { problems = readRibFile(main.c_str(), options); });
    }
    std::string user(const char* name, const std::string& value) {
        return "Option \"user\" \"string " + std::string(name) + "\" [\"" + value + "\"]\n";
    }

    std::string folder;
    std::uint64_t problems = 0;
};

// Whatever decides where an archive is found, set in a branch that is not taken,
// leaves the archive outside any condition where it was.
TEST_F(ConditionsAsRenderersTakeThem, WhatAnUntakenBranchSetsDecidesNothing) {
    const std::string on = "Option \"ribparse\" \"string varsubst\" [\"$\"]\n";
    const std::string right = user("DIR", folder + "/right"), wrong = user("DIR", folder + "/wrong");
    const std::string byVariable = "ReadArchive \"${DIR}/part.rib\"\n";
    const std::string searchRight = "Option \"searchpath\" \"string archive\" [\"" + folder + "/right\"]\n";
    const std::string searchWrong = "Option \"searchpath\" \"string archive\" [\"" + folder + "/wrong:&\"]\n";
    struct Case {
        const char* what;
        std::string before, conditional, after;
    } cases[] = {
        {"a user option", on + right, "IfBegin \"0\"\n" + wrong + "IfEnd\n", byVariable},
        {"a search path", searchRight, "IfBegin \"1 == 2\"\n" + searchWrong + "IfEnd\n", "ReadArchive \"part.rib\"\n"},
        {"substitution turned off", on + right,
         "IfBegin \"!1\"\nOption \"ribparse\" \"string varsubst\" [\"\"]\nIfEnd\n", byVariable},
        {"the first branch that holds, and only it", on,
         "IfBegin \"1\"\n" + right + "ElseIf \"1\"\n" + wrong + "Else\n" + wrong + "IfEnd\n", byVariable},
        {"an ElseIf that holds", on,
         "IfBegin \"0\"\n" + wrong + "ElseIf \"2 > 1\"\n" + right + "Else\n" + wrong + "IfEnd\n", byVariable},
        {"Else when nothing held", on,
         "IfBegin \"0\"\n" + wrong + "ElseIf \"0\"\n" + wrong + "Else\n" + right + "IfEnd\n", byVariable},
        {"a block inside an untaken branch, whatever its condition", on,
         "IfBegin \"0\"\nIfBegin \"1\"\n" + wrong + "IfEnd\nElse\n" + right + "IfEnd\n", byVariable},
        {"conditions on what was set before", on + right,
         "IfBegin \"$Option:user:DIR =~ '*/right' && defined(DIR)\"\nElse\n" + wrong + "IfEnd\n", byVariable},
    };
    for (const Case& c : cases) {
        const std::string rib = c.before + c.conditional + c.after;
        const test::Written written = replay(rib);
        EXPECT_EQ(written.errors, "") << c.what;
        EXPECT_EQ(problems, 0u) << c.what;
        // Every request but the archive's as read, the conditions and their branches too.
        EXPECT_EQ(written.body(), c.before + c.conditional + kRight) << c.what;
    }
}

// A condition that cannot be evaluated is said once and taken as false.
TEST_F(ConditionsAsRenderersTakeThem, AConditionThatCannotBeEvaluatedIsNotedAndFalse) {
    const std::string rib = "IfBegin \"$Option:user:shot == 'sq010'\"\nReadArchive \"" + folder +
                            "/wrong/part.rib\"\nElse\nReadArchive \"" + folder + "/right/part.rib\"\nIfEnd\n";
    const test::Written written = replay(rib);
    EXPECT_EQ(written.body(), "IfBegin \"$Option:user:shot == 'sq010'\"\nReadArchive \"" + folder +
                                  "/wrong/part.rib\"\nElse\n" + kRight + "IfEnd\n");
    EXPECT_NE(written.errors.find("main.rib:1: IfBegin: note: \"$Option:user:shot == 'sq010'\" cannot be evaluated "
                                  "($Option:user:shot is not defined); taken as false"),
              std::string::npos)
        << written.errors;
    EXPECT_EQ(problems, 0u);
}

// Nothing in an untaken branch is read or run: archives, procedurals, helper programs,
// inline definitions. All of it is written back as read.
TEST_F(ConditionsAsRenderersTakeThem, NothingInAnUntakenBranchIsExpanded) {
    const std::string part = folder + "/right/part.rib";
    const std::string untaken =
        "IfBegin \"0\"\n"
        "ReadArchive \"" + part + "\"\n"
        "Procedural \"DelayedReadArchive\" [\"" + part + "\"]" + kBound +
        "Procedural \"RunProgram\" [\"" ANSWER_PROGRAM " ascii\" \"3\"]" + kBound +
        "Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"string filename\" [\"" + part +
        "\"] \"float[6] __bound\" [-1 1 -1 1 -1 1]\n"
        "ArchiveBegin \"Inline\"\n" + kWrong + "ArchiveEnd\n"
        "IfEnd\n";
    const test::Written written = replay(untaken);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(), untaken);
    // The definition in the untaken branch defines nothing.
    const test::Written later = replay(untaken + "ReadArchive \"Inline\"\n");
    EXPECT_EQ(later.body(), untaken + "ReadArchive \"Inline\"\n");
    EXPECT_NE(later.errors.find("ReadArchive: cannot open \"Inline\""), std::string::npos) << later.errors;
}

// $Attribute: looks up the attributes in force, which end with their attribute block
// and with a procedural's expansion.
TEST_F(ConditionsAsRenderersTakeThem, AttributeConditionsFollowAttributeBlocks) {
    const std::string setter = folder + "/setter.rib";
    std::ofstream(setter) << "Attribute \"user\" \"int lod\" [9]\n";
    const std::string readRight = "ReadArchive \"" + folder + "/right/part.rib\"\n";
    const std::string readWrong = "ReadArchive \"" + folder + "/wrong/part.rib\"\n";
    const std::string ifIdentified = "IfBegin \"$Attribute:identifier:name == 'hairShape1' && $Attribute:user:lod == 2\"\n";
    const std::string lodIsNine = "IfBegin \"$Attribute:user:lod == 9\"\n";
    const std::string delayed = "Procedural \"DelayedReadArchive\" [\"" + setter + "\"]" + kBound;
    const std::string rib =
        "Attribute \"user\" \"int lod\" [1]\n"
        "AttributeBegin\n"
        "Attribute \"identifier\" \"string name\" [\"hairShape1\"]\n"
        "Attribute \"user\" \"int lod\" [2]\n" + ifIdentified + readRight + "IfEnd\n"
        "AttributeEnd\n"
        "IfBegin \"defined(Attribute:identifier:name) || $Attribute:user:lod != 1\"\n" + readWrong + "IfEnd\n"
        "IfBegin \"0\"\nAttribute \"user\" \"int lod\" [9]\nIfEnd\n" + lodIsNine + readWrong + "IfEnd\n" +
        delayed + lodIsNine + readWrong + "IfEnd\n";
    const test::Written written = replay(rib);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(),
              "Attribute \"user\" \"int lod\" [1]\n"
              "AttributeBegin\n"
              "Attribute \"identifier\" \"string name\" [\"hairShape1\"]\n"
              "Attribute \"user\" \"int lod\" [2]\n" + ifIdentified + kRight + "IfEnd\n"
              "AttributeEnd\n"
              "IfBegin \"defined(Attribute:identifier:name) || $Attribute:user:lod != 1\"\n" + readWrong + "IfEnd\n"
              "IfBegin \"0\"\nAttribute \"user\" \"int lod\" [9]\nIfEnd\n" + lodIsNine + readWrong + "IfEnd\n" +
              "AttributeBegin\nAttribute \"user\" \"int lod\" [9]\nAttributeEnd\n" + lodIsNine + readWrong + "IfEnd\n");
}

// An archive's blocks are its own: its Else does not flip the branch of the file that
// reads it, and a block it leaves open ends with it.
TEST_F(ConditionsAsRenderersTakeThem, AnArchiveDecidesOnlyItsOwnBlocks) {
    const std::string flipper = folder + "/flipper.rib";
    std::ofstream(flipper) << "Else\nIfBegin \"0\"\n";
    const std::string rib = "IfBegin \"1\"\nReadArchive \"" + flipper + "\"\nReadArchive \"" + folder +
                            "/right/part.rib\"\nIfEnd\n";
    const test::Written written = replay(rib);
    EXPECT_NE(written.body().find(kRight), std::string::npos) << written.body();
}

// What sizes later requests (the cubic basis, the colour's samples) counts inside its
// own branch and stops counting where the branch ends: a curve after an untaken Basis
// still has the values its basis in force asks for.
TEST_F(ConditionsAsRenderersTakeThem, SizesSetInAnUntakenBranchEndWithIt) {
    const std::string points = " \"P\" [0 0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0]";
    // Seven vertices: two segments and three varying values for bezier (step 3), four
    // segments and five for b-spline (step 1).
    const std::string bezierCurve = "Curves \"cubic\" [7] \"nonperiodic\"" + points + " \"width\" [1 1 1]\n";
    const std::string bsplineCurve = "Curves \"cubic\" [7] \"nonperiodic\"" + points + " \"width\" [1 1 1 1 1]\n";
    const std::string bspline = "Basis \"b-spline\" 1 \"b-spline\" 1\n";
    const std::string twoSamples = "ColorSamples [1 0 0 0 1 0] [1 0 0 1 0 0]\n";
    const std::string rib = "IfBegin \"0\"\n" + bspline + bsplineCurve + twoSamples +
                            "Color [0.5 0.5]\nElse\n" + bezierCurve + "Color [1 1 1]\nIfEnd\n" + bezierCurve +
                            "Color [0.25 0.5 0.75]\n";
    const test::Written written = replay(rib);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(problems, 0u);
    EXPECT_EQ(written.body(), rib);
}

}  // namespace
}  // namespace ri
