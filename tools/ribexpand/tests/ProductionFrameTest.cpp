// The hair in a frame as the renderer's Maya plug-in writes it: variable substitution
// on, the project folder set by Option "user" inside IfBegin, search paths with
// ${...}, the world inside ResourceBegin, path-tracing shading, lights named by
// strings, and the procedural line corvaneRibGen writes (through ribgenhost), its
// library's folder given only as ${NAME}/... in the procedural search path. ribexpand
// expands the hair in place, writes every other request back as it was, and exits 0,
// whether the frame is ASCII, binary or gzip.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../../ribgenhost/tests/ToolRun.h"
#include "reader/RibReader.h"
#include "ri.h"
#include "os/Platform.h"

namespace {

namespace fs = std::filesystem;
using ribgenhost_test::readFile;
using ribgenhost_test::runTool;
using ribgenhost_test::ToolRun;

// Lines without the indentation the plug-in writes (a rewrite writes none).
std::string unindented(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) out += line.substr(line.find_first_not_of(' ')) + "\n";
    return out;
}

class ProductionFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        bin = fs::path(RIBEXPAND).parent_path().string();
        dir = bin + "/ribexpand_frame/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir + "/project");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The procedural line the hair generator writes for a node of a hair file.
    std::string hairProcedural() {
        const ToolRun run = runTool(RIBGENHOST, {CORVANE_RIBGEN, dir + "/node.rib", "--node", "hairShape1", "--arg",
                                                 "string FileName=" + dir + "/project/node.hair"},
                                    dir);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string rib = readFile(dir + "/node.rib");
        std::smatch found;
        static const std::regex kProcedural(R"re(Procedural "DynamicLoad" \[[^\]]*\] \[[^\]]*\]\n)re");
        EXPECT_TRUE(std::regex_search(rib, found, kProcedural)) << rib;
        return found.str();
    }
    // The frame in another encoding, written by the library without expanding anything.
    std::string rewritten(const std::string& ascii, const char* format, const char* name) {
        const std::string path = dir + "/" + name;
        RiBegin(const_cast<RtToken>(path.c_str()));
        RtToken encoding = const_cast<RtToken>(format);
        RiOption(const_cast<RtToken>("rib"), "format", &encoding, RI_NULL);
        EXPECT_EQ(ri::readRibFile(ascii.c_str(), ri::ReadOptions{}), 0u);
        RiEnd();
        return path;
    }
    std::string gzipped(const std::string& ascii) {
        const std::string path = dir + "/frame.rib.gz";
        const std::string text = readFile(ascii);
        gzFile out = gzopen(path.c_str(), "wb");
        gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
        gzclose(out);
        return path;
    }

    std::string bin, dir;
};

TEST_F(ProductionFrame, TheHairIsExpandedInPlaceAndTheRestWrittenBackAsItWas) {
    std::ofstream(dir + "/project/body.rib") << "Sphere 1 -1 1 360\n";
    const std::string procedural = hairProcedural();
    ASSERT_NE(procedural.find("corvaneDSO"), std::string::npos) << procedural;
    // The tree the procedural library lives in comes from the environment, as the
    // renderer's own installation folder does.
    ASSERT_TRUE(os::setEnvironmentVariable("HAIR_TEST_TREE", fs::path(bin).parent_path().string().c_str()));
    const std::string before =
        "version 3.04\n"
        "Option \"ribparse\" \"string varsubst\" [\"\"]\n"
        "Option \"ribparse\" \"string varsubst\" [\"$\"]\n"
        "IfBegin \"!defined(PROJ_FROM_ENV)\"\n"
        "    Option \"user\" \"string PROJ\" [\"" + dir + "/project/\"]\n"
        "IfEnd\n"
        "Option \"searchpath\" \"string archive\" [\"${PROJ}:.\"]\n"
        "Option \"searchpath\" \"string procedural\" [\"${HAIR_TEST_TREE}/" + fs::path(bin).filename().string() + "\"]\n"
        "FrameBegin 1\n"
        "    Option \"user\" \"string pass_id\" [\"perspShape_Final\"] \"int pass_features_trace\" [1]\n"
        "    Hider \"raytrace\" \"int incremental\" [1] \"int maxsamples\" [512]\n"
        "    Integrator \"PxrPathTracer\" \"PxrPathTracer\" \"int maxPathLength\" [10]\n"
        "    Display \"images/shot\" \"it\" \"rgba\" \"string filter\" [\"gaussian\"] \"float[2] filterwidth\" [2 2]\n"
        "    Camera \"world\" \"float[2] shutteropening\" [0 1]\n"
        "    ResourceBegin\n"
        "        WorldBegin\n"
        "            ScopedCoordinateSystem \"world_ref\"\n"
        "            Bxdf \"PxrDiffuse\" \"default\"\n"
        "            AttributeBegin\n"
        "                Attribute \"identifier\" \"string name\" [\"keyLight\"]\n"
        "                AreaLightSource \"PxrStdAreaLight\" \"keyLightShape\" \"float intensity\" [2]\n"
        "            AttributeEnd\n"
        "            Illuminate \"keyLightShape\" 1\n"
        "            AttributeBegin\n"
        "                Attribute \"identifier\" \"string name\" [\"hairShape1\"]\n"
        "                Bxdf \"PxrHairColor\" \"hair\" \"reference color diffuseColor\" [\"tex1:resultRGB\"]\n";
    const std::string after =
        "            AttributeEnd\n"
        "            Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"string filename\" [\"body.rib\"] "
        "\"float[6] __bound\" [-1 1 -1 1 -1 1]\n"
        "        WorldEnd\n"
        "    ResourceEnd\n"
        "FrameEnd\n";
    const std::string frame = dir + "/frame.rib";
    std::ofstream(frame) << before << "                " << procedural << after;

    std::string first;
    for (const std::string& input : {frame, rewritten(frame, "binary", "frame-binary.rib"), gzipped(frame)}) {
        const ToolRun run = runTool(RIBEXPAND, {input, dir + "/expanded.rib"}, dir);
        EXPECT_EQ(run.status, 0) << input << ": " << run.err;
        const std::string expanded = readFile(dir + "/expanded.rib");
        // Every request before the hair as it was, then the hair's curves in a scope of
        // their own where the procedural stood, then the rest as it was (the body's
        // archive expanded in its own scope).
        const std::string head = unindented(before);
        const std::size_t start = expanded.find(head);
        ASSERT_NE(start, std::string::npos) << input << ":\n" << expanded;
        const std::string rest = expanded.substr(start + head.size());
        EXPECT_EQ(rest.rfind("AttributeBegin\n", 0), 0u) << rest.substr(0, 200);
        EXPECT_NE(rest.find("Curves "), std::string::npos);
        EXPECT_EQ(rest.find("Procedural "), std::string::npos);
        const std::string tail = "AttributeEnd\nAttributeEnd\nAttributeBegin\nSphere 1 -1 1 360\nAttributeEnd\n"
                                 "WorldEnd\nResourceEnd\nFrameEnd\n";
        EXPECT_EQ(rest.substr(rest.size() - std::min(rest.size(), tail.size())), tail) << input;
        // Each encoding of the frame expands to the same bytes.
        if (first.empty())
            first = expanded;
        else
            EXPECT_EQ(expanded, first) << input;
    }
    os::setEnvironmentVariable("HAIR_TEST_TREE", nullptr);
}

// A procedural whose library declines its data (the hair file is not there) is a
// problem of the read: ribexpand says so and exits 1.
TEST_F(ProductionFrame, AProceduralThatDeclinesItsDataIsAProblem) {
    const std::string frame = dir + "/declined.rib";
    std::ofstream(frame) << "Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"" << dir
                         << "/missing.hair\"] [-1 1 -1 1 -1 1]\nSphere 1 -1 1 360\n";
    const ToolRun run = runTool(RIBEXPAND, {frame, dir + "/expanded.rib"}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("DynamicLoad \"corvaneDSO.dll\": its ConvertParameters declined"), std::string::npos)
        << run.err;
    // Written back as read, for a renderer that may have the file.
    EXPECT_NE(readFile(dir + "/expanded.rib").find("Procedural \"DynamicLoad\" [\"corvaneDSO.dll\""), std::string::npos);
}

}  // namespace
