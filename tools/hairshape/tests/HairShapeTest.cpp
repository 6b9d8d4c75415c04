#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/hairshape/ObjFile.h"
#include "tools/hairshape/StrandOptions.h"
#include "tools/ribgenhost/tests/ToolRun.h"

#if defined(_WIN32)
#include "UnansweredPipeWindows.h"
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using hairsystem::PrototypeMesh;

TEST(ObjFileTest, RefusesWhatIsNotAMesh) {
    const std::pair<const char*, const char*> cases[] = {
        {"v 1 2\n", "t.obj:1:"},
        {"v 1 2 x\n", "t.obj:1:"},
        {"v 1 2 3 4 5\n", "t.obj:1:"},
        {"v 1 2 nan\n", "t.obj:1:"},
        {"v 0 0 0\nvn 1 2\n", "t.obj:2:"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "t.obj:3:"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 2 4\n", "t.obj:5:"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "t.obj:4:"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "t.obj:4:"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2 3\n", "t.obj:4:"},  // a normal that was never given
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2 3\n", "t.obj:"},
    };
    for (const auto& [text, where] : cases) {
        PrototypeMesh mesh;
        std::string error;
        EXPECT_FALSE(parseObj(text, "t.obj", mesh, error)) << text;
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ObjFileTest, NormalsPairedWithTheirPointsStayPerPoint) {
    PrototypeMesh mesh;
    std::string error;
    ASSERT_TRUE(
        parseObj("# prototype\nv 0 0 0\nv 1 0 0\nv 0 1 0  # apex\nvt 0 0\n"
                 "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\ng card\nf 1/1/1 2//2 -1//-1\n",
                 "t.obj", mesh, error))
        << error;
    EXPECT_EQ(mesh.points.size(), 3u);
    EXPECT_EQ(mesh.normalDetail, AttributeHandle::kPerPoint);
    EXPECT_EQ(mesh.normals.size(), 3u);
    EXPECT_EQ(mesh.faceVertexPoints, (std::vector<int32_t>{0, 1, 2}));
}

TEST(ObjFileTest, OtherwiseNormalsGoPerFaceVertex) {
    PrototypeMesh mesh;
    std::string error;
    ASSERT_TRUE(
        parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nvn 0 0 -1\n"
                 "f 1//1 2//1 3//1\nf 2//2 4//2 3//2\n",
                 "t.obj", mesh, error))
        << error;
    EXPECT_EQ(mesh.normalDetail, AttributeHandle::kPerFaceVertex);
    ASSERT_EQ(mesh.normals.size(), 6u);
    EXPECT_EQ(mesh.normals[3].z, -1.0f);
    EXPECT_EQ(mesh.faceSizes, (std::vector<int32_t>{3, 3}));
}

TEST(ObjFileTest, WrittenMeshesReadBackTheSame) {
    PrototypeMesh a;
    a.points = {{0.1f, -2.5f, 3}, {1e-7f, 0, 0}, {0, 1, 0}};
    a.normals = {{0, 0, 1}, {0, 0.6f, 0.8f}, {1, 0, 0}};
    a.faceSizes = {3};
    a.faceVertexPoints = {2, 0, 1};
    PrototypeMesh b = a;
    b.normalDetail = AttributeHandle::kPerFaceVertex;
    b.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::string text = formatObj({a, b});
    EXPECT_NE(text.find("o strand2\n"), std::string::npos);

    PrototypeMesh back;
    std::string error;
    ASSERT_TRUE(parseObj(text, "t.obj", back, error)) << error;
    // Both strands come back as one mesh; the second one's normals are per corner, so
    // the whole mesh is.
    ASSERT_EQ(back.points.size(), 6u);
    EXPECT_EQ(back.points[0].y, -2.5f);
    EXPECT_EQ(back.points[1].x, 1e-7f);
    EXPECT_EQ(back.faceVertexPoints, (std::vector<int32_t>{2, 0, 1, 5, 3, 4}));
    ASSERT_EQ(back.normals.size(), 6u);
    EXPECT_EQ(back.normals[0].x, 1.0f);  // a's normal of point 2
    EXPECT_EQ(back.normals[4].y, 1.0f);  // b's second corner
}

TEST(StrandOptionsTest, ReadsEveryOptionAndRefusesBadValues) {
    StrandOptions options;
    std::string error;
    ASSERT_TRUE(
        readStrandLine("--tolerance 4 --polar 0.1 --twist 0.2 --inclination 0.3 --base-curl 0.4 "
                       "--tip-curl 0.6 --base-width 0.7 --tip-width -0.8",
                       options, error))
        << error;
    EXPECT_EQ(options.tolerance, 4);
    EXPECT_EQ(options.polar, 0.1f);
    EXPECT_EQ(options.twist, 0.2f);
    EXPECT_EQ(options.inclination, 0.3f);
    EXPECT_EQ(options.baseCurl, 0.4f);
    EXPECT_EQ(options.tipCurl, 0.6f);
    EXPECT_EQ(options.baseWidth, 0.7f);
    EXPECT_EQ(options.tipWidth, -0.8f);

    for (const char* line : {"--tolerance 1", "--tolerance 21", "--tolerance 3.5", "--polar abc", "--polar 1x",
                             "--twist", "--polar nan", "--tip-width inf", "--bogus 1", "0.5"}) {
        StrandOptions untouched;
        EXPECT_FALSE(readStrandLine(line, untouched, error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

// Runs the real program beside the test, with the real plug-in beside it, without a
// shell between.
class HairShapeProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin = fs::current_path();
        dir = bin / "hairshape_scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("card.obj", "v -0.5 0 0\nv 0.5 0 0\nv 0.5 4 0\nv -0.5 4 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//1\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Written as the platform's own tools write text: with "\r\n" line ends on Windows.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string read(const std::string& name) { return ribgenhost_test::readFile((dir / name).string()); }
    // Runs hairshape in the test's folder with `arguments` (split at spaces); what it
    // printed is kept in `out` and `err`.
    int run(const std::string& arguments) { return run(ribgenhost_test::wordsOf(arguments)); }
    int run(const std::vector<std::string>& arguments) {
        const ribgenhost_test::ToolRun done = ribgenhost_test::runTool(
            (bin / "hairshape").string(), arguments, dir.string(), ribgenhost_test::kNoInput, dir.string());
        out = done.out;
        err = done.err;
        return done.status;
    }
    std::string path(const std::string& name) { return (dir / name).generic_string(); }
    // As run(), with the address space held to 512 MB (`ulimit -v`) and the program
    // stopped after 20 seconds (status 124). The address sanitizer reserves more address
    // space than that up front, so under it only the time is held. Windows has neither
    // limit for a program started here: a reader that waits is ended by its pipe hanging
    // up (UnansweredPipe), and Wine keeps no memory limit of a job.
    int runLimited(const std::string& arguments) {
#if defined(_WIN32)
        return run(arguments);
#else
#if defined(__SANITIZE_ADDRESS__)
        const std::string limit;
#else
        const std::string limit = "ulimit -v 524288; ";
#endif
        std::vector<std::string> command = {"-c", limit + "exec timeout 20 \"$0\" \"$@\"",
                                            (bin / "hairshape").string()};
        for (const std::string& word : ribgenhost_test::wordsOf(arguments)) command.push_back(word);
        const ribgenhost_test::ToolRun done =
            ribgenhost_test::runTool("sh", command, dir.string(), ribgenhost_test::kNoInput, dir.string());
        out = done.out;
        err = done.err;
        return done.status;
#endif
    }

    fs::path bin, dir;
    std::string out, err;
};

TEST_F(HairShapeProgramTest, NeutralStrandIsThePrototypeAtUnitHeight) {
    ASSERT_EQ(run(path("card.obj") + " " + path("out.obj")), 0) << err;
    PrototypeMesh out;
    std::string error;
    ASSERT_TRUE(parseObj(read("out.obj"), "out.obj", out, error)) << error;
    ASSERT_EQ(out.points.size(), 4u);
    EXPECT_NEAR(out.points[2].x, 0.125f, 1e-6f);
    EXPECT_NEAR(out.points[2].y, 1.0f, 1e-6f);
    ASSERT_EQ(out.normals.size(), 4u);  // the one shared normal, once per corner
    EXPECT_NEAR(out.normals[0].z, 1.0f, 1e-6f);
}

// "-" is standard output: the strands stream there as they are shaped, the same bytes
// as the file, and no file named "-" appears.
TEST_F(HairShapeProgramTest, DashWritesToStandardOutput) {
    ASSERT_EQ(run(path("card.obj") + " " + path("out.obj") + " --twist 0.7"), 0) << err;
    ASSERT_EQ(run("card.obj - --twist 0.7"), 0) << err;
    EXPECT_EQ(out, read("out.obj"));
    EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(HairShapeProgramTest, StrandsFileGivesOneStrandPerLine) {
    write("strands.txt", "# three strands\n--inclination 1\n\n--base-curl 0.9 --tip-curl 0.9\n--tip-width 0.2\n");
    ASSERT_EQ(run(path("card.obj") + " " + path("out.obj") + " --tolerance 6 --strands " + path("strands.txt")), 0)
        << err;
    const std::string text = read("out.obj");
    EXPECT_NE(text.find("o strand3\n"), std::string::npos);
    EXPECT_EQ(text.find("o strand4\n"), std::string::npos);
    PrototypeMesh out;
    std::string error;
    ASSERT_TRUE(parseObj(text, "out.obj", out, error)) << error;
    ASSERT_EQ(out.points.size(), 12u);
    // The first strand lies on its side: its tip corner has gone from height 1 to x ~ 1.
    EXPECT_NEAR(out.points[2].x, 1.0f, 1e-5f);
    EXPECT_NEAR(out.points[2].y, -0.125f, 1e-5f);
}

TEST_F(HairShapeProgramTest, BadInputIsOneLineAndNoOutput) {
    write("bad.obj", "v 0 0 0\nf 1 2 3\n");
    write("flat.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
    write("tiny.obj", "v 0 1e-39 0\nv 0.5 0 0\nv 0 0 1\nf 1 2 3\n");
    write("badstrands.txt", "--polar 0.2\n--polar oops\n");
    write("nostrands.txt", "# nothing but a comment\n\n");
    const std::string out = " " + path("out.obj");
    const std::string cases[] = {
        path("bad.obj") + out,
        path("flat.obj") + out,
        path("tiny.obj") + out,
        path("missing.obj") + out,
        path("card.obj") + out + " --strands " + path("badstrands.txt"),
        path("card.obj") + out + " --strands " + path("nostrands.txt"),
        path("card.obj") + " " + path("no/such/dir/out.obj"),
    };
    for (const std::string& arguments : cases) {
        EXPECT_EQ(run(arguments), 1) << arguments;
        const std::string message = err;
        EXPECT_EQ(message.rfind("hairshape: ", 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_FALSE(fs::exists(dir / "out.obj")) << arguments;
    }
}

// The conventions every program shares: help and version on standard output, a command
// line that cannot be understood refused with its reason and the usage, status 2.
TEST_F(HairShapeProgramTest, CommandLineConventions) {
    for (const char* arguments : {"-h", "--help", "--version"}) {
        EXPECT_EQ(run(arguments), 0) << arguments;
        EXPECT_EQ(err, "") << arguments;
        const std::string shown = out;
        EXPECT_EQ(shown.rfind(arguments[2] == 'v' ? "hairshape " : "usage: hairshape", 0), 0u) << shown;
    }
    const std::string both = path("card.obj") + " " + path("out.obj");
    const std::pair<std::string, std::string> cases[] = {
        {both + " --twist", "hairshape: --twist needs a value\n"},
        {both + " --strands", "hairshape: --strands needs a value\n"},
        {both + " --curl 1", "hairshape: unknown option"},
        {both + " --polar 1e38", "hairshape: --polar wants a number from -1000 to 1000, not \"1e38\"\n"},
        {both + " --tip-width -1000.1", "hairshape: --tip-width wants a number from -1000 to 1000"},
        {both + " --inclination nan", "hairshape: --inclination wants a number"},
        {both + " --tolerance 21", "hairshape: --tolerance wants a whole number from 2 to 20"},
        {path("card.obj"), "hairshape: needs a prototype and an output file\n"},
        {both + " third.obj", "hairshape: takes two files, not 3\n"},
    };
    for (const auto& [arguments, first] : cases) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        const std::string message = err;
        EXPECT_EQ(message.rfind(first, 0), 0u) << message;
        EXPECT_NE(message.find("\nusage: hairshape"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(dir / "out.obj")) << arguments;
    }
    // The widest values allowed still give finite strands.
    ASSERT_EQ(run(both + " --polar 1000 --twist -1000 --inclination 999.5 --base-curl 1000 --tip-curl -1000"
                         " --base-width 1000 --tip-width -1000"),
              0)
        << err;
    PrototypeMesh shaped;
    std::string error;
    ASSERT_TRUE(parseObj(read("out.obj"), "out.obj", shaped, error)) << error;  // refuses non-finite numbers
}

// Inputs that are not prototypes or strand lists, or that would take the machine's
// memory: each is refused by name, within seconds, with no output. On Windows the
// device is NUL or CON and the reader nobody writes to a named pipe.
TEST_F(HairShapeProgramTest, HostileInputsEndPromptlyWithAReason) {
#if defined(_WIN32)
    const test_support::UnansweredPipe pipe("hairshape_prototype", 20);
    ASSERT_TRUE(pipe.made());
    const std::string unwritten = pipe.name(), device = "NUL", console = "CON";
#else
    const std::string unwritten = path("prototype.fifo"), device = "/dev/zero", console = "/dev/tty";
    ASSERT_EQ(::mkfifo(unwritten.c_str(), 0600), 0);  // nobody ever writes it
#endif
    write("wide.obj", "v 0 0 0\nv 3e38 1 0\nv 0 1 1\nf 1 2 3\n");
    write("long-line.txt", "--polar 0.2\n" + std::string(70000, ' ') + "--polar 0.3\n");
    std::string big(kLargestPrototypeBytes + 1, '#');
    write("big.obj", big);
    const std::string out = " " + path("out.obj");
    const std::string card = path("card.obj");
    const std::pair<std::string, std::string> cases[] = {
        {device + out, device + ": not a regular file"},
        {card + out + " --strands " + device, device + ": not a regular file"},
        {console + out, console + ": not a regular file"},
        {unwritten + out, unwritten + ": not a regular file"},
        {card + out + " --strands " + unwritten, unwritten + ": not a regular file"},
        {dir.generic_string() + out, dir.generic_string() + ": is a directory"},
        {path("big.obj") + out, "more than the 33554432 allowed"},
        {path("wide.obj") + out + " --base-width 1000", "strand 1 shapes to points beyond the floats"},
        {card + out + " --strands " + path("long-line.txt"), "long-line.txt:2: a line longer than 65536 bytes"},
    };
    for (const auto& [arguments, reason] : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runLimited(arguments), 1) << arguments;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << arguments;
        const std::string message = err;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_FALSE(fs::exists(dir / "out.obj")) << arguments;
    }
}

}  // namespace
