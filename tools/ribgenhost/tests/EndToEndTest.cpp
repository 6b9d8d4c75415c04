// ribgenhost running the real generator libraries, their Maya-side stand-ins and the
// RIB library, as a person would from the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "HairFileReader.h"
#include "ToolRun.h"
#include "os/Platform.h"

#if defined(_WIN32)
#include "UnansweredPipeWindows.h"
#else
#include <sys/stat.h>
#endif

namespace ribgenhost_test {
namespace {

namespace fs = std::filesystem;

// A library of build/bin by the system's name for it ("corvaneRibGen.dll"), as the
// platform names its file.
std::string library(const std::string& name) { return os::platformLibraryName(name); }

// Runs the built programs from the working folder, which must therefore be the one that holds
// them. Each test works in a folder named after itself, so tests do not see each other's files.
class RibGenHostEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Paths with '/', which Windows takes too: they go into RIB strings, where '\'
        // starts an escape.
        bin = fs::current_path().generic_string();
        dir = bin + "/ribgenhost_e2e/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files of an earlier run would spoil the checks that a file was not made, and would stop
        // the tests that create a link or a FIFO.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Puts the library and the output file before the given options, so a test names only what it
    // varies. The RIB lands in out.rib, where rib() reads it; a test that needs another output or
    // another spelling of the library calls runTool itself.
    ToolRun host(const std::string& plugin, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {bin + "/" + library(plugin), dir + "/out.rib"});
        return runTool(bin + "/ribgenhost", arguments, dir);
    }
    std::string rib() const { return readFile(dir + "/out.rib"); }

    std::string bin, dir;
};

// The DynamicLoad procedurals of a RIB text: the parameter string and the bound.
struct HairProcedural {
    std::string parameters;
    // Lowest and highest value for each axis in turn: x in 0 and 1, y in 2 and 3, z in 4 and 5.
    float bound[6];
};

// Finds only procedurals that name corvaneDSO.dll and carry a single parameter string. The matches
// point into rib, but the results are copies, so a temporary text may be passed.
std::vector<HairProcedural> hairProcedurals(const std::string& rib) {
    static const std::regex kProcedural(R"re(Procedural "DynamicLoad" \["corvaneDSO.dll" "([^"]*)"\] \[([^\]]*)\])re");
    std::vector<HairProcedural> found;
    for (auto m = std::sregex_iterator(rib.begin(), rib.end(), kProcedural); m != std::sregex_iterator(); ++m) {
        HairProcedural procedural{(*m)[1], {}};
        std::istringstream numbers((*m)[2]);
        // A list of fewer than six numbers leaves zeros in the rest of the bound.
        for (float& value : procedural.bound) numbers >> value;
        found.push_back(procedural);
    }
    return found;
}

TEST_F(RibGenHostEndToEndTest, AHairNodeBecomesADynamicLoadProceduralOfItsHairFile) {
    // The sixteen matrix values go row by row, and the last row, 10 0 0 1, is the move along x
    // that the end of the test looks for.
    const ToolRun run =
        host("corvaneRibGen.dll", {"--node",   "hairShape1", "--frame", "3",
                                   "--pass",   "shadow",     "--arg",   "string FileName=" + dir + "/node<1>.hair",
                                   "--matrix", "1",          "0",       "0",
                                   "0",        "0",          "1",       "0",
                                   "0",        "0",          "0",       "1",
                                   "0",        "10",         "0",       "0",
                                   "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\n");
    const std::vector<HairProcedural> procedurals = hairProcedurals(rib());
    ASSERT_EQ(procedurals.size(), 1u) << rib();
    const HairProcedural& procedural = procedurals[0];
    // The name asked for was node<1>.hair: each angle bracket has become '#', and the pass is
    // added as a suffix. The file is then read under exactly this string, which shows that the RIB
    // names the file that was written.
    EXPECT_EQ(procedural.parameters, dir + "/node#1#.hair.shadow");

    hair::HairData hair;
    std::string error;
    ASSERT_TRUE(hair::readHairFile(procedural.parameters.c_str(), hair, error)) << error;
    // Without a point the extremes below would keep their starting values, and the bound checks
    // would pass without having compared anything.
    ASSERT_GT(hair.pointCount, 0u);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    // The points lie flat as x, y, z, so i % 3 is the axis: index 7 is the y of the third point.
    for (size_t i = 0; i < hair.points.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], hair.points[i]);
        hi[i % 3] = std::max(hi[i % 3], hair.points[i]);
    }
    for (int a = 0; a < 3; ++a) {
        // The bound has to enclose the points but may be larger, so these are inequalities and not
        // a match.
        EXPECT_LE(procedural.bound[2 * a], lo[a]);
        EXPECT_GE(procedural.bound[2 * a + 1], hi[a]);
    }
    // The node's matrix moved the hair ten units along x.
    EXPECT_NEAR((lo[0] + hi[0]) / 2, 10.0f, 1.0f);
    EXPECT_NE(run.err.find("level 0: \nHair Ribgen for hairShape1 successful: pass=shadow frame=3"), std::string::npos)
        << run.err;
}

// "-" is standard output, as for the other programs: the RIB goes there and the results
// to the error stream, and no file of that name appears.
TEST_F(RibGenHostEndToEndTest, DashWritesTheRibToStandardOutput) {
    const ToolRun run = runTool(bin + "/ribgenhost",
                                {bin + "/" + library("corvaneRibGen.dll"), "-", "--node", "hairA", "--arg",
                                 "string FileName=" + dir + "/hairA.hair"},
                                dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed ahead of the RIB header.
    EXPECT_EQ(run.out.rfind("##RenderMan RIB\n", 0), 0u) << run.out;
    EXPECT_EQ(hairProcedurals(run.out).size(), 1u) << run.out;
    // A generation's result would be a line holding just "1", which must not land among the
    // requests.
    EXPECT_EQ(run.out.find("\n1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("1\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir + "/-"));
}

// Follows the hair through both programs: the generator writes the hair file and a RIB that names
// it, ribexpand runs the procedural, and the curves that come out are counted against the strands
// of the file.
TEST_F(RibGenHostEndToEndTest, TheRendererExpandsTheProceduralIntoTheNodesCurves) {
    const ToolRun run =
        host("corvaneRibGen.dll", {"--node", "hairShape1", "--arg", "string FileName=" + dir + "/node.hair"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(hairProcedurals(rib()).size(), 1u) << rib();
    const ToolRun expand = runTool(bin + "/ribexpand", {dir + "/out.rib", dir + "/expanded.rib"}, dir);
    ASSERT_EQ(expand.status, 0) << expand.err;
    const std::string expanded = readFile(dir + "/expanded.rib");
    EXPECT_EQ(expanded.find("Procedural"), std::string::npos);

    // One curve per strand of the hair file, over all the chunks the hair came in.
    hair::HairData hair;
    std::string error;
    ASSERT_TRUE(hair::readHairFile((dir + "/node.hair").c_str(), hair, error)) << error;
    // Takes the first array of each Curves request, the vertex counts, which has one number per
    // curve: [11 11 9] adds three. It reads text, so ribexpand is run without --binary.
    static const std::regex kCurves(R"re(Curves "[a-z]+" \[([0-9 ]+)\])re");
    size_t curves = 0;
    for (auto m = std::sregex_iterator(expanded.begin(), expanded.end(), kCurves); m != std::sregex_iterator(); ++m) {
        std::istringstream counts((*m)[1]);
        for (int count = 0; counts >> count;) ++curves;
    }
    EXPECT_EQ(curves, hair.strandCount);
    // Rules out that the two counts agree only because both are zero.
    EXPECT_GT(curves, 0u);
}

TEST_F(RibGenHostEndToEndTest, TheSameNodeAlwaysGetsTheSameHairAndAnotherNodeOther) {
    // Each call writes to a file name of its own, so a comparison cannot read the same file twice.
    auto hairOf = [&](const char* node, const char* file) {
        const ToolRun run = host("corvaneRibGen.dll", {"--node", node, "--arg", "string FileName=" + dir + "/" + file});
        EXPECT_EQ(run.status, 0) << run.err;
        return readFile(dir + "/" + file);
    };
    const std::string first = hairOf("hairShape1", "a.hair");
    // Two empty files would be equal as well, so the first must hold something before it serves as
    // the measure.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(hairOf("hairShape1", "b.hair"), first);
    EXPECT_NE(hairOf("hairShape2", "c.hair"), first);
}

TEST_F(RibGenHostEndToEndTest, TheHairGeneratorSaysWhereItWasLoadedFrom) {
    const std::string generator = library("corvaneRibGen.dll");
    // canonical follows links and removes "..", and make_preferred gives the separators of the
    // system, so one expected text serves for every spelling tried below.
    const std::string banner =
        fs::canonical(bin + "/" + generator).make_preferred().string() + " build 93(28/06/2009) version 0.0.93\n";
    const ToolRun run = host("corvaneRibGen.dll", {});
    // Only the first line is compared. If there is no line end, npos + 1 wraps to 0 and the empty
    // text fails the comparison.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), banner);
    // No node: nothing to do, which is not a success.
    EXPECT_EQ(run.out, "0\n");
    EXPECT_EQ(run.status, 1);

    // However the library was named when it was loaded (relative to the working folder,
    // here build/bin, through another folder, or through a link; on Windows with either
    // separator), the banner gives its full path.
    const std::string throughAnotherFolder = "./" + fs::relative(dir, bin).generic_string() + "/../../" + generator;
#if defined(_WIN32)
    const std::vector<std::string> names = {"./" + generator, ".\\" + generator,
                                            fs::path(throughAnotherFolder).make_preferred().string()};
#else
    // The link has another name and another folder than the library, so a banner built from the
    // name given to the loader would differ.
    fs::create_symlink(bin + "/" + generator, dir + "/linked.so");
    const std::vector<std::string> names = {"./" + generator, throughAnotherFolder,
                                            "./" + fs::relative(dir + "/linked.so", bin).string()};
#endif
    for (const std::string& plugin : names) {
        const ToolRun relative = runTool(bin + "/ribgenhost", {plugin, dir + "/out.rib"}, dir);
        EXPECT_EQ(relative.err.substr(0, relative.err.find('\n') + 1), banner) << plugin;
    }
}

// Both generations belong to one run and share the argument. The first turns cache.rib into
// cache.0012.rib, with frame 12 padded to four digits, and leaves that name in the argument; the
// second therefore starts from cache.0012.rib and must not add the frame again.
TEST_F(RibGenHostEndToEndTest, ACacheNodeIsWrittenIntoTheStreamAndItsFinalNameComesBack) {
    const ToolRun run =
        host("mirrelRibGen.dll",
             {"--node", "cacheShape1", "--frame", "12", "--motion-blur", "--shutter", "0", "0.5", "--subframe-motion",
              "--arg", "string FileName=" + dir + "/cache.rib", "--arg", "float Ascii=1", "--times", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\n1\n");
    const std::string text = rib();
    const std::string first =
        "#cache cacheShape1: " + dir + "/cache.rib -> " + dir + "/cache.0012.rib (ascii, pass final)";
    const std::string second =
        "#cache cacheShape1: " + dir + "/cache.0012.rib -> " + dir + "/cache.0012.rib (ascii, pass final)";
    const size_t firstAt = text.find(first), secondAt = text.find(second);
    ASSERT_NE(firstAt, std::string::npos) << text;
    ASSERT_NE(secondAt, std::string::npos) << text;
    EXPECT_LT(firstAt, secondAt);
    // The two motion times are the --shutter values, and the cache's shape has six faces of four
    // vertices each.
    EXPECT_NE(text.find("MotionBegin [0 0.5]\nPointsPolygons [4 4 4 4 4 4]"), std::string::npos) << text;
    EXPECT_NE(text.find("Attribute \"identifier\" \"string name\" [\"cacheShape1\"]"), std::string::npos);
}

// The counterpart of the test above: without --motion-blur no motion block may appear, and
// RayTrace=1 must turn on the trace and photon visibility.
TEST_F(RibGenHostEndToEndTest, ACacheNodeWithoutBlurHasOneSampleAndRaysSeeIt) {
    const ToolRun run =
        host("mirrelRibGen.dll",
             {"--node", "cacheShape1", "--arg", "string FileName=" + dir + "/cache.rib", "--arg", "float RayTrace=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = rib();
    EXPECT_EQ(text.find("MotionBegin"), std::string::npos) << text;
    EXPECT_NE(text.find("Attribute \"visibility\" \"int camera\" [1] \"int trace\" [1] \"int photon\" [1]"),
              std::string::npos)
        << text;
    // Shows that the geometry was written, so the missing MotionBegin does not come from an empty
    // RIB.
    EXPECT_NE(text.find("PointsPolygons"), std::string::npos);
}

TEST_F(RibGenHostEndToEndTest, EveryGenerationPrintsItsResultAndOnlyTheLastDecides) {
    struct Case {
        const char* what;
        const char* plugin;
        std::vector<std::string> arguments;
        const char* out;
        int status;
        const char* report;
    };
    // Both -1, for an error, and 0, for nothing generated, end in exit status 1, since main
    // reports success only for a last result of 1. With --times 2 the result is printed twice,
    // even though the first generation failed.
    const Case cases[] = {
        {"no file name",
         "corvaneRibGen.dll",
         {"--node", "n", "--times", "2"},
         "-1\n-1\n",
         1,
         "level 2: HairRibGen: must specify a filename to output to file.\n"},
        {"declarations only",
         "corvaneRibGen.dll",
         {"--node", "n", "--decl", "--arg", "string FileName=x"},
         "0\n",
         1,
         "level 0: \nhair ribgen: useMotionBlur=0"},
        {"cache without file",
         "mirrelRibGen.dll",
         {"--node", "n"},
         "-1\n",
         1,
         "level 2: >>> MirrelRibGen: must specify a filename to output to file.\n"},
        {"hair file not writable",
         "corvaneRibGen.dll",
         {"--node", "n", "--arg", "string FileName=/nonexistent/dir/x.hair"},
         "-1\n",
         1,
         "level 0: \nError then execute HairExport\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = host(c.plugin, c.arguments);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.status, c.status);
        // Searched for anywhere in the error stream, because other messages, such as the hair
        // generator's banner, may stand before it.
        EXPECT_NE(run.err.find(c.report), std::string::npos) << run.err;
        // A generation that did not succeed must not leave a procedural behind that names a hair
        // file.
        EXPECT_TRUE(hairProcedurals(rib()).empty());
    }
}

TEST_F(RibGenHostEndToEndTest, ABadCommandLineOrLibraryStopsBeforeAnyGeneration) {
    // One line for each stage that can stop a run, in order: a pass word that does not read, a
    // library that is not there, a library that cannot serve as a generator, and an output file
    // that cannot be opened.
    const std::vector<std::vector<std::string>> runs = {
        {bin + "/" + library("corvaneRibGen.dll"), dir + "/out.rib", "--pass", "beauty"},
        {bin + "/" + library("noSuchGenerator.dll"), dir + "/out.rib"},
        {bin + "/" + library("corvaneMaya.mll"), dir + "/out.rib"},
        {bin + "/" + library("corvaneRibGen.dll"), dir + "/no/such/dir/out.rib"},
    };
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const ToolRun run = runTool(bin + "/ribgenhost", arguments, dir);
        EXPECT_EQ(run.status, 2);
        // Results go to standard output here, so an empty one shows that GenerateRib was not
        // called.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("ribgenhost: "), std::string::npos) << run.err;
    }
}

// The loader opens what it is given: a FIFO or a pipe would keep it waiting for a
// writer, a device would feed it without end. Only a regular file (after links) is
// loaded; the rest is refused by name at once. A run that waits all the same is ended,
// by `timeout` or on Windows by the pipe hanging up, and fails without the refusal.
TEST_F(RibGenHostEndToEndTest, APluginThatIsNoRegularFileIsRefusedWithoutWaiting) {
    // Named like a library, so the refusal must come from what it is and not from its name.
    const std::string folder = dir + "/" + library("folder.dll");
    fs::create_directory(folder);
    struct Case {
        std::string plugin, why;
    };
#if defined(_WIN32)
    const test_support::UnansweredPipe pipe("ribgenhost_generator", 20);
    ASSERT_TRUE(pipe.made());
    const Case cases[] = {{pipe.name(), "not a regular file"},
                          {"NUL", "not a regular file"},
                          {"CON", "not a regular file"},
                          {dir + "/nul.dll", "not a regular file"},
                          {folder, "is a directory"}};
    const std::vector<std::string> bounded;
#else
    // The link leads to the FIFO, so a check that looked at the link itself, without following it,
    // would not see what the loader is about to open.
    const std::string fifo = dir + "/generator.so", link = dir + "/link.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, link);
    const Case cases[] = {{fifo, "not a regular file"},
                          {link, "not a regular file"},
                          {"/dev/zero", "not a regular file"},
                          {folder, "is a directory"}};
    // When the time is up, `timeout` ends the program with status 124, which fails the check for 2
    // below instead of hanging the tests.
    const std::vector<std::string> bounded = {"timeout", "20"};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        std::vector<std::string> command = bounded;
        command.insert(command.end(), {bin + "/ribgenhost", c.plugin, dir + "/out.rib"});
        // The first word is the program to start: `timeout` where the run is bounded by it,
        // otherwise ribgenhost itself.
        const ToolRun run = runTool(command[0], {command.begin() + 1, command.end()}, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // A bare name (NUL, CON) is looked for beside the program, and the message names
        // the file found there.
        EXPECT_EQ(run.err.rfind("ribgenhost: cannot load " + c.plugin + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        // main loads the library before it opens the RIB file, so a refused library must leave no
        // output, not even an empty file.
        EXPECT_FALSE(fs::exists(dir + "/out.rib"));
    }
}

}  // namespace
}  // namespace ribgenhost_test
