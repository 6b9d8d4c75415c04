// Calls out of order, unbalanced blocks and parameters of unknown size are reported on
// standard error with the call's name, and the RIB written stays well-formed.
#include <cmath>
#include <cstdint>
#include <limits>

#include "RibTestSupport.h"

namespace ri::test {
namespace {

// Wrong sequences of calls and bad arguments are fed to the library, and both the RIB written and
// the reports on standard error are checked. Most tests run their calls inside write, which
// returns the two together as body and errors; those about the state outside a stream, or about a
// failed RiBegin, capture standard error themselves. The reports are checked for their text and
// often for their number, one line to a report.
class Misuse : public RibFileTest {};

// No stream is open, so each call gives one report and has no other effect, and RiLightSource
// returns a null handle. The calls with a parameter list are reported under the names of their V
// forms.
TEST_F(Misuse, CallsOutsideAStreamAreReportedAndIgnored) {
    ::testing::internal::CaptureStderr();
    RiWorldBegin();
    RiSphere(1, -1, 1, 360, RI_NULL);
    EXPECT_EQ(RiLightSource(RI_POINTLIGHT, RI_NULL), nullptr);
    RiEnd();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors,
              "RiWorldBegin: called outside RiBegin/RiEnd; ignored\n"
              "RiSphereV: called outside RiBegin/RiEnd; ignored\n"
              "RiLightSourceV: called outside RiBegin/RiEnd; ignored\n"
              "RiEnd: no RiBegin to end; ignored\n");
}

TEST_F(Misuse, UnbalancedBlocksAreClosedOrDroppedSoTheRibStaysBalanced) {
    struct Case {
        const char* what;
        std::function<void()> calls;
        const char* rib;
        // The start or a part of each expected report; the list's length is also the exact number
        // of lines expected on standard error.
        std::vector<const char*> reports;
    };
    const Case cases[] = {
        {"end without begin",
         [] {
             // With nothing open, each end is dropped and reported under its own name.
             RiAttributeEnd();
             RiTransformEnd();
             RiMotionEnd();
             RiFrameEnd();
             RiWorldEnd();
         },
         "",
         {"RiAttributeEnd:", "RiTransformEnd:", "RiMotionEnd:", "RiFrameEnd:", "RiWorldEnd:"}},
        {"blocks left open at RiEnd",
         [] {
             // RiEnd closes what is open from the innermost outward and makes one report for all
             // three blocks.
             RiWorldBegin();
             RiAttributeBegin();
             RiTransformBegin();
         },
         "WorldBegin\nAttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\nWorldEnd\n",
         {"RiEnd: 3 block(s) left open, the innermost TransformBegin; closed"}},
        {"outer end closes inner blocks",
         [] {
             // RiWorldEnd does have a block to end, so the two blocks inside it are closed first,
             // with one report for each.
             RiWorldBegin();
             RiAttributeBegin();
             RiTransformBegin();
             RiWorldEnd();
         },
         "WorldBegin\nAttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\nWorldEnd\n",
         {"RiWorldEnd: TransformBegin", "RiWorldEnd: AttributeBegin"}},
        {"crossed ends",
         [] {
             // RiAttributeEnd first closes the transform block inside it. The RiTransformEnd that
             // follows then has nothing left to end and is dropped, so two calls give two reports.
             RiAttributeBegin();
             RiTransformBegin();
             RiAttributeEnd();
             RiTransformEnd();
         },
         "AttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\n",
         {"RiAttributeEnd:", "RiTransformEnd:"}},
        {"nested world and frame",
         [] {
             // The inner begins are dropped, so FrameBegin 2 is missing from the RIB, and the
             // single end of each kind matches the outer block.
             RiFrameBegin(1);
             RiFrameBegin(2);
             RiWorldBegin();
             RiWorldBegin();
             RiWorldEnd();
             RiFrameEnd();
         },
         "FrameBegin 1\nWorldBegin\nWorldEnd\nFrameEnd\n",
         {"RiFrameBegin:", "RiWorldBegin:"}},
        {"nested motion",
         [] {
             // Neither another motion block nor an attribute block may open inside a motion block.
             // Both are dropped, and RiMotionEnd closes the first one.
             RiMotionBegin(1, 0.0);
             RiMotionBegin(1, 1.0);
             RiAttributeBegin();
             RiMotionEnd();
         },
         "MotionBegin [0]\nMotionEnd\n",
         {"RiMotionBeginV:", "RiAttributeBegin:"}},
        {"frames and worlds inside the blocks that only wrap",
         [] {
             // Archive and if blocks do not count as an enclosing scene, so a frame and a world
             // may open inside them. All four are left open and closed in reverse order.
             RiArchiveBegin(tok("shot"), RI_NULL);
             RiIfBegin(tok("$frame > 1"));
             RiFrameBegin(2);
             RiWorldBegin();
         },
         "ArchiveBegin \"shot\"\nIfBegin \"$frame > 1\"\nFrameBegin 2\nWorldBegin\nWorldEnd\nFrameEnd\nIfEnd\n"
         "ArchiveEnd\n",
         {"RiEnd: 4 block(s) left open, the innermost WorldBegin; closed"}},
        {"a world inside a solid, an object inside an object",
         [] {
             // The refused world needs no end of its own. The second RiObjectBegin is refused as
             // well, so the first RiObjectEnd closes the only object and the second finds none.
             RiSolidBegin(RI_UNION);
             RiWorldBegin();
             RiSolidEnd();
             RiObjectBegin();
             RiObjectBegin();
             RiObjectEnd();
             RiObjectEnd();
         },
         "SolidBegin \"union\"\nSolidEnd\nObjectBegin 1\nObjectEnd\n",
         {"RiWorldBegin: a world cannot be opened inside this block", "RiObjectBegin: an object cannot be defined",
          "RiObjectEnd: no ObjectBegin to end"}},
        {"else without if, and after a block opened inside the if",
         [] {
             // RiElse and RiElseIf need the if block to be the innermost one. The third refusal
             // comes while the attribute block is still open; once that is closed, the same call
             // is accepted.
             RiElse();
             RiElseIf(tok("1"));
             RiIfBegin(tok("1"));
             RiAttributeBegin();
             RiElse();
             RiAttributeEnd();
             RiElse();
             RiIfEnd();
         },
         "IfBegin \"1\"\nAttributeBegin\nAttributeEnd\nElse\nIfEnd\n",
         {"RiElse: not directly inside", "RiElseIf: not directly inside", "RiElse: not directly inside"}},
        {"an unknown solid operation", [] { RiSolidBegin(tok("xor")); }, "", {"RiSolidBegin: the operation must be"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = write(c.calls);
        EXPECT_EQ(w.body(), c.rib);
        for (const char* r : c.reports) EXPECT_NE(w.errors.find(r), std::string::npos) << r << "\n" << w.errors;
        // The search above would accept one line for two equal entries, such as the two "RiElse:"
        // reports, and would not notice extra ones, so the lines are counted too.
        EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), static_cast<long>(c.reports.size())) << w.errors;
    }
}

// A token whose size cannot be found is left out together with its value, and the parameters after
// it are still read correctly. "Ci" is not declared, "bogus float x y" is malformed and "vertex
// float" has no name.
TEST_F(Misuse, ParametersOfUnknownSizeAreLeftOut) {
    static RtFloat P[12] = {};
    static RtFloat one = 1;
    const Written w = write([] {
        RiPolygon(4, RI_P, P, tok("Ci"), &one, tok("bogus float x y"), &one, tok("vertex float"), &one,
                  tok("uniform float ok"), &one, RI_NULL);
        // A null value does not end the list, as only a null token does; "Kd" is reported and left
        // out, while the Surface request itself is written.
        RiSurface(RI_PLASTIC, tok("Kd"), nullptr, RI_NULL);
    });
    EXPECT_EQ(w.body(), "Polygon \"P\" [0 0 0 0 0 0 0 0 0 0 0 0] \"uniform float ok\" [1]\nSurface \"plastic\"\n");
    EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), 4) << w.errors;
    EXPECT_NE(w.errors.find("RiPolygonV: parameter \"Ci\""), std::string::npos) << w.errors;
    EXPECT_NE(w.errors.find("RiSurfaceV: parameter \"Kd\" has no value"), std::string::npos) << w.errors;
}

// Lights and objects are numbered separately, so both handles made here are written as 1. The two
// bad lights and the two bad uses of an object give four reports, in the order of the calls.
TEST_F(Misuse, HandlesNotMadeByTheStreamAreRefused) {
    const Written w = write([] {
        const RtLightHandle light = RiLightSource(RI_POINTLIGHT, RI_NULL);
        RiIlluminate(light, RI_TRUE);
        RiIlluminate(nullptr, RI_TRUE);
        // A handle that is not null but was never given out: the stream has made only one light.
        RiIlluminate(reinterpret_cast<RtLightHandle>(std::uintptr_t{2}), RI_TRUE);
        const RtObjectHandle object = RiObjectBegin();
        RiObjectInstance(object);  // inside its own definition
        RiObjectEnd();
        RiObjectInstance(object);
        RiObjectInstance(nullptr);
    });
    EXPECT_EQ(w.body(), "LightSource \"pointlight\" 1\nIlluminate 1 1\nObjectBegin 1\nObjectEnd\nObjectInstance 1\n");
    EXPECT_EQ(w.errors,
              "RiIlluminate: not a light of this stream; ignored\n"
              "RiIlluminate: not a light of this stream; ignored\n"
              "RiObjectInstance: not an object defined in this stream; ignored\n"
              "RiObjectInstance: not an object defined in this stream; ignored\n");
}

TEST_F(Misuse, PointsCannotMoveBetweenSpacesAStreamDoesNotKeep) {
    RtPoint points[1] = {{1, 2, 3}};
    // Both pointers start out as the opposite of what is expected, so a call that did not happen
    // would fail the checks.
    RtPoint* same = nullptr;
    RtPoint* moved = points;
    const Written w = write([&] {
        // Between a space and itself nothing has to be computed, so the caller's array comes back
        // without a transformation being known. Two different spaces give null and a report.
        same = RiTransformPoints(tok("world"), tok("world"), 1, points);
        moved = RiTransformPoints(tok("object"), tok("camera"), 1, points);
    });
    EXPECT_EQ(same, points);
    EXPECT_EQ(moved, nullptr);
    EXPECT_NE(w.errors.find("RiTransformPoints: a RIB stream keeps no transformations"), std::string::npos) << w.errors;
}

TEST_F(Misuse, TexturesWithAFilterThatCannotBeWrittenAreRefused) {
    const Written w = write([] {
        // A filter is written by its name, and a function of the program's own has none, so the
        // whole request is dropped.
        RiMakeTexture(
            tok("a.tif"), tok("a.tx"), RI_PERIODIC, RI_PERIODIC,
            [](RtFloat, RtFloat, RtFloat, RtFloat) -> RtFloat { return 1; }, 2, 2, RI_NULL);
        RiMakeShadow(tok("a.z"), nullptr, RI_NULL);
    });
    EXPECT_EQ(w.body(), "");
    EXPECT_EQ(w.errors,
              "RiMakeTextureV: not one of the standard filters, so it cannot be written; ignored\n"
              "RiMakeShadowV: a file name or wrap mode is missing; ignored\n");
}

// Only the failed RiBegin is reported. The calls after it, RiEnd included, stay silent, unlike
// calls made with no RiBegin at all.
TEST_F(Misuse, AFileThatCannotBeOpenedIsReportedOnceAndNothingIsWritten) {
    ::testing::internal::CaptureStderr();
    RiBegin(tok("/nonexistent-dir/out.rib"));
    RiWorldBegin();
    RiSphere(1, -1, 1, 360, RI_NULL);
    RiWorldEnd();
    RiEnd();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("RiBegin: cannot open \"/nonexistent-dir/out.rib\"", 0), 0u) << errors;
}

TEST_F(Misuse, ASecondBeginIsRefusedAndTheFirstStreamGoesOn) {
    const std::string other = ::testing::TempDir() + "second-begin.rib";
    const Written w = write([&] {
        // The refusal must leave the first stream current, so the RiSides below goes to its file,
        // and nothing may be written under the second name.
        RiBegin(tok(other.c_str()));
        RiSides(2);
    });
    EXPECT_EQ(w.body(), "Sides 2\n");
    EXPECT_NE(w.errors.find("RiBegin: a stream"), std::string::npos);
    EXPECT_EQ(readFile(other), "");
}

TEST_F(Misuse, TheOnlyContextIsTheOpenStream) {
    EXPECT_EQ(RiGetContext(), nullptr);
    RtContextHandle open = nullptr;
    const Written w = write([&] {
        open = RiGetContext();
        RiContext(open);
        // The address of a local variable stands for a foreign handle: not null, but not the open
        // stream's either. The call is reported and the stream stays current, so RiSides is still
        // written.
        RiContext(reinterpret_cast<RtContextHandle>(&open));
        RiSides(1);
    });
    EXPECT_NE(open, nullptr);
    EXPECT_EQ(w.body(), "Sides 1\n");
    EXPECT_EQ(w.errors, "RiContext: not the handle of the open stream, the only one this library keeps; ignored\n");
}

TEST_F(Misuse, RibOptionsWithUnknownValuesOrTooLateAreReported) {
    static StringValue text("text"), gzip("gzip");
    const Written w = write([] {
        // "text" is not a known format, so it is reported and the format stays as it was.
        RiOption(tok("rib"), tok("format"), text.value(), RI_NULL);
        RiSides(1);
        // The value is valid, but a request has already been written, which is too late to change
        // how the file is compressed.
        RiOption(tok("rib"), tok("compression"), gzip.value(), RI_NULL);
    });
    EXPECT_EQ(w.body(), "Sides 1\n");  // still plain text
    EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), 2) << w.errors;
}

// Infinities become the largest finite float with their sign, and a NaN becomes 0, so the array
// keeps its length of three. One report gives the number of values replaced.
TEST_F(Misuse, NonFiniteFloatsInTextAreReported) {
    static RtFloat values[3] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::nanf("")};
    const Written w = write([] {
        RiMotionBeginV(3, values);
        RiMotionEnd();
    });
    EXPECT_EQ(w.body(), "MotionBegin [3.4028235e+38 -3.4028235e+38 0]\nMotionEnd\n");
    EXPECT_NE(w.errors.find("RiMotionBeginV: 3 "), std::string::npos) << w.errors;
}

TEST_F(Misuse, PathTracingRequestsWithoutTheirArgumentsAreReportedAndLeftOut) {
    // threeInts serves twice: as the voxel counts of a volume without a bound, and as the argument
    // counts of the mesh tag. The -1 in negative is its second voxel count.
    static RtInt square[] = {4}, corners[] = {0, 1, 2, 3}, negative[] = {2, -1, 2}, threeInts[] = {3, 0, 0};
    static RtFloat box[] = {-1, 1, -1, 1, -1, 1};
    static RtToken tags[] = {tok("crease")}, noName[] = {nullptr};
    const Written w = write([] {
        RiBxdfV(tok("PxrDiffuse"), nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(RiLightV(tok("PxrRectLight"), nullptr, 0, nullptr, nullptr), nullptr);
        RiProcedural2V(nullptr, tok("SimpleBound"), 0, nullptr, nullptr);
        RiMakeBrickMapV(1, noName, tok("out.bkm"), 0, nullptr, nullptr);
        RiVolumeV(tok("box"), box, negative, 0, nullptr, nullptr);
        RiVolumeV(tok("box"), nullptr, threeInts, 0, nullptr, nullptr);
        // The tag says it takes three integers, and none are given.
        RiHierarchicalSubdivisionMeshV(tok("catmull-clark"), 1, square, corners, 1, tags, threeInts, nullptr, nullptr,
                                       nullptr, 0, nullptr, nullptr);
        // Refused for its missing name, this call opens no block, so the RiEditEnd after it has
        // nothing to end and is reported too.
        RiEditAttributeBegin(nullptr);
        RiEditEnd();
    });
    EXPECT_EQ(w.body(), "");
    for (const char* report :
         {"RiBxdfV: a name is missing; ignored", "RiLightV: a name is missing; ignored",
          "RiProcedural2V: a name is missing; ignored",
          "RiMakeBrickMapV: a point cloud or brick map name is missing; ignored",
          "RiVolumeV: negative voxel count; ignored", "RiVolumeV: no type or bound given; ignored",
          "RiHierarchicalSubdivisionMeshV: tags, their argument counts and argument arrays do not fit together",
          "RiEditAttributeBegin: no name given; ignored", "RiEditEnd: no EditBegin to end; ignored"})
        EXPECT_NE(w.errors.find(report), std::string::npos) << report << "\n" << w.errors;
}

}  // namespace
}  // namespace ri::test
