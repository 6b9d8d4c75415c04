// End to end: hairgen writes a groom, a RIB file names it through one of the built-in
// procedurals, and ribexpand's output holds every strand as a curve through every one
// of its points, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "HairFileReader.h"
#include "reader/ByteSource.h"
#include "reader/RibTokenizer.h"
#include "FileText.h"

namespace {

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
        folder = ::testing::TempDir() + "ribexpand_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        hairFile = folder + "/groom.hair";
        ASSERT_EQ(run(std::string("'") + HAIRGEN + "' --seed 7 --strands 40 --points 9 --curl 0.3 '" + hairFile + "'"),
                  0);
        std::string error;
        ASSERT_TRUE(hair::readHairFile(hairFile.c_str(), groom, error)) << error;
    }

    std::string save(const char* name, const std::string& rib) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << rib;
        return path;
    }
    int run(const std::string& command) {
        const int status = std::system((command + " 2>'" + folder + "/errors'").c_str());
        errors = readFile(folder + "/errors");
        return status;
    }
    int expand(const std::string& in, const std::string& out, const std::string& options = "") {
        return run(std::string("'") + RIBEXPAND + "' " + options + " '" + in + "' '" + out + "'");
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
    std::string hairFile;
    std::string errors;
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
    ASSERT_EQ(run("mkdir '" + bin + "'"), 0);
    for (const char* file : {RIBEXPAND, PRMAN_LIBRARY, CORVANE_DSO, CORVANE_MATH, RFM_BRIDGE, RFM_PLUGIN})
        ASSERT_EQ(run(std::string("cp '") + file + "' '" + bin + "/'"), 0) << file;
    // The name the RIB gives, as an install holds it beside the library.
    ASSERT_EQ(run("ln -s corvaneDSO.so '" + bin + "/corvaneDSO.dll'"), 0);
    // ribexpand links the renderer library and the plug-in's bridge brings the plug-in, a
    // second copy of the same calls that a real process never holds beside the first; the
    // address sanitizer's check for globals defined twice would stop the run.
    const std::string copied = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_odr_violation=0\" '" + bin + "/ribexpand'";
    const std::string out = folder + "/expanded.rib";

    const std::string marked = save("marked.rib", dynamicLoad("#RFM#"));
    ASSERT_EQ(run(copied + " '" + marked + "' '" + out + "'"), 0) << errors;
    EXPECT_EQ(errors, "");
    expectEveryStrand(out);

    const std::string plain = save("plain.rib", dynamicLoad());
    run(copied + " '" + plain + "' '" + out + "'");
    EXPECT_NE(errors.find("Module IPrmanDSO.dll not found\n"), std::string::npos) << errors;
    EXPECT_EQ(curvesIn(out).vertexCounts.size(), 0u);
}

// The output is written aside and takes its name only at the end, so the input may be
// the output itself: under its own name, under another name, or through a link.
TEST_F(RibExpand, ExpandingAFileOntoItselfReadsItWhole) {
    for (const char* out : {"scene.rib", "./scene.rib", "link.rib"}) {
        save("scene.rib", dynamicLoad());
        ASSERT_EQ(run("cd '" + folder + "' && rm -f link.rib && ln -s scene.rib link.rib"), 0);
        ASSERT_EQ(run("cd '" + folder + "' && '" + RIBEXPAND + "' scene.rib " + out), 0) << out << ": " << errors;
        EXPECT_EQ(errors, "") << out;
        expectEveryStrand(folder + "/scene.rib");
        EXPECT_EQ(readFile(folder + "/scene.rib").find("Procedural"), std::string::npos) << out;
    }
    // A scene that does not read in full stays as it was, and nothing is left beside it.
    const std::string damaged = dynamicLoad() + "Sphere 1 2\n";
    for (const char* out : {"scene.rib", "./scene.rib", "link.rib"}) {
        save("scene.rib", damaged);
        ASSERT_EQ(run("cd '" + folder + "' && '" + RIBEXPAND + "' scene.rib " + out), 1 << 8) << out;
        EXPECT_NE(errors.find("\"scene.rib\"; it was left as it was\n"), std::string::npos) << out << ": " << errors;
        EXPECT_EQ(readFile(folder + "/scene.rib"), damaged) << out;
        ASSERT_EQ(run("test $(ls -A '" + folder + "' | wc -l) -eq 4"), 0) << out << ": more than the four files";
    }
}

TEST_F(RibExpand, StandardStreamsServeForDashOrNothing) {
    const std::string in = save("scene.rib", dynamicLoad());
    const std::string byName = folder + "/by-name.rib";
    ASSERT_EQ(expand(in, byName), 0) << errors;
    ASSERT_EQ(run(std::string("'") + RIBEXPAND + "' - - < '" + in + "' > '" + folder + "/dash.rib'"), 0) << errors;
    ASSERT_EQ(run(std::string("'") + RIBEXPAND + "' < '" + in + "' > '" + folder + "/nothing.rib'"), 0) << errors;
    EXPECT_EQ(readFile(folder + "/dash.rib"), readFile(byName));
    EXPECT_EQ(readFile(folder + "/nothing.rib"), readFile(byName));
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
