// The cache-node generator against a recording host and a recording cache plug-in.
#include <cmath>
#include <limits>

#include "CallText.h"
#include "ExporterFixture.h"
#include "mirrel/MirrelRibGen.h"

namespace ribgen_test {
namespace {

using Messages = std::vector<std::pair<int, std::string>>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The generator, host and exporter serve a whole test, so arguments applied earlier still count in
// later generations, and the exporter's log keeps growing until the test clears it.
class MirrelRibGenTest : public ExporterFixture {
  protected:
    MirrelRibGen generator{kRecordingExporter};

    // The value handed over is the address of the char pointer, one level above the text. That
    // address is this helper's own parameter, so the generator has to read it before
    // ApplyArguments returns.
    void applyString(const char* name, const char* text) {
        RtToken names[] = {tok(name)};
        RtPointer values[] = {&text};
        EXPECT_EQ(generator.ApplyArguments(nullptr, 1, names, values), 0);
    }
    void applyFloat(const char* name, float value) {
        RtToken names[] = {tok(name)};
        RtPointer values[] = {&value};
        EXPECT_EQ(generator.ApplyArguments(nullptr, 1, names, values), 0);
    }
    // Returns the first entry for the key, so a test that generates more than once clears the log
    // in between; otherwise it would read the older value. A key set to empty text stays distinct
    // from "<unset>", which means that it was never logged.
    std::string setting(const char* key) const {
        for (const auto& [k, value] : exporter->settings) {
            if (k == key) return value;
        }
        return "<unset>";
    }
};

// The settings arrive in the generator's own order, whatever the order of the arguments, and names
// count with or without the leading "string ". In the file name the colon of the drive stays,
// while the later colon and the bar each become '#'.
TEST_F(MirrelRibGenTest, ContextKeysAreSetInOrderFromTheArguments) {
    const char* file = "D:\\out\\a:b|x.rib";
    const char* project = "/projects/show";
    const char* job = "shot 12";
    float half = 0.5f;
    RtToken names[] = {tok("string FileName"), tok("ProjectPath"), tok("string JobName"), tok("Ascii")};
    RtPointer values[] = {&file, &project, &job, &half};
    EXPECT_EQ(generator.ApplyArguments(nullptr, 4, names, values), 0);
    host.settings.pass = kPassShadow;
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(exporter->contextNames, std::vector<std::string>{""});
    EXPECT_EQ(exporter->settings, (Settings{{"PROJECTDIR", "/projects/show"},
                                            {"JOBNAME", "shot 12"},
                                            {"OUTPUTFILENAME", "D:\\out\\a#b#x.rib"},
                                            {"OUTPUTFORMAT", "ascii"},
                                            {"PASSNAME", "shadow"}}));
    EXPECT_EQ(exporter->cacheExports.at(0).text, "");
}

TEST_F(MirrelRibGenTest, FlagsTakeEitherFormAndAnyValueButZero) {
    applyString("FileName", "cache.rib");
    // 0.5 would turn into 0 if the flag were cast to an integer, and NaN compares unequal to zero,
    // so both have to come out as ascii.
    const std::pair<float, const char*> asciiValues[] = {
        {0.5f, "ascii"}, {0.0f, "binary"}, {-1.0f, "ascii"}, {std::numeric_limits<float>::quiet_NaN(), "ascii"}};
    for (const auto& [value, format] : asciiValues) {
        applyFloat("float Ascii", value);
        exporter->settings.clear();
        ASSERT_EQ(generator.GenerateRib(&host), 1);
        EXPECT_EQ(setting("OUTPUTFORMAT"), format) << value;
    }
    // Names are compared exactly.
    applyFloat("Ascii", 0.0f);
    // The call before this one stored 0. If this name or the next one matched, its 1 would switch
    // the format back to ascii and the check below would fail.
    applyFloat("ascii", 1.0f);
    applyFloat("Float Ascii", 1.0f);
    exporter->settings.clear();
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(setting("OUTPUTFORMAT"), "binary");
}

// Covers an unknown name, a null name, a null value and an empty list with null arrays. The answer
// is the same for each, so a caller can't learn from it whether an argument was taken.
TEST_F(MirrelRibGenTest, ApplyArgumentsAnswersZeroWhateverItIsGiven) {
    const char* text = "x";
    RtToken names[] = {tok("Unknown"), nullptr, tok("FileName")};
    RtPointer values[] = {&text, &text, nullptr};
    EXPECT_EQ(generator.ApplyArguments(nullptr, 3, names, values), 0);
    EXPECT_EQ(generator.ApplyArguments(nullptr, 0, nullptr, nullptr), 0);
}

// Passes without a word, and the out-of-range -1, still set PASSNAME, but to empty text. A
// generator that skipped the key would yield "<unset>" from setting() and fail here.
TEST_F(MirrelRibGenTest, PassWordsFollowTheTable) {
    applyString("FileName", "cache.rib");
    const std::pair<int, const char*> passes[] = {
        {kPassInvalid, "invalid"},
        {kPassTraverseOnly, "TraverseOnly"},
        {kPassFinal, "final"},
        {kPassShadow, "shadow"},
        {kPassReflection, "reflection"},
        {kPassEnvironment, "environment"},
        {kPassDepth, ""},
        {kPassReference, ""},
        {kPassArchive, "archive"},
        {kPassPhoton, ""},
        {-1, ""},
    };
    for (const auto& [pass, word] : passes) {
        host.settings.pass = pass;
        exporter->settings.clear();
        ASSERT_EQ(generator.GenerateRib(&host), 1);
        EXPECT_EQ(setting("PASSNAME"), word) << pass;
    }
}

TEST_F(MirrelRibGenTest, ShutterAndFrameReachTheExporterInTheirPrecisions) {
    applyString("FileName", "cache.rib");
    // With Dump on, the generator reports its progress as the level 0 messages compared at the
    // end. The failure cases below leave it off and expect error reports alone.
    applyFloat("Dump", 1.0f);
    host.settings.frame = 15;
    host.settings.fps = 25.0f;
    host.settings.shutterOpen = 0.01f;
    host.settings.shutterClose = 0.02f;
    // With subframeMotion at 0 the host's close time of 0.02 doesn't reach the exporter: the close
    // becomes 0.01 + 1/25 = 0.05, which the dumped message shows too.
    host.settings.subframeMotion = 0;
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    const CacheExportCall& call = exporter->cacheExports.at(0);
    // The close time is the open time plus a frame, added in double precision.
    const float close = float(double(0.01f) + 1.0 / 25.0);
    // Makes sure that the chosen numbers tell a double sum from a single precision one. If both
    // rounded to the same float, the next check would pass for either.
    ASSERT_NE(close, 0.01f + 1.0f / 25.0f);
    EXPECT_EQ(call.shutterClose, double(close));
    EXPECT_EQ(call.shutterOpen, double(0.01f));
    EXPECT_TRUE(call.motionBlur);
    EXPECT_EQ(call.fps, 25.0);
    // The frame goes through frame / fps * fps in single precision.
    EXPECT_EQ(call.frame, double(float(15.0f / 25.0f) * 25.0f));
    // In single precision 15/25 is about 0.60000002, and 25 times that rounds to about 15.000001.
    EXPECT_NE(call.frame, 15.0);
    EXPECT_EQ(host.messages,
              (Messages{{0,
                         "\nshutterOpen=0.01000 shutterClose=0.05000 shutterAngle=180.00000 fps=25.00000, "
                         "subframeMotion=0, blurCamera=0, shutterTiming=0, shutterConfig=0"},
                        {0, "\nStart RibExport MirrelRibGen"},
                        {0, "\npassname=final"}}));
}

// The host asks for blur, but its two shutter times are equal, so blur goes off. Only then does
// the close move to 0.5 + 1/24, about 0.54167. In the reverse order the times would already differ
// and blur would stay on.
TEST_F(MirrelRibGenTest, EqualShutterTimesTurnBlurOffBeforeTheFrameExtendsThem) {
    applyString("FileName", "cache.rib");
    host.settings.motionBlur = 1;
    host.settings.shutterOpen = 0.5f;
    host.settings.shutterClose = 0.5f;
    host.settings.subframeMotion = 0;
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    const CacheExportCall& call = exporter->cacheExports.at(0);
    EXPECT_FALSE(call.motionBlur);
    EXPECT_EQ(call.shutterClose, double(float(0.5 + 1.0 / 24.0)));
}

// The first recorded call is the generator's own matrix lookup. The other four are the fixed
// sequence that ExportToPrman sends, with its variadic Attribute reaching the host as AttributeV.
TEST_F(MirrelRibGenTest, TheExporterWritesIntoTheHostThroughTheAdapter) {
    applyString("FileName", "cache.rib");
    host.settings.objectName = "cacheShape1";
    host.settings.matrix[13] = -2.0f;
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(exporter->cacheExports.at(0).objectName, "cacheShape1");
    EXPECT_EQ(exporter->cacheExports.at(0).matrix[13], -2.0f);
    ASSERT_EQ(host.calls.size(), 5u);
    EXPECT_EQ(host.calls[0], "GetMatrix(1)");
    EXPECT_EQ(host.calls[1], "AttributeBegin()");
    // rfind with position 0 can match only at the start, so this compares the prefix and leaves
    // the rest of the entry unchecked.
    EXPECT_EQ(host.calls[2].rfind("AttributeV(\"identifier\" 1 [\"string name\"]", 0), 0u) << host.calls[2];
    // The host formats what it gets, and "% c" reads as a conversion, so the text survives only if
    // it doesn't arrive as a bare format string.
    EXPECT_EQ(host.calls[3], call("ArchiveRecord", "comment", "100% cached"));
    EXPECT_EQ(host.calls[4], "AttributeEnd()");
}

TEST_F(MirrelRibGenTest, ASecondGenerationPassesTheExportersFinalName) {
    applyString("FileName", "cache.rib");
    exporter->finalName = "cache.0012.rib";
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    // With finalName empty the exporter sets no name in the second run, and the log is emptied as
    // well, so the name found below must have been set by the generator.
    exporter->finalName.clear();
    exporter->settings.clear();
    ASSERT_EQ(generator.GenerateRib(&host), 1);
    EXPECT_EQ(setting("OUTPUTFILENAME"), "cache.0012.rib");
}

// The visibility attribute goes out before the plug-in is loaded, so it is in the log although
// loading fails. Either argument, with or without its type, asks for it.
TEST_F(MirrelRibGenTest, VisibilityToRaysIsAskedForEvenWhenTheExportThenFails) {
    for (const char* argument : {"RayTrace", "float DoExportToThisFile"}) {
        SCOPED_TRACE(argument);
        MirrelRibGen failing("noSuchCachePlugin.mll");
        const char* file = "cache.rib";
        float on = 1.0f;
        RtToken names[] = {tok("FileName"), tok(argument)};
        RtPointer values[] = {&file, &on};
        failing.ApplyArguments(nullptr, 2, names, values);
        RecordingContext context;
        EXPECT_EQ(failing.GenerateRib(&context), -1);
        EXPECT_EQ(context.calls, (std::vector<std::string>{"GetMatrix(1)",
                                                           "Attribute(\"visibility\" \"int camera\"=1 "
                                                           "\"int trace\"=1 \"int photon\"=1)"}));
        EXPECT_EQ(context.messages, (Messages{{0, ">>> hairShape1: Cant Load noSuchCachePlugin.mll"}}));
    }
}

// One row of the failure table: the conditions to set up and the exact messages expected, with
// their levels, in order.
struct FailureCase {
    const char* what;
    const char* plugin;
    const char* objectName;
    const char* fileName;
    RtBoolean decl;
    // What the recording exporter answers; it matters only in rows whose plug-in loads and is
    // reached.
    bool exportResult;
    Messages reports;
};

// Each row spoils one condition and leaves the others good, so its report can come from that
// condition alone. A missing node name fails without a message, refused requests report at level
// 2, and plug-in or export trouble at level 0.
TEST_F(MirrelRibGenTest, FailuresReportAtTheirLevelsAndAnswerMinusOne) {
    const FailureCase cases[] = {
        {"no node name", kRecordingExporter, "", "cache.rib", 0, true, {}},
        {"declarations only",
         kRecordingExporter,
         "node",
         "cache.rib",
         1,
         true,
         {{2, ">>> MirrelRibGen: GetRenderingPass decl!=0."}}},
        {"no file name",
         kRecordingExporter,
         "node",
         "",
         0,
         true,
         {{2, ">>> MirrelRibGen: must specify a filename to output to file."}}},
        {"plug-in not loadable",
         "noSuchCachePlugin.mll",
         "node",
         "cache.rib",
         0,
         true,
         {{0, ">>> node: Cant Load noSuchCachePlugin.mll"}}},
        {"entry points missing",
         kPluginWithoutExports,
         "node",
         "cache.rib",
         0,
         true,
         {{0, ">>> node: Cant Find getExportContextForRibGen or ExportToPrman"}}},
        {"export fails", kRecordingExporter, "node", "cache.rib", 0, false, {{0, ">>> ExportMlNode FAILED!!!"}}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        MirrelRibGen failing(c.plugin);
        const char* file = c.fileName;
        RtToken names[] = {tok("FileName")};
        RtPointer values[] = {&file};
        failing.ApplyArguments(nullptr, 1, names, values);
        RecordingContext context;
        context.settings.objectName = c.objectName;
        context.settings.decl = c.decl;
        // Set for every row, since the exporter's state outlives the generator and context made in
        // the loop.
        exporter->result = c.exportResult;
        EXPECT_EQ(failing.GenerateRib(&context), -1);
        EXPECT_EQ(context.messages, c.reports);
    }
}

// Query has to cope with a null argument here.
TEST_F(MirrelRibGenTest, AnswersTheHostsQueriesAsTheBaseClassDoes) {
    EXPECT_EQ(generator.Query(nullptr), 0);
    EXPECT_EQ(generator.InterfaceVersion(), 1030);
}

}  // namespace
}  // namespace ribgen_test
