// End to end: hairgen writes a groom, a RIB file names it through one of the built-in
// procedurals, and ribexpand's output holds every strand as a curve through every one
// of its points, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../ribgenhost/tests/ToolRun.h"
#include "FileText.h"
#include "HairFileReader.h"
#include "os/Platform.h"
#include "reader/ByteSource.h"
#include "reader/RibTokenizer.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;

struct Curves {
    std::vector<int> vertexCounts;
    std::vector<float> points;
};

// Every Curves request of a RIB file in any encoding: its vertex counts and "P".
Curves curvesIn(const std::string& path) {
    using namespace ri::reader;
    std::string why;
    auto source = decompressIfGzip(openFileSource(path, &why));
    RibTokenizer tokenizer(*source);
    Curves curves;
    Token token;
    bool inCurves = false;
    bool next = false;  // the array after "P"
    int arrays = 0;
    for (tokenizer.next(token); token.kind != TokenKind::End; tokenizer.next(token)) {
        if (token.kind == TokenKind::Request) {
            inCurves = token.text == "Curves";
            arrays = 0;
        } else if (inCurves && token.kind == TokenKind::ArrayBegin) {
            ++arrays;
        } else if (inCurves && token.kind == TokenKind::Integer && arrays == 1 && !next) {
            curves.vertexCounts.push_back(token.integer);
        } else if (inCurves && token.kind == TokenKind::String) {
            next = token.text == "P";
        } else if (inCurves && next && (token.kind == TokenKind::Real || token.kind == TokenKind::Integer)) {
            curves.points.push_back(token.real);
        } else if (inCurves && next && token.kind == TokenKind::RealArray) {
            curves.points.insert(curves.points.end(), token.reals.begin(), token.reals.end());
        } else if (token.kind == TokenKind::ArrayEnd || token.kind == TokenKind::RealArray) {
            if (token.kind == TokenKind::RealArray) ++arrays;
            if (arrays >= 1 && next) next = false;
        }
    }
    return curves;
}

class RibExpand : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named with '/' (which every platform takes), so that a name goes into a RIB
        // string as it is.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path made = fs::path(::testing::TempDir()) / ("ribexpand_" + name);
        // What the programs print is kept apart from the folder they work in.
        const fs::path outputs = fs::path(::testing::TempDir()) / ("ribexpand_runs_" + name);
        for (const fs::path& path : {made, outputs}) {
            fs::remove_all(path);
            ASSERT_TRUE(fs::create_directories(path)) << path;
        }
        folder = made.generic_string();
        runs = outputs.generic_string();
        hairFile = folder + "/groom.hair";
        ASSERT_EQ(run(HAIRGEN, {"--seed", "7", "--strands", "40", "--points", "9", "--curl", "0.3", hairFile}), 0);
        std::string error;
        ASSERT_TRUE(hair::readHairFile(hairFile.c_str(), groom, error)) << error;
    }

    std::string save(const char* name, const std::string& rib) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << rib;
        return path;
    }
    // The program's status; what it printed is in `errors` and `printed`.
    int run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "",
            const std::string& runIn = "") {
        const ribgenhost_test::ToolRun done = ribgenhost_test::runTool(program, arguments, runs, input, runIn);
        errors = done.err;
        printed = done.out;
        return done.status;
    }
    int expand(const std::string& in, const std::string& out, const std::string& options = "") {
        std::vector<std::string> arguments = ribgenhost_test::wordsOf(options);
        arguments.push_back(in);
        arguments.push_back(out);
        return run(RIBEXPAND, arguments);
    }

    // Each strand is one curve whose vertices are the strand's points with the first
    // and the last doubled (catmull-rom through every point).
    void expectEveryStrand(const std::string& rib) {
        const Curves curves = curvesIn(rib);
        ASSERT_EQ(curves.vertexCounts.size(), groom.strandCount);
        std::size_t vertex = 0;
        std::size_t point = 0;
        for (std::size_t strand = 0; strand < groom.strandCount; ++strand) {
            const std::size_t n = groom.pointsOfStrand(static_cast<uint32_t>(strand));
            ASSERT_EQ(curves.vertexCounts[strand], static_cast<int>(n + 2)) << "strand " << strand;
            ASSERT_LE((vertex + n + 2) * 3, curves.points.size());
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(curves.points[(vertex + 1 + i) * 3 + c], groom.points[(point + i) * 3 + c])
                        << "strand " << strand << " point " << i;
            vertex += n + 2;
            point += n;
        }
        EXPECT_EQ(curves.points.size(), vertex * 3);
    }

    std::string dynamicLoad(const std::string& marker = "") const {
        return "WorldBegin\nProcedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"" + marker + hairFile +
               "\"] [-100 100 -100 100 -100 100]\nWorldEnd\n";
    }

    std::string folder;
    std::string runs;
    std::string hairFile;
    std::string errors;
    std::string printed;
    hair::HairData groom;
};

TEST_F(RibExpand, DynamicLoadOfTheHairProceduralGivesEveryCurveAndPoint) {
    const std::string in = save("scene.rib", dynamicLoad());
    for (const char* options : {"", "--binary", "--gzip", "--binary --gzip"}) {
        const std::string out = folder + "/expanded.rib";
        ASSERT_EQ(expand(in, out, options), 0) << options << ": " << errors;
        EXPECT_EQ(errors, "") << options;
        expectEveryStrand(out);
        EXPECT_EQ(readFile(out).find("Procedural"), std::string::npos) << options;
    }
}

TEST_F(RibExpand, DelayedReadArchiveOfARibFileThatHoldsTheProcedural) {
    // The archive holds what goes into the world: a procedural's expansion stands in an
    // attribute scope of its own, where no world can open.
    const std::string archive = save("hair.rib", "Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"" + hairFile +
                                                     "\"] [-100 100 -100 100 -100 100]\n");
    const std::string in = save("scene.rib", "WorldBegin\nProcedural \"DelayedReadArchive\" [\"" + archive +
                                                 "\"] [-100 100 -100 100 -100 100]\nWorldEnd\n");
    const std::string out = folder + "/expanded.rib";
    ASSERT_EQ(expand(in, out), 0) << errors;
    EXPECT_EQ(errors, "");
    expectEveryStrand(out);
}

TEST_F(RibExpand, RunProgramThatAnswersWithTheProcedural) {
    const std::string in = save("scene.rib", std::string("Procedural \"RunProgram\" [\"") + GROOM_PROGRAM + "\" \"" +
                                                 hairFile + "\"] [-100 100 -100 100 -100 100]\n");
    const std::string out = folder + "/expanded.rib";
    ASSERT_EQ(expand(in, out), 0) << errors;
    EXPECT_EQ(errors, "");
    expectEveryStrand(out);
}

// Under the Maya renderer plug-in the procedural's parameter string carries "#RFM#" and
// the procedural takes the plug-in's bridge. ribexpand runs from a folder that holds that
// bridge and not the other, so the hair comes out only if the marker chose it. ribexpand
// holds the renderer library, which the bridge's RI calls bind to first; the procedural's
// tests show the plug-in's own process, where they reach the plug-in.
TEST_F(RibExpand, TheMayaMarkerExpandsThroughThePluginBridge) {
    const std::string bin = folder + "/bin";
    ASSERT_TRUE(fs::create_directory(bin));
    for (const char* file : {RIBEXPAND, PRMAN_LIBRARY, CORVANE_DSO, CORVANE_MATH, RFM_BRIDGE, RFM_PLUGIN})
        ASSERT_TRUE(fs::copy_file(file, bin / fs::path(file).filename())) << file;
    // The name the RIB gives, as an install holds it beside the library (on Windows the
    // library's own).
    if (!fs::exists(bin + "/corvaneDSO.dll")) fs::create_symlink("corvaneDSO.so", bin + "/corvaneDSO.dll");
    // ribexpand links the renderer library and the plug-in's bridge brings the plug-in, a
    // second copy of the same calls that a real process never holds beside the first; the
    // address sanitizer's check for globals defined twice would stop the run.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string keptOptions = sanitizerOptions ? sanitizerOptions : "";
    os::setEnvironmentVariable("ASAN_OPTIONS", (keptOptions + ":detect_odr_violation=0").c_str());
    const std::string copied = (fs::path(bin) / fs::path(RIBEXPAND).filename()).string();
    const std::string out = folder + "/expanded.rib";

    // Run from the scene's folder: Windows looks for a library in the working folder too.
    const std::string marked = save("marked.rib", dynamicLoad("#RFM#"));
    EXPECT_EQ(run(copied, {marked, out}, "", folder), 0) << errors;
#if defined(_WIN32)
    // A Windows DLL binds to the DLL it was linked with: the plug-in's bridge reaches the
    // plug-in itself, which writes no RIB in this process and says so.
    EXPECT_NE(errors.find("RiProcedural: called outside RiBegin/RiEnd; ignored\n"), std::string::npos) << errors;
    EXPECT_EQ(curvesIn(out).vertexCounts.size(), 0u);
#else
    EXPECT_EQ(errors, "");
    expectEveryStrand(out);
#endif

    const std::string plain = save("plain.rib", dynamicLoad());
    run(copied, {plain, out}, "", folder);
    EXPECT_NE(errors.find("Module IPrmanDSO.dll not found\n"), std::string::npos) << errors;
    EXPECT_EQ(curvesIn(out).vertexCounts.size(), 0u);
    os::setEnvironmentVariable("ASAN_OPTIONS", sanitizerOptions ? keptOptions.c_str() : nullptr);
}

// The output is written aside and takes its name only at the end, so the input may be
// the output itself: under its own name, under another name, or through a link.
TEST_F(RibExpand, ExpandingAFileOntoItselfReadsItWhole) {
    // Other names of the same file: through a link, and on Windows, whose names ignore
    // case, in other letters.
#if defined(_WIN32)
    const char* const names[] = {"scene.rib", "./scene.rib", "SCENE.RIB"};
#else
    const char* const names[] = {"scene.rib", "./scene.rib", "link.rib"};
#endif
    const auto makeNames = [&] {
        fs::remove(folder + "/link.rib");
        if (std::string(names[2]) == "link.rib") fs::create_symlink("scene.rib", folder + "/link.rib");
    };
    for (const char* out : names) {
        save("scene.rib", dynamicLoad());
        makeNames();
        ASSERT_EQ(run(RIBEXPAND, {"scene.rib", out}, "", folder), 0) << out << ": " << errors;
        EXPECT_EQ(errors, "") << out;
        expectEveryStrand(folder + "/scene.rib");
        EXPECT_EQ(readFile(folder + "/scene.rib").find("Procedural"), std::string::npos) << out;
    }
    // A scene that does not read in full stays as it was, and nothing is left beside it.
    const std::string damaged = dynamicLoad() + "Sphere 1 2\n";
    const std::size_t filesBefore = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    for (const char* out : names) {
        save("scene.rib", damaged);
        ASSERT_EQ(run(RIBEXPAND, {"scene.rib", out}, "", folder), 1) << out;
        EXPECT_NE(errors.find("\"scene.rib\"; it was left as it was\n"), std::string::npos) << out << ": " << errors;
        EXPECT_EQ(readFile(folder + "/scene.rib"), damaged) << out;
        EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())), filesBefore)
            << out << ": more files than before";
    }
}

TEST_F(RibExpand, StandardStreamsServeForDashOrNothing) {
    const std::string in = save("scene.rib", dynamicLoad());
    const std::string byName = folder + "/by-name.rib";
    ASSERT_EQ(expand(in, byName), 0) << errors;
    ASSERT_EQ(run(RIBEXPAND, {"-", "-"}, in), 0) << errors;
    EXPECT_EQ(printed, readFile(byName));
    ASSERT_EQ(run(RIBEXPAND, {}, in), 0) << errors;
    EXPECT_EQ(printed, readFile(byName));
}

TEST_F(RibExpand, FailuresAreReportedWithAFailureStatus) {
    const std::string bad = save("bad.rib",
                                 "WorldBegin\nSphere 1 2\nProcedural \"DynamicLoad\" [\"NoSuchLibrary.dll\" "
                                 "\"x\"] [0 1 0 1 0 1]\nWorldEnd\n");
    const std::string out = folder + "/out.rib";
    EXPECT_NE(expand(bad, out), 0);
    EXPECT_NE(errors.find(bad + ":2: Sphere: expects a number as argument 3, found nothing\n"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("DynamicLoad \"NoSuchLibrary.dll\": cannot load it"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ribexpand: 2 problem(s) reading \"" + bad + "\"\n"), std::string::npos) << errors;
    // What could be read is still written, well-formed; the procedural that could not be
    // expanded as read, for a renderer that may have the library.
    EXPECT_NE(readFile(out).find("WorldBegin\nProcedural \"DynamicLoad\" [\"NoSuchLibrary.dll\" \"x\"] [0 1 0 1 0 1]\n"
                                 "WorldEnd\n"),
              std::string::npos)
        << readFile(out);

    EXPECT_NE(expand(folder + "/missing.rib", out), 0);
    EXPECT_NE(errors.find("cannot open"), std::string::npos) << errors;
    EXPECT_NE(expand(bad, folder + "/no/such/folder/out.rib"), 0);
    EXPECT_NE(errors.find("ribexpand: cannot write"), std::string::npos) << errors;
    EXPECT_NE(expand(bad, out, "--fast"), 0);
    EXPECT_NE(errors.find("unknown option \"--fast\""), std::string::npos) << errors;
}

}  // namespace
