// The hair generator against a recording host and a recording hair plug-in.
#include <cmath>
#include <limits>

#include "ExporterFixture.h"
#include "corvane/HairRibGen.h"
#include "corvane/ProceduralData.h"

namespace ribgen_test {
namespace {

using Messages = std::vector<std::pair<int, std::string>>;

// The generator opens the same recording plug-in that the base fixture holds open, so its calls
// land in the record `exporter` points to. One generator serves a whole test and carries its file
// name from one GenerateRib to the next.
class HairRibGenTest : public ExporterFixture {
  protected:
    HairRibGen generator{kRecordingExporter};

    // The value handed over is the address of this function's own parameter, so it is valid only
    // during the call; the generator must have copied the text by the time it returns.
    int applyFileName(const char* name) {
        RtToken names[] = {tok("FileName")};
        RtPointer values[] = {&name};
        return generator.ApplyArguments(nullptr, 1, names, values);
    }
};

TEST_F(HairRibGenTest, ArgumentsTakeBothFileNameFormsCleanedAndCountTheRest) {
    const char* first = "C:/hair/a<b>.hair";
    const char* second = "D:/x|y:z?.hair";
    float ascii = 1.0f;
    RtToken names[] = {tok("FileName"), tok("float Ascii"), tok("string FileName"), tok("filename"), tok("Dump")};
    RtPointer values[] = {&first, &ascii, &second, &first, &ascii};
    // Three of the five are left over: "float Ascii", "Dump" and the lower-case "filename", since
    // names are matched by case.
    EXPECT_EQ(generator.ApplyArguments(nullptr, 5, names, values), 3);
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    // The later name replaced the earlier one; the drive colon stayed.
    EXPECT_EQ(exporter->hairExports.at(0).fileName, "D:/x#y#z#.hair");

    // The only argument is taken, so nothing is counted. The new name replaces the old one, and
    // both angle brackets turn into '#'.
    ASSERT_EQ(applyFileName("C:/hair/a<b>.hair"), 0);
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(exporter->hairExports.at(1).fileName, "C:/hair/a#b#.hair");
}

// Follows one export from end to end: host settings into the HairExport call, then the file name
// and bounds into the procedural the host receives.
TEST_F(HairRibGenTest, SuccessHandsTheHostADynamicLoadProceduralOfTheHairFile) {
    host.settings.objectName = "hairSystemShape3";
    host.settings.frame = 7;
    host.settings.matrix[12] = 4.5f;
    applyFileName("/tmp/hair/node.hair");
    ASSERT_EQ(generator.GenerateRib(&host), 1);

    ASSERT_EQ(exporter->hairExports.size(), 1u);
    const HairExportCall& call = exporter->hairExports[0];
    EXPECT_EQ(call.objectName, "hairSystemShape3");
    EXPECT_EQ(call.passName, "final");
    EXPECT_EQ(call.frame, 7.0);
    // The value must reappear at the same index; a transposed matrix would carry it at index 3.
    EXPECT_EQ(call.matrix[12], 4.5f);

    ASSERT_EQ(host.procedurals.size(), 1u);
    const RecordedProcedural& procedural = host.procedurals[0];
    auto* data = static_cast<corvane::ProceduralData*>(procedural.data);
    EXPECT_STREQ(data->library, "corvaneDSO.dll");
    EXPECT_STREQ(data->parameters, "/tmp/hair/node.hair");
    // The subdivide function is the host's own, fetched through GetProcSubdivFunction, while the
    // free function is the one that matches the record's allocations.
    EXPECT_EQ(procedural.subdivide, recordedProcedural(kHostDynamicLoad));
    EXPECT_EQ(procedural.free, &corvane::freeProceduralData);
    // The six bounds are those the exporter reported, passed on unchanged.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(procedural.bound[i], exporter->bound[i]);
    // The last entry is compared with itself, so this fixes the first two calls and the total of
    // three, not the text of the third.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GetMatrix(1)", "GetProcSubdivFunction(2)", host.calls.back()}));
    EXPECT_EQ(host.messages.back(),
              (std::pair<int, std::string>{0,
                                           "\nHair Ribgen for hairSystemShape3 successful: pass=final frame=7 "
                                           "shutterOpen = -0.000100, shutterClose = 0.500000"}));
}

// The fields from hostBlur to subframeMotion are set on the host; those from motionBlur on are
// what HairExport must receive.
struct ShutterCase {
    const char* what;
    RtBoolean hostBlur;
    RtFloat open, close, fps;
    RtBoolean subframeMotion;
    int motionBlur;
    float shutterOpen, shutterClose, openFrame, closeFrame;
};

// In the first case the open time 0.03 is lowered to 0.0299, and the close time becomes 0.0299 +
// 1/24, about 0.07157, in place of the host's 0.05. The frames come from the time before lowering:
// 0.03 * 24 = 0.72, then 1.72. The equal-times case shows that blur is decided on the host's
// times, as 0.4999 and 0.5 would differ.
TEST_F(HairRibGenTest, ShutterTimesAndFramesFollowTheirPrecisions) {
    const ShutterCase cases[] = {
        // Times lowered and extended in double precision, frames in single.
        {"subframe off", 1, 0.03f, 0.05f, 24.0f, 0, 1, float(0.03f - 0.0001),
         float(double(float(0.03f - 0.0001)) + 1.0 / 24.0), 0.03f * 24.0f, 0.03f * 24.0f + 1.0f},
        {"subframe on keeps the close time", 1, 0.25f, 0.75f, 30.0f, 1, 1, float(0.25f - 0.0001), 0.75f, 0.25f * 30.0f,
         0.75f * 30.0f},
        {"equal times switch blur off", 1, 0.5f, 0.5f, 24.0f, 1, 0, float(0.5f - 0.0001), 0.5f, 12.0f, 12.0f},
        {"host blur off", 0, 0.0f, 0.5f, 24.0f, 1, 0, float(-0.0001), 0.5f, 0.0f, 12.0f},
    };
    // The subframe case tells double from single precision apart.
    ASSERT_NE(cases[0].shutterClose, float(0.03f - 0.0001) + 1.0f / 24.0f);
    // One name is enough for all cases, because the final pass adds no suffix to it.
    applyFileName("hair.hair");
    for (const ShutterCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.settings.motionBlur = c.hostBlur;
        host.settings.shutterOpen = c.open;
        host.settings.shutterClose = c.close;
        host.settings.fps = c.fps;
        host.settings.subframeMotion = c.subframeMotion;
        // Emptied so that at(0) below is this case's call and not an earlier one.
        exporter->hairExports.clear();
        ASSERT_EQ(generator.GenerateRib(&host), 1);
        const HairExportCall& call = exporter->hairExports.at(0);
        EXPECT_EQ(call.motionBlur, c.motionBlur);
        // Widening a float to double is exact, so equality holds only if the generator rounded to
        // single precision before the call.
        EXPECT_EQ(call.shutterOpen, double(c.shutterOpen));
        EXPECT_EQ(call.shutterClose, double(c.shutterClose));
        EXPECT_EQ(call.openFrame, double(c.openFrame));
        EXPECT_EQ(call.closeFrame, double(c.closeFrame));
    }
}

// With decl set, the generator returns 0 after its two motion reports, without a recorded host
// call or an export. Blur is already off because the times are equal, while the open time still
// reads 0.5: the 0.0001 has not been taken off in the report.
TEST_F(HairRibGenTest, MotionReportsComeFirstAndAloneWhenOnlyDeclarationsAreWanted) {
    host.settings.decl = 1;
    host.settings.shutterOpen = 0.5f;
    host.settings.shutterClose = 0.5f;
    host.settings.blurCamera = 1;
    host.settings.shutterConfig = 3;
    applyFileName("hair.hair");
    EXPECT_EQ(generator.GenerateRib(&host), 0);
    EXPECT_EQ(host.messages,
              (Messages{{0, "\nhair ribgen: useMotionBlur=0 shutterOpen=0.500000 shutterClose = 0.500000"},
                        {0,
                         "\nhair ribgen: shutterAngle=180.000000 fps=24.000000 subframeMotion = 1, blurCamera = 1 "
                         "shutterTiming=0 shutterConfig=3"}}));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(exporter->hairExports.empty());
}

// The rows build on each other and cannot be reordered: every pass but the final one adds "." and
// its word to the name left by the row before. Code 12 and kPassInvalid have an empty word here
// and add a bare dot, so "hair.shadow.shadow" gains two dots before ".traverseonly" follows.
TEST_F(HairRibGenTest, PassSuffixesGrowUntilTheNextFileName) {
    applyFileName("hair");
    const std::pair<int, const char*> passes[] = {
        {kPassShadow, "hair.shadow"},           {kPassShadow, "hair.shadow.shadow"},
        {kPassFinal, "hair.shadow.shadow"},     {12, "hair.shadow.shadow."},
        {kPassInvalid, "hair.shadow.shadow.."}, {kPassTraverseOnly, "hair.shadow.shadow...traverseonly"},
    };
    for (const auto& [pass, fileName] : passes) {
        host.settings.pass = pass;
        ASSERT_EQ(generator.GenerateRib(&host), 1);
        EXPECT_EQ(exporter->hairExports.back().fileName, fileName);
    }
    // Index 3 is the row with code 12.
    EXPECT_EQ(exporter->hairExports[3].passName, "");
    // A new name drops all the suffixes gathered so far.
    applyFileName("fresh");
    host.settings.pass = kPassPhoton;
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(exporter->hairExports.back().fileName, "fresh.photon");
    EXPECT_EQ(exporter->hairExports.back().passName, "photon");
}

struct FailureCase {
    const char* what;
    const char* plugin;
    const char* fileName;
    bool exportResult;
    int result;
    Messages reports;  // after the two motion reports
};

// Each case needs its own generator, since the plug-in name is fixed at construction, and its own
// context, so that the reports start empty.
TEST_F(HairRibGenTest, FailuresReportAtTheirLevelsAndWriteNothing) {
    const FailureCase cases[] = {
        {"no file name",
         kRecordingExporter,
         "",
         true,
         -1,
         {{2, "HairRibGen: must specify a filename to output to file."}}},
        {"plug-in not loadable", "noSuchHairPlugin.mll", "hair", true, -1, {{0, "\nCant Load RoroRuvo.mll"}}},
        {"no HairExport", kPluginWithoutExports, "hair", true, -1, {{0, "\nCant Find HairExport"}}},
        {"HairExport fails", kRecordingExporter, "hair", false, -1, {{0, "\nError then execute HairExport"}}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        HairRibGen failing(c.plugin);
        RecordingContext context;
        const char* name = c.fileName;
        RtToken names[] = {tok("FileName")};
        RtPointer values[] = {&name};
        failing.ApplyArguments(nullptr, 1, names, values);
        // The record is shared by all cases, so the result is set each time instead of being
        // inherited from the previous one.
        exporter->result = c.exportResult;
        EXPECT_EQ(failing.GenerateRib(&context), c.result);
        // An ASSERT, because begin() + 2 on the next line is valid only if both motion reports are
        // there.
        ASSERT_EQ(context.messages.size(), 2 + c.reports.size());
        EXPECT_EQ(Messages(context.messages.begin() + 2, context.messages.end()), c.reports);
        EXPECT_TRUE(context.procedurals.empty());
        // rfind with position 0 tests for a prefix: a failed run may have asked for the matrix,
        // but for nothing else that the host records.
        for (const std::string& call : context.calls) EXPECT_EQ(call.rfind("GetMatrix", 0), 0u) << call;
    }
}

// A missing node name gives 0, not a failure, and comes before the motion reports. The cache-node
// generator returns -1 in the same situation.
TEST_F(HairRibGenTest, NoNodeNameMeansNothingToDo) {
    host.settings.objectName = "";
    applyFileName("hair");
    EXPECT_EQ(generator.GenerateRib(&host), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(HairRibGenTest, FileNamesThatDoNotFitTheParameterBufferAreRefused) {
    // 4095 characters plus the NUL fill the 4096-byte buffer exactly.
    const std::string longest(corvane::kParameterBufferSize - 1, 'h');
    applyFileName(longest.c_str());
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    auto* data = static_cast<corvane::ProceduralData*>(host.procedurals.at(0).data);
    EXPECT_EQ(std::string(data->parameters), longest);

    // A pass suffix can push a name that fitted over the edge.
    RecordingContext refusing;
    refusing.settings.pass = kPassShadow;
    // The first run was a final pass, so the stored name still has 4095 characters; ".shadow" adds
    // 7 and gives the 4102 in the message.
    EXPECT_EQ(generator.GenerateRib(&refusing), -1);
    EXPECT_EQ(refusing.messages.back(),
              (std::pair<int, std::string>{2,
                                           "HairRibGen: file name of 4102 characters does not fit the "
                                           "4096-byte parameter string."}));
    EXPECT_TRUE(refusing.procedurals.empty());
    // Still only the first run's export: the name is refused before HairExport is called.
    EXPECT_EQ(exporter->hairExports.size(), 1u);
}

TEST_F(HairRibGenTest, AnswersTheHostsQueriesAsTheBaseClassDoes) {
    // Query gets a null host, so its answer must not depend on one.
    EXPECT_EQ(generator.Query(nullptr), 0);
    EXPECT_EQ(generator.InterfaceVersion(), 1030);
}

}  // namespace
}  // namespace ribgen_test
