// The static bridge writes RIB files through the client inside it, in the encodings the
// "rib" options select, and this program reads them back with the client's reader, linked
// in here as a library of its own: what the bridge wrote is judged by an independent
// reading, not by the bridge's own account of it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>

#include "BridgeVariant.h"
#include "reader/RibReader.h"
#include "ri.h"
#include "FileText.h"

extern "C" IPrman* getIPrman();

namespace {

RtToken tok(const char* text) { return const_cast<RtToken>(text); }

using test_support::readFile;

// The stream inside a file, gzipped or not.
std::string inflatedFile(const std::string& path) {
    std::string bytes;
    gzFile in = gzopen(path.c_str(), "rb");
    if (in == nullptr) return bytes;
    char chunk[1 << 14];
    for (int n; (n = gzread(in, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
    gzclose(in);
    return bytes;
}

class StaticBridgeRib : public ::testing::Test {
  protected:
    void SetUp() override {
        prman = getIPrman();
        prman->expandProcedurals = false;
    }
    void TearDown() override {
        prman->expandProcedurals = false;
        for (const std::string& file : files) std::remove(file.c_str());
    }

    // A file of this test's own, removed when it ends.
    std::string file(const std::string& stem) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + stem + ".rib";
        for (char& c : name)
            if (c == '/') c = '_';
        files.push_back(::testing::TempDir() + name);
        return files.back();
    }

    // Begin, the two "rib" options, the calls and End, all through the bridge; what the
    // client reported on the standard error stream is returned.
    std::string writeThroughBridge(const std::string& path, const char* format, const char* compression,
                                   const std::function<void(IPrman&)>& calls) {
        ::testing::internal::CaptureStderr();
        prman->Begin(tok(path.c_str()));
        char* formatValue = tok(format);
        char* compressionValue = tok(compression);
        prman->Option(tok("rib"), tok("format"), &formatValue, RI_NULL);
        prman->Option(tok("rib"), tok("compression"), &compressionValue, RI_NULL);
        calls(*prman);
        prman->End();
        return ::testing::internal::GetCapturedStderr();
    }

    // The file read by this program's own copy of the client and written out again as
    // plain ASCII; problems the reader met are counted into `problems`.
    std::string readBackAsAscii(const std::string& path, int& problems) {
        const std::string ascii = file("read_back");
        ::testing::internal::CaptureStderr();
        RiBegin(tok(ascii.c_str()));
        problems = ri::readRibFile(path.c_str(), ri::ReadOptions{});
        RiEnd();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "");
        return readFile(ascii);
    }

    IPrman* prman = nullptr;
    std::vector<std::string> files;
};

// A small frame through the bridge, display channels included: they have no meaning in
// this client's RIB and must leave no trace in the file.
void writeFrame(IPrman& r) {
    static RtFloat fov = 40.f, width = 0.02f;
    static RtFloat curvePoints[12] = {0, 0, 0, 0, 0.5f, 0.25f, 0, 1, 0.5f, 0, 1.5f, 1};
    static RtInt vertices[1] = {4};
    static RtColor red = {1, 0, 0};
    static char* identifier = tok("strands");
    RtToken curveTokens[2] = {r.GetPToken(), tok("constantwidth")};
    RtPointer curveValues[2] = {curvePoints, &width};
    RtToken channelTokens[1] = {tok("filter")};
    RtPointer channelValues[1] = {&identifier};

    r.FrameBegin(3);
    r.Format(64, 48, 1);
    r.Display(tok("hair.tif"), r.GetFileToken(), r.GetRGBAToken(), RI_NULL);
    r.DisplayChannel(tok("varying color Ci"), RI_NULL);
    r.DisplayChannel(tok("varying float z"), channelTokens[0], channelValues[0], RI_NULL);
    r.DisplayChannelV(tok("varying color Oi"), 1, channelTokens, channelValues);
    r.Projection(r.GetPerspectiveToken(), r.GetFOVToken(), &fov, RI_NULL);
    r.WorldBegin();
    r.AttributeBegin();
    r.Attribute(tok("identifier"), tok("name"), &identifier, RI_NULL);
    r.Color(red);
    r.Translate(0, -1, 5);
    r.CurvesV(r.GetCubicToken(), 1, vertices, tok("nonperiodic"), 2, curveTokens, curveValues);
    r.ArchiveRecord(r.GetCommentToken(), "100% hair");
    r.AttributeEnd();
    r.WorldEnd();
    r.FrameEnd();
}

const std::string kFrame =
    "##RenderMan RIB\n"
    "version 3.04\n"
    "FrameBegin 3\n"
    "Format 64 48 1\n"
    "Display \"hair.tif\" \"file\" \"rgba\"\n"
    "Projection \"perspective\" \"fov\" [40]\n"
    "WorldBegin\n"
    "AttributeBegin\n"
    "Attribute \"identifier\" \"name\" [\"strands\"]\n"
    "Color [1 0 0]\n"
    "Translate 0 -1 5\n"
    "Curves \"cubic\" [4] \"nonperiodic\" \"P\" [0 0 0 0 0.5 0.25 0 1 0.5 0 1.5 1] \"constantwidth\" [0.02]\n"
    "#100% hair\n"
    "AttributeEnd\n"
    "WorldEnd\n"
    "FrameEnd\n";

struct Encoding {
    const char* format;
    const char* compression;
};

class StaticBridgeEncodings : public StaticBridgeRib, public ::testing::WithParamInterface<Encoding> {};

TEST_P(StaticBridgeEncodings, FileReadsBackAsTheCallsMade) {
    const Encoding encoding = GetParam();
    const std::string path = file("frame");
    EXPECT_EQ(writeThroughBridge(path, encoding.format, encoding.compression, writeFrame), "");

    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 2u) << path;
    const bool gzipped = static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
    EXPECT_EQ(gzipped, std::string(encoding.compression) == "gzip");
    const std::string stream = inflatedFile(path);
    if (std::string(encoding.format) == "ascii") {
        EXPECT_EQ(stream, kFrame);
    } else {
        // Binary requests are codes with the high bit set where ASCII has names.
        EXPECT_NE(stream.find_first_of(std::string("\x80\x90\xa0\xb0\xc0\xd0\xe0\xf0", 8)), std::string::npos);
        EXPECT_EQ(stream.find("FrameBegin 3"), std::string::npos);
    }

    int problems = -1;
    EXPECT_EQ(readBackAsAscii(path, problems), kFrame);
    EXPECT_EQ(problems, 0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, StaticBridgeEncodings,
                         ::testing::Values(Encoding{"ascii", "none"}, Encoding{"binary", "none"},
                                           Encoding{"ascii", "gzip"}, Encoding{"binary", "gzip"}),
                         [](const ::testing::TestParamInfo<Encoding>& info) {
                             return std::string(info.param.format) + "_" + info.param.compression;
                         });

// A procedural whose subdivide function emits a sphere through the bridge it was given.
struct SphereProcedural {
    IPrman* prman;
    int subdivided = 0;
    int freed = 0;
};
void subdivideIntoSphere(RtPointer data, RtFloat) {
    auto* procedural = static_cast<SphereProcedural*>(data);
    ++procedural->subdivided;
    procedural->prman->SphereV(0.5f, -0.5f, 0.5f, 180, 0, nullptr, nullptr);
}
void freeSphere(RtPointer data) { ++static_cast<SphereProcedural*>(data)->freed; }

TEST_F(StaticBridgeRib, ExpandedProceduralsLeaveTheirGeometryAndNoProceduralRequest) {
    const std::string archive = file("archive");
    // The archive's points are what the client's built-in procedural reads into the stream.
    RtFloat point[3] = {1, 2, 3};
    RtToken pointTokens[1] = {tok("P")};
    RtPointer pointValues[1] = {point};
    EXPECT_EQ(
        writeThroughBridge(archive, "ascii", "none", [&](IPrman& r) { r.PointsV(1, 1, pointTokens, pointValues); }),
        "");

    char* archiveName = tok(archive.c_str());
    RtBound bound = {-1, 1, -1, 1, -1, 1};
    SphereProcedural sphere{prman};
    const auto withProcedurals = [&](IPrman& r) {
        r.WorldBegin();
        r.Procedural(&sphere, bound, subdivideIntoSphere, freeSphere);
        r.Procedural(&archiveName, bound, r.GetProcDelayedReadArchive(), nullptr);
        r.WorldEnd();
    };

    prman->expandProcedurals = true;
    const std::string expanded = file("expanded");
    EXPECT_EQ(writeThroughBridge(expanded, "ascii", "none", withProcedurals), "");
    EXPECT_EQ(sphere.subdivided, 1);
    EXPECT_EQ(sphere.freed, 1);
    // The built-in procedural's archive stands in an attribute scope of its own, so that
    // what it sets ends with it, as a renderer saves and restores the state around it.
    EXPECT_EQ(readFile(expanded),
              "##RenderMan RIB\nversion 3.04\nWorldBegin\nSphere 0.5 -0.5 0.5 180\nAttributeBegin\n"
              "Points \"P\" [1 2 3]\nAttributeEnd\nWorldEnd\n");

    // Left to the client, the built-in procedural stays a request for the renderer.
    prman->expandProcedurals = false;
    const std::string handedOn = file("handed_on");
    EXPECT_EQ(writeThroughBridge(handedOn, "ascii", "none", withProcedurals), "");
    EXPECT_NE(readFile(handedOn).find("Procedural \"DelayedReadArchive\" [\"" + archive + "\"] [-1 1 -1 1 -1 1]\n"),
              std::string::npos)
        << readFile(handedOn);
}

}  // namespace
