// Calls out of order, unbalanced blocks and parameters of unknown size are reported on
// standard error with the call's name, and the RIB written stays well-formed.
#include <cmath>
#include <limits>

#include "RibTestSupport.h"

namespace ri::test {
namespace {

class Misuse : public RibFileTest {};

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
        std::vector<const char*> reports;
    };
    const Case cases[] = {
        {"end without begin",
         [] {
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
             RiWorldBegin();
             RiAttributeBegin();
             RiTransformBegin();
         },
         "WorldBegin\nAttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\nWorldEnd\n",
         {"RiEnd: 3 block(s) left open, the innermost TransformBegin; closed"}},
        {"outer end closes inner blocks",
         [] {
             RiWorldBegin();
             RiAttributeBegin();
             RiTransformBegin();
             RiWorldEnd();
         },
         "WorldBegin\nAttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\nWorldEnd\n",
         {"RiWorldEnd: TransformBegin", "RiWorldEnd: AttributeBegin"}},
        {"crossed ends",
         [] {
             RiAttributeBegin();
             RiTransformBegin();
             RiAttributeEnd();
             RiTransformEnd();
         },
         "AttributeBegin\nTransformBegin\nTransformEnd\nAttributeEnd\n",
         {"RiAttributeEnd:", "RiTransformEnd:"}},
        {"nested world and frame",
         [] {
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
             RiMotionBegin(1, 0.0);
             RiMotionBegin(1, 1.0);
             RiAttributeBegin();
             RiMotionEnd();
         },
         "MotionBegin [0]\nMotionEnd\n",
         {"RiMotionBeginV:", "RiAttributeBegin:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = write(c.calls);
        EXPECT_EQ(w.body(), c.rib);
        for (const char* r : c.reports) EXPECT_NE(w.errors.find(r), std::string::npos) << r << "\n" << w.errors;
        EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), static_cast<long>(c.reports.size())) << w.errors;
    }
}

TEST_F(Misuse, ParametersOfUnknownSizeAreLeftOut) {
    static RtFloat P[12] = {};
    static RtFloat one = 1;
    const Written w = write([] {
        RiPolygon(4, RI_P, P, tok("Ci"), &one, tok("bogus float x y"), &one, tok("vertex float"), &one,
                  tok("uniform float ok"), &one, RI_NULL);
        RiSurface(RI_PLASTIC, tok("Kd"), nullptr, RI_NULL);
    });
    EXPECT_EQ(w.body(), "Polygon \"P\" [0 0 0 0 0 0 0 0 0 0 0 0] \"uniform float ok\" [1]\nSurface \"plastic\"\n");
    EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), 4) << w.errors;
    EXPECT_NE(w.errors.find("RiPolygonV: parameter \"Ci\""), std::string::npos) << w.errors;
    EXPECT_NE(w.errors.find("RiSurfaceV: parameter \"Kd\" has no value"), std::string::npos) << w.errors;
}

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
        RiBegin(tok(other.c_str()));
        RiSides(2);
    });
    EXPECT_EQ(w.body(), "Sides 2\n");
    EXPECT_NE(w.errors.find("RiBegin: a stream"), std::string::npos);
    EXPECT_EQ(readFile(other), "");
}

TEST_F(Misuse, RibOptionsWithUnknownValuesOrTooLateAreReported) {
    static StringValue text("text"), gzip("gzip");
    const Written w = write([] {
        RiOption(tok("rib"), tok("format"), text.value(), RI_NULL);
        RiSides(1);
        RiOption(tok("rib"), tok("compression"), gzip.value(), RI_NULL);
    });
    EXPECT_EQ(w.body(), "Sides 1\n");  // still plain text
    EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), 2) << w.errors;
}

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

}  // namespace
}  // namespace ri::test
