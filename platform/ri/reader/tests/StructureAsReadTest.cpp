// Block structure as production tools write it: resource, conditional and edit blocks
// hold any request and any block, a world or frame included, and conditions nest. A
// rewrite keeps every request it reads: structure the interface's rules refuse is
// reported and still written, while C callers keep those rules.
#include <gtest/gtest.h>

#include <string>

#include "RibRewrite.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

// Sends RIB through test::rewrite and expects the body to come back as the same text. The
// parameterized test rewrites twice, into the encoding under test and from there to ASCII, so one
// string is both input and expected result. StructureAsReadErrors does a single ASCII rewrite of
// badly nested input and looks for the report as well. StructureOfCallers makes similar mistakes
// through the C calls, where the offending call is left out of the output.
class StructureAsRead : public ::testing::TestWithParam<test::Encoding> {
  protected:
    // The encoding's name and the stem keep the files of different instances apart, which matters
    // because rewrite removes its file before and after use.
    std::string path(const char* stem) const {
        return ::testing::TempDir() + "structure_as_read_" + GetParam().name + "_" + stem + ".rib";
    }
};

TEST_P(StructureAsRead, ProductionBlocksHoldWorldsFramesAndNestedConditions) {
    // These texts have to be spelled just as the writer spells them, one request to a line,
    // without indentation and with arrays in brackets, because the final comparison is exact.
    const std::string frames[] = {
        "ResourceBegin\nWorldBegin\nSphere 1 -1 1 360\nWorldEnd\nResourceEnd\n",
        "FrameBegin 1\nIntegrator \"PxrPathTracer\" \"pt\"\nResourceBegin\nWorldBegin\nAttributeBegin\nResourceBegin\n"
        "Bxdf \"PxrDiffuse\" \"d\"\nResourceEnd\nAttributeEnd\nWorldEnd\nResourceEnd\nFrameEnd\n",
        "IfBegin \"defined(shot)\"\nFrameBegin 1\nWorldBegin\nWorldEnd\nFrameEnd\nElse\nWorldBegin\nWorldEnd\nIfEnd\n",
        "IfBegin \"$Option:user:pass == 'beauty'\"\nIfBegin \"$Option:user:lod > 2 && !defined(proxy)\"\n"
        "Option \"user\" \"string lod\" [\"high\"]\nElseIf \"concat('a','b') == 'ab'\"\nIfEnd\nElse\n"
        "IfBegin \"(1 + 2) * 3 >= 9\"\nWorldBegin\nWorldEnd\nIfEnd\nIfEnd\n",
        "AttributeBegin\nResource \"grass\" \"attributes\" \"string operation\" [\"save\"] \"string subset\" "
        "[\"shading,geometry\"]\nResource \"grass\" \"attributes\" \"string operation\" [\"restore\"]\n"
        "AttributeEnd\n",
        "EditBegin \"instance\"\nEditAttributeBegin \"obj1\"\nColor [1 0 0]\nEditAttributeEnd\nEditEnd\n"
        "EditWorldBegin \"frame.rib\"\nEditWorldEnd\n",
    };
    for (const std::string& frame : frames) {
        const test::Rewritten encoded = test::rewrite(frame, GetParam(), path("encoded"));
        EXPECT_EQ(encoded.problems, 0) << frame;
        EXPECT_EQ(encoded.errors, "") << frame;
        // The file handed over is already inflated by rewrite, so the gzip case reads plain ASCII
        // here.
        const test::Rewritten back = test::rewrite(encoded.file, test::kAscii, path("back"));
        EXPECT_EQ(back.errors, "") << frame;
        EXPECT_EQ(back.body(), frame);
    }
}

// The last argument names each instance after its encoding; GoogleTest requires such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Encodings, StructureAsRead,
                         ::testing::Values(test::Encoding{"ascii", "ascii", "none"},
                                           test::Encoding{"binary", "binary", "none"},
                                           test::Encoding{"gzip", "ascii", "gzip"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StructureAsReadErrors, AreReportedAndEveryRequestIsStillWritten) {
    struct Case {
        std::string rib;
        std::string reported;
    };
    // Each case names one expected report, though its input may cause more: in the last one
    // ResourceEnd and EditEnd have no opening block either.
    const Case cases[] = {
        {"WorldEnd\nSphere 1 -1 1 360\n", "WorldEnd: no WorldBegin to end; written as read"},
        {"AttributeBegin\nWorldBegin\nWorldEnd\nAttributeEnd\n",
         "WorldBegin: a world cannot be opened inside this block; written as read"},
        {"WorldBegin\nWorldBegin\nWorldEnd\nWorldEnd\n", "WorldBegin: a world is already open; written as read"},
        {"FrameBegin 1\nFrameBegin 2\nFrameEnd\nFrameEnd\n",
         "FrameBegin: a frame cannot be opened inside another block; written as read"},
        {"Else\nElseIf \"defined(x)\"\n", "Else: not directly inside an IfBegin block; written as read"},
        {"AttributeBegin\nTransformBegin\nAttributeEnd\nTranslate 1 2 3\nTransformEnd\n",
         "AttributeEnd: TransformBegin block left open inside; written as read"},
        {"MotionBegin [0 1]\nAttributeBegin\nAttributeEnd\nMotionEnd\n",
         "AttributeBegin: a motion block holds only the requests that move; written as read"},
        {"IfEnd\nResourceEnd\nEditEnd\n", "IfEnd: no IfBegin to end; written as read"},
    };
    for (const Case& c : cases) {
        const test::Rewritten written =
            test::rewrite(c.rib, test::kAscii, ::testing::TempDir() + "structure_errors.rib");
        // The whole input must come back, including the requests reported. The report is searched
        // for as a fragment, since file and line stand before it and other reports may surround
        // it.
        EXPECT_EQ(written.body(), c.rib);
        EXPECT_NE(written.errors.find(c.reported), std::string::npos) << c.rib << written.errors;
    }
}

// Needs just write from its base. No reader stands in between, so messages name the Ri function
// and end in "ignored" instead of "written as read".
class StructureOfCallers : public test::RibFileTest {};

TEST_F(StructureOfCallers, KeepTheInterfaceRulesAndMayWrapAWorldInAResource) {
    const test::Written written = write([] {
        RiResourceBegin();
        RiWorldBegin();
        RiAttributeBegin();
        // A refused call must leave the block stack as it was. Had this WorldBegin been recorded,
        // the AttributeEnd below would meet an open world instead of its AttributeBegin, and the
        // last WorldEnd would have something to end.
        RiWorldBegin();
        RiElse();
        RiAttributeEnd();
        RiWorldEnd();
        RiResourceEnd();
        RiWorldEnd();
    });
    // Nine calls, six lines: the second WorldBegin, the Else and the final WorldEnd are missing,
    // and the blocks that remain are balanced.
    EXPECT_EQ(written.body(), "ResourceBegin\nWorldBegin\nAttributeBegin\nAttributeEnd\nWorldEnd\nResourceEnd\n");
    EXPECT_NE(written.errors.find("RiWorldBegin: a world is already open; ignored"), std::string::npos)
        << written.errors;
    EXPECT_NE(written.errors.find("RiElse: not directly inside an IfBegin block; ignored"), std::string::npos);
    EXPECT_NE(written.errors.find("RiWorldEnd: no WorldBegin to end; ignored"), std::string::npos);
}

}  // namespace
}  // namespace ri
