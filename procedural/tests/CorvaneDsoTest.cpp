// corvaneDSO as a renderer drives it, each scenario in a fresh process (the probe) on a
// fresh copy of the library beside counting bridges, so that the process-wide bridge
// choice starts over every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../../tools/ribgenhost/tests/ToolRun.h"
#include "HairFileWriter.h"
#include "FileText.h"
#include "os/Platform.h"

namespace {

namespace fs = std::filesystem;

using ribgenhost_test::ToolRun;
using test_support::readFile;

// A folder no other run shares, whichever build's tests run at the same time.
fs::path freshFolder() {
    std::random_device random;
    for (;;) {
        const fs::path folder = fs::path(::testing::TempDir()) / ("corvanedso_" + std::to_string(random()));
        if (fs::create_directory(folder)) return folder;
    }
}

// The fixed lines of a run's messages, without the line of reason that follows each
// "Loading ... failed".
std::string fixedLinesOf(const std::string& errors) {
    std::string fixed;
    bool reasonNext = false;
    for (std::size_t at = 0; at < errors.size();) {
        const std::size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        if (!reasonNext) fixed += line;
        reasonNext = !reasonNext && line.rfind("ZazuRIZ: Loading ", 0) == 0 &&
                     line.size() > 8 && line.compare(line.size() - 8, 8, " failed\n") == 0;
        at = end == std::string::npos ? errors.size() : end + 1;
    }
    return fixed;
}

class CorvaneDso : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = freshFolder();
        fs::copy_file(CORVANE_DSO, folder / fs::path(CORVANE_DSO).filename());
        fs::copy_file(CORVANE_MATH, folder / fs::path(CORVANE_MATH).filename());
        hairFile = (folder / "groom.hair").string();
        hair::HairData groom;
        groom.strandCount = 2;
        groom.pointCount = 6;
        groom.arrays = hair::kPointsArray;
        groom.defaultSegments = 2;
        groom.points = {0, 0, 0, 0, 1, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 1, 2, 1};
        std::string error;
        ASSERT_TRUE(hair::writeHairFile(hairFile.c_str(), groom, error)) << error;
    }
    void TearDown() override { fs::remove_all(folder); }

    void installBridges() {
        fs::copy_file(COUNTING_DSO, folder / fs::path(COUNTING_DSO).filename());
        fs::copy_file(COUNTING_RMS, folder / fs::path(COUNTING_RMS).filename());
    }

    // The probe runs in the folder `runIn` (the procedural's own by default), never in
    // one holding other bridges: Windows looks for a DLL in the working folder too.
    ToolRun probe(const std::vector<std::string>& commands, const fs::path& runIn = fs::path()) {
        std::vector<std::string> arguments{folder.string()};
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return ribgenhost_test::runTool(PROBE, arguments, folder.string(), ribgenhost_test::kNoInput,
                                        (runIn.empty() ? folder : runIn).string());
    }

    fs::path folder;
    std::string hairFile;
};

TEST_F(CorvaneDso, MarkerOnlyCountsExactlyAtTheStart) {
    installBridges();
    const ToolRun run = probe({"convert:#RFM#", "convert:#rfm#" + hairFile, "convert:" + hairFile + "#RFM#", "counts"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(fixedLinesOf(run.err), "ZazuRIZ: Loading  failed\nZazuRIZ: Loading #rfm#" + hairFile +
                                         " failed\nZazuRIZ: Loading " + hairFile + "#RFM# failed\n");
    // The first call carried the marker, so it chose the bridge for the process.
    EXPECT_EQ(run.out,
              "convert 0: null\nconvert 1: null\nconvert 2: null\nIPrmanDSO: not loaded\nIPrmanRMS: calls none, "
              "curves 0\n");
}

TEST_F(CorvaneDso, TheFirstBridgeFoundServesEveryLaterProcedural) {
    installBridges();
    const ToolRun one = probe({"convert:" + hairFile, "subdivide:0", "free:0", "counts"});
    const std::string oneGroom = one.out.substr(one.out.find("curves ") + 7);
    const ToolRun run = probe({"convert:" + hairFile, "convert:#RFM#" + hairFile, "subdivide:0", "subdivide:1",
                               "free:0", "free:1", "counts"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_GT(std::stoi(oneGroom), 0);
    EXPECT_EQ(run.out, "convert 0: object\nconvert 1: object\nIPrmanDSO: calls some, curves " +
                           std::to_string(2 * std::stoi(oneGroom)) + "\nIPrmanRMS: not loaded\n");
}

TEST_F(CorvaneDso, WhileNoBridgeIsFoundEachCallTriesAgain) {
    const ToolRun reference = [&] {
        installBridges();
        ToolRun r = probe({"convert:#RFM#" + hairFile, "subdivide:0", "free:0", "counts"});
        fs::remove(folder / fs::path(COUNTING_DSO).filename());
        fs::remove(folder / fs::path(COUNTING_RMS).filename());
        return r;
    }();
    const ToolRun run = probe({"convert:" + hairFile, "convert:" + hairFile, "subdivide:0", "install:" COUNTING_RMS,
                               "convert:#RFM#" + hairFile, "subdivide:0", "free:0", "free:1", "free:2", "counts"});
    EXPECT_EQ(run.status, 0);
    // Each failed load: the fixed line and the system's reason.
    const std::string failure = "Module IPrmanDSO.dll not found\nModule IPrmanDSO.dll: ";
    ASSERT_EQ(run.err.rfind(failure, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find(failure, failure.size()), run.err.find('\n', failure.size()) + 1) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 4) << run.err;
    // Hair is made without a bridge; the Subdivide before the bridge came emitted
    // nothing, the one after it emitted one groom through the bridge found later.
    EXPECT_EQ(run.out, "convert 0: object\nconvert 1: object\nconvert 2: object\nIPrmanDSO: not loaded\n" +
                           reference.out.substr(reference.out.find("IPrmanRMS")));
}

TEST_F(CorvaneDso, NullDataIsIgnoredQuietly) {
    installBridges();
    const ToolRun run = probe({"subdivide-null", "free-null", "convert-null", "counts"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(fixedLinesOf(run.err), "ZazuRIZ: Loading  failed\n");
    EXPECT_EQ(run.out, "convert 0: null\nIPrmanDSO: calls none, curves 0\nIPrmanRMS: not loaded\n");
}

TEST_F(CorvaneDso, AHairFileThatDoesNotLoadGivesNull) {
    installBridges();
    const std::string corrupt = (folder / "corrupt.hair").string();
    std::ofstream(corrupt, std::ios::binary) << "HAIR but nothing else";
    const ToolRun run = probe({"convert:#RFM#" + corrupt, "convert:" + (folder / "missing.hair").string()});
    // A zero status also says that the object of the failed load was released (the
    // sanitizer build fails the run on a leak).
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(fixedLinesOf(run.err), "ZazuRIZ: Loading " + corrupt + " failed\nZazuRIZ: Loading " +
                                         (folder / "missing.hair").string() + " failed\n");
    EXPECT_EQ(run.out, "convert 0: null\nconvert 1: null\n");
}

// After the fixed line, a second one says why, as the exporter does: the hair library's
// reason, and for a relative name the folder it was taken in (the renderer's working
// folder, here the probe's).
TEST_F(CorvaneDso, AFailedLoadSaysWhyOnASecondLine) {
    installBridges();
    const std::string corrupt = (folder / "corrupt.hair").string();
    std::ofstream(corrupt, std::ios::binary) << "HAIR but nothing else";
    fs::create_directory(folder / "shots");
    const std::string missing = (folder / "missing.hair").string();
    struct Case {
        std::string data, reasonLine;
    };
    for (const Case& c :
         {Case{missing, "ZazuRIZ: " + missing + ": No such file or directory\n"},
          Case{"#RFM#" + missing, "ZazuRIZ: " + missing + ": No such file or directory\n"},
          Case{"groom.hair", "ZazuRIZ: groom.hair: No such file or directory (a relative name, taken in the working "
                             "folder " + (folder / "shots").string() + ")\n"},
          Case{"#RFM#", "ZazuRIZ: the procedural's data names no hair file\n"},
          Case{"", "ZazuRIZ: the procedural's data names no hair file\n"}}) {
        const ToolRun run = probe({"convert:" + c.data}, folder / "shots");
        const std::string path = c.data.rfind("#RFM#", 0) == 0 ? c.data.substr(5) : c.data;
        EXPECT_EQ(run.err, "ZazuRIZ: Loading " + path + " failed\n" + c.reasonLine) << c.data;
        EXPECT_EQ(run.out, "convert 0: null\n") << c.data;
    }
    // A damaged file: the reader's own reason, whatever its wording.
    const ToolRun run = probe({"convert:" + corrupt});
    const std::string reasonStart = "ZazuRIZ: Loading " + corrupt + " failed\nZazuRIZ: " + corrupt + ": ";
    EXPECT_EQ(run.err.rfind(reasonStart, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), reasonStart.size() + 1) << run.err;
    EXPECT_EQ(run.err.find("not a hair file"), std::string::npos) << run.err;
}

TEST_F(CorvaneDso, ConcurrentFirstCallsLoadTheBridgeOnce) {
    installBridges();
    const std::string log = (folder / "handouts").string();
    // The probe inherits the variable that tells the counting bridge where to log.
    ASSERT_TRUE(os::setEnvironmentVariable("COUNTING_BRIDGE_LOG", log.c_str()));
    const ToolRun run = probe({"threads:" + hairFile + ":8"});
    os::setEnvironmentVariable("COUNTING_BRIDGE_LOG", nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "threads: 8 objects\n");
    EXPECT_EQ(readFile(log), "getIPrman\n");
}

}  // namespace
