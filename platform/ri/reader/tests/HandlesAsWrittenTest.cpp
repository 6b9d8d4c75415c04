// Light and object handles as the RIB spelled them: a name stays that name and a number
// that number through a read and a write, so that Illuminate and ObjectInstance (and an
// archive rendered later that refers to them) still find them. Numbers the library
// makes for its own C callers stay 1, 2, ... and never name a light of a file.
#include <gtest/gtest.h>

#include <string>

#include "RibReader.h"
#include "RibRewrite.h"
#include "tests/RibTestSupport.h"

namespace ri {
namespace {

class HandlesAsWritten : public test::RibFileTest {
  protected:
    int read(const std::string& rib) { return readRibMemory(rib.data(), rib.size(), "scene.rib", ReadOptions{}); }
};

TEST_F(HandlesAsWritten, NamesAndNumbersOfAFrameAreKeptAndIlluminateFindsBoth) {
    const std::string frame =
        "WorldBegin\n"
        "LightSource \"spotlight\" \"spotLightShape1\" \"float intensity\" [2]\n"
        "AreaLightSource \"arealight\" 12\n"
        "Light \"PxrDomeLight\" \"domeShape\"\n"
        "Illuminate \"spotLightShape1\" 0\n"
        "Illuminate 12 0\n"
        "Illuminate \"domeShape\" 1\n"
        "ObjectBegin \"rock\"\nObjectEnd\n"
        "ObjectBegin 4\nObjectEnd\n"
        "ObjectInstance \"rock\"\nObjectInstance 4\n"
        "WorldEnd\n";
    int problems = -1;
    const test::Written written = write([&] { problems = read(frame); });
    EXPECT_EQ(problems, 0) << written.errors;
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(), frame);
}

TEST_F(HandlesAsWritten, CallersNumbersStayTheirsAndPassAboveTheNumbersOfAFile) {
    RtLightHandle callers = nullptr, named = nullptr;
    RtObjectHandle object = nullptr;
    const test::Written written = write([&] {
        read("LightSource \"pointlight\" 5\nObjectBegin \"rock\"\nObjectEnd\n");
        callers = RiLightSource(RI_POINTLIGHT, RI_NULL);
        named = RiLight(test::tok("PxrRectLight"), test::tok("fill"), RI_NULL);
        RiIlluminate(callers, RI_FALSE);
        RiIlluminate(named, RI_FALSE);
        object = RiObjectBegin();
        RiObjectEnd();
        RiObjectInstance(object);
        read("Illuminate 5 0\nIlluminate \"fill\" 1\nObjectInstance \"rock\"\n");
    });
    EXPECT_EQ(written.body(),
              "LightSource \"pointlight\" 5\nObjectBegin \"rock\"\nObjectEnd\n"
              "LightSource \"pointlight\" 6\nLight \"PxrRectLight\" \"fill\"\nIlluminate 6 0\nIlluminate \"fill\" 0\n"
              "ObjectBegin 1\nObjectEnd\nObjectInstance 1\n"
              "Illuminate 5 0\nIlluminate \"fill\" 1\nObjectInstance \"rock\"\n");
    // The second read is another file: what it refers to from the first goes on as read.
    EXPECT_TRUE(test::onlyNotes(written.errors)) << written.errors;
}

TEST_F(HandlesAsWritten, CallersGetAFreeNumberWhenAFileTookTheLargest) {
    const test::Written written = write([&] {
        read("LightSource \"pointlight\" 2147483647\nLightSource \"pointlight\" 1\n");
        RiIlluminate(RiLightSource(RI_POINTLIGHT, RI_NULL), RI_TRUE);
    });
    EXPECT_EQ(written.body(),
              "LightSource \"pointlight\" 2147483647\nLightSource \"pointlight\" 1\n"
              "LightSource \"pointlight\" 2\nIlluminate 2 1\n");
}

TEST_F(HandlesAsWritten, OfAnotherFileAreWrittenAsReadWithANote) {
    // An archive switches off a light of the frame that reads it: only that frame's
    // renderer can find it.
    int problems = -1;
    const test::Written written = write([&] { problems = read("Illuminate \"keyLightShape\" 0\nObjectInstance 3\n"); });
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(written.body(), "Illuminate \"keyLightShape\" 0\nObjectInstance 3\n");
    EXPECT_TRUE(test::onlyNotes(written.errors)) << written.errors;
    EXPECT_NE(written.errors.find("no light \"keyLightShape\" was made before"), std::string::npos) << written.errors;
}

TEST_F(HandlesAsWritten, ThatTheStreamNeverMadeAreRefusedToCallers) {
    const test::Written written = write([] {
        RiIlluminate(nullptr, RI_TRUE);
        RiIlluminate(reinterpret_cast<RtLightHandle>(const_cast<char*>("fill")), RI_TRUE);
        RiObjectInstance(nullptr);
    });
    EXPECT_EQ(written.body(), "");
    EXPECT_NE(written.errors.find("RiIlluminate: not a light of this stream; ignored"), std::string::npos);
    EXPECT_NE(written.errors.find("RiObjectInstance: not an object defined in this stream; ignored"),
              std::string::npos);
}

}  // namespace
}  // namespace ri
